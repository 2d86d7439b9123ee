#pragma once
// Deployment settings: server hosts and ports, the cash pass phrase, SDK ids, the support mail and store link.
// The shipped values are the resource Settings/deployment.json; a player or operator overrides them key by key in
// <config>/deadgaze/settings.json. Some values are secrets, so no value is ever written to the log: a line about a
// setting names its key and its file only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace dg {

class DeploymentSettings {
public:
    // The game's settings, loaded (as Load() does) on first use.
    static DeploymentSettings& Instance();

    // Reads the shipped file under the asset root, then the override file at DefaultOverridePath().
    // False when the shipped file is missing or malformed (an error line names it); what was read is kept.
    bool Load();
    // The same with an explicit override file; an empty path reads no override. An absent override is not an error.
    bool Load(const std::filesystem::path& overrideFile);
    // <$XDG_CONFIG_HOME, else ~/.config>/deadgaze/settings.json.
    static std::filesystem::path DefaultOverridePath();

    // A value as text (numbers in their JSON spelling), or def when the key is absent.
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // A value as an int: a number, or text holding a decimal integer. def (and an error line naming the key)
    // when the value is not an integer in range; def alone when the key is absent.
    int GetInt(std::string_view key, int def = 0) const;
    bool Has(std::string_view key) const;
    // Forgets every value (tests).
    void Clear();

private:
    // JSON integers, JSON floats and JSON strings are kept apart so GetInt can tell 8080 from "8080" from 80.8.
    using Value = std::variant<std::string, std::int64_t, std::uint64_t, double>;

    // Merges one file's object into values_; false when the file is unreadable or not a flat JSON object.
    bool MergeFile(const std::filesystem::path& file, int& merged);

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace dg
