#pragma once
// What the settings read of the device to choose the graphics quality and the interface language. The values of
// this machine come from /proc, the display probe, uname and the locale variables; tests install their own.
#include <cstdint>
#include <string>

namespace KelProject {

// The device's interface language, as the operating system reports it.
enum class SystemLanguage : std::int32_t {
    Unknown = 0,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Vietnamese,
    Other,
};

struct SettingsDevice {
    std::int32_t systemMemoryMb = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t refreshRate = 0;    // Hz
    std::string operatingSystem;     // the OS description, e.g. "Android OS 5.1 / API-22"
    SystemLanguage systemLanguage = SystemLanguage::Unknown;

    // This machine's values.
    static SettingsDevice ThisMachine();
    // A locale name such as "pt_BR.UTF-8", "zh_TW" or "C" to its language; Unknown for "C", "POSIX" and "".
    static SystemLanguage LanguageOfLocale(const std::string& locale);
};

} // namespace KelProject
