/*
 * Fills a map of per-store settings with defaults, then lays the values of an XML document over
 * them. Both load functions call InitData first, so nothing from an earlier load survives, and
 * pass the text to Parse, which reads each <store> through a StoreReader chain. Parse writes
 * straight into the map, so a failure part way keeps what was already read. The current name only
 * ever becomes a key of the map, which currentConfigStore relies on for its lookup.
 */
#include "foundation/BuildConfig.h"

#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/util/Numbers.h"

namespace KelProject {

namespace {

constexpr AppStores kAllStores[] = {AppStores::Google, AppStores::Apple};
constexpr std::string_view kShippedBundleIdentifier = "com.deadgaze.game";

// Every piece of text below the node, as the XML reader's "inner text" gives it.
std::string InnerText(const pugi::xml_node& node) {
    // Recursion keeps document order: <a>x<b>y</b>z</a> gives "xyz". Comments add nothing, and a
    // null node gives an empty string.
    std::string out;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        else if (n.type() == pugi::node_element) out += InnerText(n);
    }
    return out;
}

// Reads a store's children in the file's field order and stops at the first missing child or bad number, so a
// failure leaves the fields read before it set, as the game's reader did.
class StoreReader {
public:
    explicit StoreReader(pugi::xml_node store) : store_(store) {}

    StoreReader& Text(const char* name, std::string& out, bool optional = false) {
        // No value comes back for a missing child or after an earlier failure; either way `out`
        // keeps what it had.
        if (auto t = Child(name, optional)) out = *t;
        return *this;
    }
    template <class T>
    StoreReader& Number(const char* name, T& out, bool optional = false) {
        auto t = Child(name, optional);
        if (!t) return *this;
        // A bad number leaves `out` untouched and ends the reading of this store through Fail.
        if (auto v = dg::ParseInt<T>(*t)) out = *v;
        else Fail(std::string("bad number in <") + name + ">: \"" + *t + "\"");
        return *this;
    }
    StoreReader& Bool(const char* name, bool& out) {
        auto t = Child(name, false);
        if (!t) return *this;
        if (auto v = dg::ParseBool(*t)) out = *v;
        else Fail(std::string("bad boolean in <") + name + ">: \"" + *t + "\"");
        return *this;
    }
    // The empty message stands for success, so a text passed to Fail must not be empty.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::optional<std::string> Child(const char* name, bool optional) {
        // After the first failure the remaining calls of the chain do nothing, so Parse can check
        // once at the end.
        if (!ok()) return std::nullopt;
        pugi::xml_node child = store_.child(name);
        if (!child) {
            // A missing optional child is no failure: the field keeps its value and the chain goes
            // on.
            if (!optional) Fail(std::string("<store> has no <") + name + ">");
            return std::nullopt;
        }
        return InnerText(child);
    }
    void Fail(std::string message) {
        if (ok()) error_ = std::move(message);
    }

    pugi::xml_node store_;
    std::string error_;
};

} // namespace

std::string_view AppStoreName(AppStores store) {
    switch (store) {
    case AppStores::Google: return "Google";
    case AppStores::Apple: return "Apple";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "";
}

std::string BuildConfig::DEFAULT_BUNDLE_IDENTIFER() {
    return dg::DeploymentSettings::Instance().GetString("bundleIdentifier", kShippedBundleIdentifier);
}

void BuildConfig::InitData() {
    // Needed because emplace leaves an existing key as it is; it also removes stores that only an
    // earlier file named.
    stores_.clear();
    const std::string bundleIdentifier = DEFAULT_BUNDLE_IDENTIFER();
    for (AppStores store : kAllStores) {
        ConfigStore d;
        d.bundleIdentifier = bundleIdentifier;
        d.bundleVersion = DEFAULT_BUNDLE_VERSION;
        d.bundleVersionCode = DEFAULT_BUNDLE_VERSION_CODE;
        d.buildName = DEFAULT_BUILD_NAME;
        d.buildVersion = DEFAULT_VERSION;
        d.deviceFilter = DEFAULT_DEVICE_FILTER;
        d.isDebug = DEFAULT_DEBUG;
        d.timeStamp = DEFAULT_TIME_STAMP;
        d.splitBuild = DEFAULT_SPLIT_BUILD;
        d.isLowRes = DEFAULT_LOW_RES;
        d.isAab = DEFAULT_AAB;
        stores_.emplace(AppStoreName(store), std::move(d));
    }
    current_ = AppStoreName(AppStores::Google);
}

bool BuildConfig::Parse(std::string_view text, std::string& error) {
    pugi::xml_document doc;
    // Pointer and length are passed because a string_view need not end in a zero byte.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("XML error at offset ") + std::to_string(parsed.offset) + ": " + parsed.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node curstore = root.child("curstore");
    if (!curstore) {
        error = "the root has no <curstore>";
        return false;
    }
    const std::string currentName = InnerText(curstore);
    for (pugi::xml_node node : root.children("store")) {
        pugi::xml_node idNode = node.child("ID");
        if (!idNode) {
            error = "<store> has no <ID>";
            return false;
        }
        // A known ID overwrites that store's defaults, and a new ID creates an entry. When an ID
        // occurs twice, both elements write to the same entry and the later values win.
        ConfigStore& s = stores_[InnerText(idNode)];
        StoreReader r(node);
        // Children are found by name, so their order in the document does not matter, but the
        // order of this chain does: a bad device_filter leaves the five texts before it set and
        // is_debug onwards unchanged.
        r.Text("bundle_identifier", s.bundleIdentifier)
         .Text("bundle_version", s.bundleVersion)
         .Text("bundle_version_code", s.bundleVersionCode)
         .Text("apk_name", s.buildName)
         .Text("build_version", s.buildVersion)
         .Number("device_filter", s.deviceFilter)
         .Bool("is_debug", s.isDebug)
         .Number("split_build", s.splitBuild, true)
         .Number("low_res", s.isLowRes, true)
         .Number("aab_file", s.isAab, true)
         .Text("time_stamp", s.timeStamp)
         .Bool("is_goldspin", s.isGoldSpin)
         .Bool("is_rateinstore", s.isRateInStore)
         .Text("linkrateinstore", s.linkRateInStore)
         .Text("idfanpapefacebook", s.idFanpapeFacebook)
         .Bool("is_tapjoy", s.isTapjoy)
         .Number("defaultlanguage", s.defaultLanguage)
         .Bool("ischoiselanguage", s.isChoiseLanguage);
        if (!r.ok()) {
            error = r.error();
            return false;
        }
    }
    // An unknown name is not an error: "Google" from InitData stays current and the result is
    // still true.
    if (stores_.contains(currentName)) current_ = currentName;
    return true;
}

bool BuildConfig::LoadConfig(std::string_view resourcePath) {
    InitData();
    std::optional<std::string> text = dg::Resources::LoadText(resourcePath);
    std::string error = "not found";
    // Parse replaces the "not found" text when it fails, so that text is logged only when the
    // resource is absent.
    if (text && Parse(*text, error)) return true;
    dg::Debug::LogError("Fail to read configuration file: " + std::string(resourcePath) + ": " + error);
    return false;
}

bool BuildConfig::LoadConfigFile(const std::filesystem::path& filePath) {
    InitData();
    std::error_code ec;
    // A missing file counts as success with the defaults. The error_code form reports a failed
    // check as false instead of throwing, so that case ends here too.
    if (!std::filesystem::exists(filePath, ec)) return true;
    std::ifstream in(filePath, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string error = "unreadable";
    // A file that did not open leaves `in` false, so Parse is skipped and the message stays
    // "unreadable".
    if (in && Parse(buffer.str(), error)) return true;
    dg::Debug::LogError("Fail to read configuration file: " + filePath.string() + ": " + error);
    return false;
}

void BuildConfig::ReadDataField(const pugi::xml_document& document, std::string_view fieldName, std::string& result) {
    pugi::xml_node child = document.document_element().child(std::string(fieldName).c_str());
    if (!child) {
        dg::Debug::LogError("Field " + std::string(fieldName) + " not found!");
        return;
    }
    result = InnerText(child);
}

} // namespace KelProject
