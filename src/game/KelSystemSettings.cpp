// The settings chosen for the device at start: graphics quality with its frame-rate target and the interface
// language; also the country-based text language, the aim sensitivity and the zombie detail level.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/CDebug.h"
#include "foundation/KelUtil.h"
#include "front_end/LocalizationManager.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
constexpr std::int32_t kMinMemoryForNormal = 2048; // MB
constexpr std::int32_t kMinScreenSideForNormal = 720;
constexpr std::int32_t kLowFrameRate = 30;

constexpr std::array<std::string_view, 16> kCountryNames = {"None", "US", "DE", "FR", "IT", "ES", "RU", "KR",
                                                            "JP",   "TH", "VN", "CNS", "CNT", "BRA_POR", "TUR", "ID"};

std::string CountryName(Country_Use_Lang lang) {
    auto n = static_cast<std::int32_t>(lang);
    if (n >= 0 && n < static_cast<std::int32_t>(kCountryNames.size())) return std::string(kCountryNames[n]);
    return std::to_string(n);
}

LANGUAGE LanguageOfSystem(SystemLanguage system) {
    switch (system) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return LANGUAGE::SC;
    case SystemLanguage::ChineseTraditional: return LANGUAGE::TC;
    case SystemLanguage::French: return LANGUAGE::FR;
    case SystemLanguage::German: return LANGUAGE::DE;
    case SystemLanguage::Indonesian: return LANGUAGE::ID;
    case SystemLanguage::Italian: return LANGUAGE::IT;
    case SystemLanguage::Japanese: return LANGUAGE::JP;
    case SystemLanguage::Korean: return LANGUAGE::KR;
    case SystemLanguage::Portuguese: return LANGUAGE::PT;
    case SystemLanguage::Russian: return LANGUAGE::RU;
    case SystemLanguage::Spanish: return LANGUAGE::ES;
    case SystemLanguage::Thai: return LANGUAGE::TH;
    case SystemLanguage::Turkish: return LANGUAGE::TR;
    // The game has no Vietnamese menus, for all that LANGUAGE names it.
    default: return LANGUAGE::EN;
    }
}
} // namespace

SettingsDevice KelSystem::Device() const { return settingsDevice ? *settingsDevice : SettingsDevice::ThisMachine(); }

bool KelSystem::CheckLowAPI() const {
    std::string os = Device().operatingSystem;
    return std::any_of(lowAPIList.begin(), lowAPIList.end(),
                       [&](const std::string& api) { return os.find(api) != std::string::npos; });
}

void KelSystem::CheckQuality() {
    UserData& u = *userData;
    if (dg::PlayerPrefs::HasKey("qualityGraphic")) u.qualityGraphic = dg::PlayerPrefs::GetInt("qualityGraphic");
    SettingsDevice device = Device();
    if (u.qualityGraphic == -1) {
        // Only a roomy device on an old system is held to normal quality; everything else gets high.
        bool normal = device.systemMemoryMb >= kMinMemoryForNormal && device.screenWidth >= kMinScreenSideForNormal &&
                      device.screenHeight >= kMinScreenSideForNormal && CheckLowAPI();
        u.qualityGraphic = normal ? 0 : 1;
        SaveQualityGraphic();
    }
    targetFrameRate = u.qualityGraphic == 1 ? std::max(device.refreshRate, kLowFrameRate) : kLowFrameRate;
}

void KelSystem::SaveQualityGraphic() {
    dg::PlayerPrefs::SetInt("qualityGraphic", userData->qualityGraphic);
    Commit();
}

void KelSystem::DetectLangToCountryCode() {
    UserData& u = *userData;
    // Only a stored menu language is taken. Anything else (a name or number outside the list, NONE, the list's
    // confirm entry) has no texts: the language is detected again, as for a first start.
    std::optional<LANGUAGE> stored;
    if (dg::PlayerPrefs::HasKey("isAutoDetectCoutryDone") && dg::PlayerPrefs::HasKey("langCurrent"))
        stored = ParseLanguage(dg::PlayerPrefs::GetString("langCurrent"));
    if (stored && *stored != LANGUAGE::NONE && *stored != LANGUAGE::ACCEPT) {
        u.LangCurrent = *stored;
    } else {
        u.IsAutoDetectCoutryDone = true;
        u.LangCurrent = LanguageOfSystem(Device().systemLanguage);
        dg::PlayerPrefs::SetString("langCurrent", LanguageName(u.LangCurrent));
        dg::PlayerPrefs::SetInt("isAutoDetectCoutryDone", 1);
        Commit();
    }
    if (LocalizationManager* texts = LocalizationManager::instance.get()) texts->LoadLocalizedText(u.LangCurrent, true);
}

void KelSystem::ChangeLang(Country_Use_Lang lang) {
    userData->langUse = static_cast<std::int32_t>(lang);
    userData->countryCode = CountryName(lang);
    CDebug::LogG("------------------------lang:" + userData->countryCode);
}

void KelSystem::ResetLang(std::int64_t) {
    UserData& u = *userData;
    if (!isLoadedCountry || !isAutoCountry || !u.countryCode.empty()) return;
    u.countryCode = countryAutoDetect;
    if (!u.countryCode.empty()) u.langUse = static_cast<std::int32_t>(KelUtil::GetLangCountryByCode(u.countryCode));
}

void KelSystem::SetSensitivity(float valueSlider) {
    // A slider never leaves its track, so neither does the sensitivity; a broken value reads as the track's start.
    float slider = std::isfinite(valueSlider) ? std::clamp(valueSlider, 0.f, 1.f) : 0.f;
    userData->sensitivity = minSensitivity + (maxSensitivity - minSensitivity) * slider;
}

float KelSystem::GetValueSliderSen() const {
    return (userData->sensitivity - minSensitivity) / (maxSensitivity - minSensitivity);
}

void KelSystem::set_zombieQuality(ZombieQuality value) {
    zombieQuality_ = value;
    OnZombieQualityChanged.Raise();
    // The zombies are made at the map's load, so a new detail level needs the map loaded again.
    SwitchState(GameState::GAME_STATE_LOADING_MAP);
}

} // namespace KelProject
