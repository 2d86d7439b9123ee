#pragma once
// Build constants shown by the settings panel, and the content server's base path for texture packs.
#include <cstdint>
#include <string>
#include <string_view>

namespace KelProject {

struct BuildInfo {
    static constexpr std::int32_t BuildNumber = 101010039;
    static constexpr std::string_view BuildVersion = "2.23.0";
    static constexpr std::string_view BuildFlavor = "dev";
    static constexpr std::string_view AppIdAndroid = "";
    static constexpr std::string_view SecretAndroid = "";
    static constexpr std::string_view AppIdIos = "";
    static constexpr std::string_view SecretIos = "";
    // A product identifier, so a deployment setting ("cdnServer"); empty when none is set.
    static std::string CdnServer();
};

} // namespace KelProject
