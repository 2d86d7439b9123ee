#pragma once
// The per-store build settings, read from the XML text resource "Version/Build": one ConfigStore per store and
// the store this build is for. Without the resource (or with a bad one) the defaults stand and "Google" stays
// current.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace KelProject {

enum class AppStores : std::int32_t { Google = 0, Apple = 1 };
// The store's name as the build file spells it.
std::string_view AppStoreName(AppStores store);

// One store's build settings. A store first met in the file starts from these empty values, not the defaults.
struct ConfigStore {
    std::string bundleIdentifier;
    std::string bundleVersion;
    std::string bundleVersionCode;
    std::string buildName;
    std::string buildVersion; // a decimal integer as text
    std::uint32_t deviceFilter = 0;
    bool isDebug = false;
    std::string timeStamp;
    bool isGoldSpin = false;
    bool isRateInStore = false;
    std::string linkRateInStore;
    std::string idFanpapeFacebook;
    bool isTapjoy = false;
    std::int32_t defaultLanguage = 0;
    bool isChoiseLanguage = false;
    std::int32_t splitBuild = 0;
    std::int32_t isLowRes = 0;
    std::int32_t isAab = 0;
};

class BuildConfig {
public:
    static constexpr std::string_view DEFAULT_BUNDLE_VERSION = "1.0.0";
    static constexpr std::string_view DEFAULT_BUNDLE_VERSION_CODE = "1";
    static constexpr std::string_view DEFAULT_BUILD_NAME = "Skarnet";
    static constexpr std::string_view DEFAULT_VERSION = "000";
    static constexpr std::uint32_t DEFAULT_DEVICE_FILTER = 0;
    static constexpr bool DEFAULT_DEBUG = false;
    static constexpr std::int32_t DEFAULT_SPLIT_BUILD = 0;
    static constexpr std::int32_t DEFAULT_LOW_RES = 0;
    static constexpr std::int32_t DEFAULT_AAB = 0;
    static constexpr std::string_view DEFAULT_TIME_STAMP = "0.0";
    static constexpr std::string_view kResourcePath = "Version/Build";
    // The product's application id: the deployment setting "bundleIdentifier", else the shipped id.
    static std::string DEFAULT_BUNDLE_IDENTIFER();

    BuildConfig() { InitData(); }

    // One default store per AppStores name, "Google" current.
    void InitData();
    // InitData, then the build file's text resource. False (and an error line) when it is absent or bad.
    bool LoadConfig(std::string_view resourcePath = kResourcePath);
    // InitData, then a build file on disk when it exists. Nothing in the game calls this form.
    bool LoadConfigFile(const std::filesystem::path& filePath);
    // The text of the root's child `fieldName`; when missing, an error line and `result` left alone.
    static void ReadDataField(const pugi::xml_document& document, std::string_view fieldName, std::string& result);

    const std::map<std::string, ConfigStore>& dicConfigStore() const { return stores_; }
    const ConfigStore& currentConfigStore() const { return stores_.at(current_); }
    const std::string& currentStoreName() const { return current_; }

private:
    // Reads the document text into the stores; false with `error` set on the first failure.
    bool Parse(std::string_view text, std::string& error);

    std::map<std::string, ConfigStore> stores_;
    std::string current_;
};

} // namespace KelProject
