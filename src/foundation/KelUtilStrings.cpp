/*
 * Converts between string lists, JSON nodes and plain text, and builds and reads picture
 * addresses. The picture methods cover separate steps: one composes the request path, one takes
 * the address out of the JSON answer, and one cuts an id from such an address. Input of the wrong
 * shape is reported through an empty optional or a fallback text and not by an exception.
 */
#include "foundation/KelUtil.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/util/Text.h"

namespace KelProject {

// Ends every item with a semicolon, the last one too: "a" and "b" give "a;b;". An item must not
// contain a semicolon itself, since String2List splits there. A null list gives an empty text.
std::string KelUtil::List2String(const std::vector<std::string>* list) {
    std::string text;
    if (!list) return text;
    for (const std::string& item : *list) text += item + ";";
    return text;
}

std::vector<std::string> KelUtil::String2List(std::string_view text) { return dg::Split(text, ';', true); }

// Null and empty lists both give nullopt, so a returned vector has at least one element. It is a
// copy, independent of the source.
std::optional<std::vector<std::string>> KelUtil::ConvertListStringToArray(const std::vector<std::string>* list) {
    if (!list || list->empty()) return std::nullopt;
    return *list;
}

std::string KelUtil::StringReplace(std::string_view text) { return dg::ReplaceAll(text, "\"", ""); }

// dump() puts a string value in quotes, which are stripped here. For an object the quotes around
// its keys go as well, so the result is no longer valid JSON.
std::string KelUtil::ToStringJNode(const nlohmann::json& node) { return StringReplace(node.dump()); }

std::string KelUtil::GetPictureURL(std::string_view id, std::optional<std::int32_t> width,
                                   std::optional<std::int32_t> height, std::optional<std::string> type) {
    std::string url = "/"; // built piecewise: the concatenated form draws a false -Wrestrict in optimised builds
    url += id;
    // The bare "g" opens the query, so each optional part can start with '&' whichever ones are
    // present. Id 42 with width 100 gives "/42/picture?g&width=100&redirect=false".
    url += "/picture?g";
    if (width) url += "&width=" + std::to_string(*width);
    if (height) url += "&height=" + std::to_string(*height);
    if (type) url += "&type=" + *type;
    return url + "&redirect=false";
}

// Expects {"data": {"url": "..."}} and checks the type at each level, because get on a node that
// is not a string would throw.
std::optional<std::string> KelUtil::DeserializePictureURLObject(const nlohmann::json& obj) {
    if (!obj.is_object()) return std::nullopt;
    auto data = obj.find("data");
    if (data == obj.end() || !data->is_object()) return std::nullopt;
    auto url = data->find("url");
    if (url == data->end() || !url->is_string()) return std::nullopt;
    return url->get<std::string>();
}

std::optional<std::string> KelUtil::ParseUniqueIdFromAvatarUrlFB(std::string_view url) {
    // Without a '?' find returns npos, and substr then keeps the whole text.
    const std::string_view path = url.substr(0, url.find('?'));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return "unknown";
    const std::string_view name = path.substr(slash + 1);
    // Counts code points and not bytes, to match SubstringCP below; mixing the two would cut in
    // the wrong place for names outside ASCII.
    const std::size_t length = dg::CodePointCount(name);
    if (length < 6) {
        dg::Debug::LogError("ParseUniqueIdFromAvatarUrlFB: the picture name \"" + std::string(name) +
                            "\" is too short to hold an id");
        return std::nullopt;
    }
    // Drops the last six characters: "1234567_n.jpg" has 13, so the first 7 remain, "1234567".
    return dg::SubstringCP(name, 0, length - 6);
}

} // namespace KelProject
