/*
 * Reads the shipped JSON file and then an optional override file into one map, and answers lookups
 * from it as text or int. Instance loads on first use; Load empties the map and calls MergeFile
 * once per file, so a key in the later file replaces the earlier value. Problems are logged and
 * the rest carries on, with the caller's default standing in for a key that was not read. The map
 * has no lock, so Load and Clear must not run while another thread reads.
 */
#include "engine/platform/Settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

// Key names come from a file the player can edit; control characters would forge log lines.
std::string PrintableKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        // Plain char may be signed, and then bytes from 0x80 up would compare below 0x20 and turn
        // into '?'. The cast lets UTF-8 key names through intact.
        auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return out;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An error halfway through would otherwise pass a cut-off text on as the whole file.
    if (in.bad()) return std::nullopt;
    return text;
}

// Has to be checked before the cast, since converting a double outside the range of int is
// undefined behaviour.
bool InIntRange(long double v) {
    return v >= static_cast<long double>(std::numeric_limits<int>::min()) &&
           v <= static_cast<long double>(std::numeric_limits<int>::max());
}

} // namespace

DeploymentSettings& DeploymentSettings::Instance() {
    // A function-local static is initialised once even when several threads arrive together, so
    // the files are loaded a single time.
    static DeploymentSettings* instance = [] {
        auto* settings = new DeploymentSettings(); // never destroyed: settings may be read during exit
        settings->Load();
        return settings;
    }();
    return *instance;
}

fs::path DeploymentSettings::DefaultOverridePath() {
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path config;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An empty path tells Load that there is no override file to look for.
        if (!home || !*home) return {};
        config = fs::path(home) / ".config";
    }
    return config / "deadgaze" / "settings.json";
}

bool DeploymentSettings::Load() { return Load(DefaultOverridePath()); }

// The result speaks for the shipped file alone: a broken override is logged by MergeFile but does
// not make this false.
bool DeploymentSettings::Load(const fs::path& overrideFile) {
    // Without this, a reload would keep keys that have since been removed from the files.
    values_.clear();
    bool ok = true;
    int shipped = 0;
    std::optional<fs::path> builtIn = Resources::FindFile("Settings/deployment", {".json"});
    if (!builtIn) {
        Debug::LogError("DeploymentSettings: Settings/deployment.json is missing under " +
                        Resources::AssetRoot().string() + "; every setting reads its default");
        ok = false;
    } else if (!MergeFile(*builtIn, shipped)) {
        ok = false;
    }
    int overridden = 0;
    std::error_code ec;
    // Must come after the shipped file so its values win. The error_code form of exists does not
    // throw, and a path that cannot be examined counts as absent.
    if (!overrideFile.empty() && fs::exists(overrideFile, ec)) MergeFile(overrideFile, overridden);
    Debug::Log("DeploymentSettings: " + std::to_string(shipped) + " values shipped, " + std::to_string(overridden) +
               " overridden");
    return ok;
}

bool DeploymentSettings::MergeFile(const fs::path& file, int& merged) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
        Debug::LogError("DeploymentSettings: cannot read " + file.string() + "; it is ignored");
        return false;
    }
    nlohmann::json doc;
    try {
        // The whole text is parsed before any value is stored, so a malformed file changes
        // nothing.
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position: the library's own message quotes the text it read, which may be a secret.
        Debug::LogError("DeploymentSettings: " + file.string() + " is not valid JSON (at byte " +
                        std::to_string(e.byte) + "); it is ignored");
        return false;
    }
    if (!doc.is_object()) {
        Debug::LogError("DeploymentSettings: " + file.string() + " is not a JSON object; it is ignored");
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        // The library also calls unsigned numbers integers, so the unsigned test has to come
        // first: 8080 is stored as uint64 and -5 as int64. Booleans, null, arrays and objects are
        // skipped one by one, which leaves a shipped value for that key in force.
        Value v;
        if (value.is_string()) v = value.get<std::string>();
        else if (value.is_number_unsigned()) v = value.get<std::uint64_t>();
        else if (value.is_number_integer()) v = value.get<std::int64_t>();
        else if (value.is_number_float()) v = value.get<double>();
        else {
            Debug::LogError("DeploymentSettings: setting \"" + PrintableKey(key) + "\" in " + file.string() +
                            " is neither text nor a number; it is ignored");
            continue;
        }
        values_.insert_or_assign(key, std::move(v));
        ++merged;
    }
    return true;
}

std::string DeploymentSettings::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const Value& v = it->second;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v)) return std::to_string(*u);
    // The JSON spelling keeps the point, so 8080.0 reads back as "8080.0" and 0.5 as "0.5".
    return nlohmann::json(std::get<double>(v)).dump();
}

// Each stored type has its own range check, and a value that fails it drops through to the shared
// error line and def.
int DeploymentSettings::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const Value& v = it->second;
    if (auto* i = std::get_if<std::int64_t>(&v)) {
        if (InIntRange(static_cast<long double>(*i))) return static_cast<int>(*i);
    } else if (auto* u = std::get_if<std::uint64_t>(&v)) {
        if (*u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(*u);
    } else if (auto* d = std::get_if<double>(&v)) {
        // A whole number written with a point (8080.0) is still a port; a fraction is a mistake.
        if (std::isfinite(*d) && std::trunc(*d) == *d && InIntRange(*d)) return static_cast<int>(*d);
    } else {
        const std::string& s = std::get<std::string>(v);
        int parsed = 0;
        // The whole text must be consumed: "8080" and "-5" are accepted, while "80.8" stops at the
        // point and " 80" fails on its leading space. Too large a number is reported through ec.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return parsed;
    }
    Debug::LogError("DeploymentSettings: setting \"" + PrintableKey(key) + "\" is not an integer in range; using the default");
    return def;
}

bool DeploymentSettings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void DeploymentSettings::Clear() { values_.clear(); }

} // namespace dg
