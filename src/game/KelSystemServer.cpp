// The downloaded table bundle, the server's common config and the network probes. Nothing in the game starts
// a download or a probe unless the deployment settings ask for it, so by default every table is built in and
// the game never counts as online.
#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/util/Numbers.h"
#include "engine/util/Text.h"
#include "foundation/BuildConfig.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "services/ServerConfigManager.h"

namespace KelProject {

namespace {

// The desktop reads the Android and editor column; the other two columns are the phone stores'.
constexpr std::size_t kPlatformIndex = 0;

std::string Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// Element [kPlatformIndex] of the array `key`, when it is there and of the kind `ok` accepts.
const nlohmann::json* PlatformValue(const nlohmann::json& doc, const char* key, bool (nlohmann::json::*ok)() const) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->size() <= kPlatformIndex) return nullptr;
    const nlohmann::json& v = (*it)[kPlatformIndex];
    return (v.*ok)() ? &v : nullptr;
}

std::optional<std::string> Sha256Hex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) return std::nullopt;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

} // namespace

void KelSystem::SetCommonConfig(std::string_view strData) {
    if (strData.empty()) return;
    nlohmann::json doc = nlohmann::json::parse(Trim(strData), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        dg::Debug::LogError("Server common config is not a JSON object; the defaults stay");
        return;
    }
    const nlohmann::json* version = PlatformValue(doc, "version", &nlohmann::json::is_number_integer);
    const nlohmann::json* popup = PlatformValue(doc, "popup", &nlohmann::json::is_boolean);
    const nlohmann::json* image = PlatformValue(doc, "imageurl", &nlohmann::json::is_string);
    const nlohmann::json* dest = PlatformValue(doc, "desturl", &nlohmann::json::is_string);
    // All four or none: half a config (a version without its popup links) would show a broken popup.
    if (!version || !popup || !image || !dest) {
        dg::Debug::LogError("Server common config lacks a value for this platform; the defaults stay");
        return;
    }
    auto v = version->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
        dg::Debug::LogError("Server common config: the version is out of range; the defaults stay");
        return;
    }
    serverVersion = static_cast<std::int32_t>(v);
    isHasPopup = popup->get<bool>();
    imageURL = image->get<std::string>();
    destURL = dest->get<std::string>();

    BuildConfig build;
    build.LoadConfig();
    auto number = dg::ParseInt<std::int32_t>(build.currentConfigStore().buildVersion);
    if (!number) {
        dg::Debug::LogError("Build config: the build version of " + build.currentStoreName() + " is not an integer");
        return;
    }
    buildVersion = *number;
}

void KelSystem::OnConfigDownloaded(std::string_view replyText) {
    if (replyText.empty()) {
        dg::Debug::LogError("Server config download failed; the defaults stay");
    } else {
        ServerConfigManager* server = ServerConfigManager::instance();
        server->InitData(replyText);
        SetCommonConfig(server->commonconfig);
    }
    isDownloadConfig = true;
}

bool KelSystem::ApplyDataBundle(const std::filesystem::path& zipFile, std::string_view expectedSha256) {
    auto digest = Sha256Hex(zipFile);
    if (!digest || expectedSha256.size() != 64 || *digest != dg::ToLowerAscii(expectedSha256)) {
        dg::Debug::LogError("-----> Binary data control unavailable. Used data local instead! (checksum)");
        return false;
    }
    if (!dg::Resources::SetDataBundle(zipFile)) {
        dg::Debug::LogError("-----> Binary data control unavailable. Used data local instead!");
        return false;
    }
    dg::Debug::Log("-----> Binary data control load success and process pre-init promotion package! True");
    ConfigManager::instance().UnLoad();
    ConfigManager::instance().Init();
    return true;
}

bool KelSystem::BundleDownloadEnabled() {
    const auto& settings = dg::DeploymentSettings::Instance();
    if (settings.GetInt("dataBundleDownload", 0) != 1) return false;
    // A bundle replaces game tables, so only an authenticated source with a known digest may supply one.
    std::string url = settings.GetString("dataBundleUrl");
    std::string sha = settings.GetString("dataBundleSha256");
    if (url.rfind("https://", 0) != 0 || sha.size() != 64) {
        dg::Debug::LogError("dataBundleDownload needs an https dataBundleUrl and a dataBundleSha256; it stays off");
        return false;
    }
    return true;
}

bool KelSystem::NetworkProbesEnabled() { return dg::DeploymentSettings::Instance().GetInt("networkProbes", 0) == 1; }

} // namespace KelProject
