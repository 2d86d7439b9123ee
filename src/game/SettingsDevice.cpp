/*
 * Takes a snapshot of the host's memory, display, system name and interface language. ThisMachine
 * fills the record field by field and hands the first non-empty locale variable to
 * LanguageOfLocale, which works from its argument alone. When uname fails or no locale variable is
 * set, the matching field keeps its default.
 */
#include "game/SettingsDevice.h"

#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "engine/util/Text.h"
#include "foundation/DeviceProbe.h"

namespace KelProject {

SystemLanguage SettingsDevice::LanguageOfLocale(const std::string& locale) {
    std::string name = dg::ToLowerAscii(locale);
    // The name is already lowercase, so "C.UTF-8" arrives as "c.utf-8" and is caught by the "c."
    // prefix.
    if (name.empty() || name == "c" || name == "posix" || name.starts_with("c.")) return SystemLanguage::Unknown;
    // Traditional script is what Taiwan, Hong Kong and Macau use.
    if (name.starts_with("zh")) {
        // The marks are searched anywhere in the name: "zh_TW.UTF-8" matches "_tw" and "zh_Hant"
        // matches "hant", while a bare "zh" falls through to Simplified.
        for (std::string_view mark : {"_tw", "_hk", "_mo", "hant"})
            if (name.find(mark) != std::string::npos) return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    struct Prefix {
        std::string_view code;
        SystemLanguage language;
    };
    constexpr std::array<Prefix, 14> kPrefixes{{{"en", SystemLanguage::English},
                                                {"fr", SystemLanguage::French},
                                                {"de", SystemLanguage::German},
                                                {"id", SystemLanguage::Indonesian},
                                                {"in", SystemLanguage::Indonesian},
                                                {"it", SystemLanguage::Italian},
                                                {"ja", SystemLanguage::Japanese},
                                                {"ko", SystemLanguage::Korean},
                                                {"pt", SystemLanguage::Portuguese},
                                                {"ru", SystemLanguage::Russian},
                                                {"es", SystemLanguage::Spanish},
                                                {"th", SystemLanguage::Thai},
                                                {"tr", SystemLanguage::Turkish},
                                                {"vi", SystemLanguage::Vietnamese}}};
    // Cuts at the first separator, so "pt_br.utf-8" gives "pt"; without one, find_first_of returns
    // npos and the whole name stays. The full code is compared, so a longer code that merely
    // begins with "en" is not taken for English.
    std::string_view code = std::string_view(name).substr(0, name.find_first_of("_.@-"));
    for (const Prefix& p : kPrefixes)
        if (code == p.code) return p.language;
    return SystemLanguage::Other;
}

SettingsDevice SettingsDevice::ThisMachine() {
    SettingsDevice device;
    device.systemMemoryMb = LinuxDeviceProbe().systemMemorySize();
    FixedDisplayProbe display;
    device.screenWidth = display.width();
    device.screenHeight = display.height();
    device.refreshRate = display.refreshRate();
    utsname names{};
    if (uname(&names) == 0) device.operatingSystem = std::string(names.sysname) + " " + names.release;
    // The message language wins over the general one, as the C library decides it.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with text decides even if it maps to
        // Unknown: LC_ALL=C hides LANG=fr_FR.
        if (value && *value) {
            device.systemLanguage = LanguageOfLocale(value);
            break;
        }
    }
    return device;
}

} // namespace KelProject
