// The settings chosen for the device: graphics quality, the interface and text languages, sensitivity.
#include "EconomyFixture.h"
#include "front_end/LocalizationManager.h"

namespace economy_test {
namespace {

using KelProject::KelSystem;
using KelProject::LANGUAGE;
using KelProject::SettingsDevice;
using KelProject::SystemLanguage;

// Puts the device back to this machine's after each test.
class SettingsTest : public EconomyTest {
protected:
    void TearDown() override {
        // The device is a static of KelSystem and outlives the system of one test, so leaving it
        // set would carry a made-up phone into the next.
        KelSystem::settingsDevice.reset();
        EconomyTest::TearDown();
    }
};

// Builds a device from the values the quality choice looks at, with memory in megabytes. The
// system language keeps its default, so the language tests fill in their own device.
SettingsDevice Phone(std::int32_t memory, std::int32_t w, std::int32_t h, std::string os, std::int32_t hz = 60) {
    SettingsDevice d;
    d.systemMemoryMb = memory;
    d.screenWidth = w;
    d.screenHeight = h;
    d.refreshRate = hz;
    d.operatingSystem = std::move(os);
    return d;
}

// Quality 0 needs enough memory, a wide enough screen and an old enough system all at once; each
// of the next three rows spoils just one of them and gets 1. Quality 0 runs at 30 frames, while
// quality 1 follows the screen's refresh rate but not below 30, so 24 Hz gives 30 and 120 Hz gives
// 120.
TEST_F(SettingsTest, FirstStartQualityFollowsMemoryScreenAndSystem) {
    struct Case {
        const char* name;
        SettingsDevice device;
        std::int32_t quality, frameRate;
    };
    const Case cases[] = {
        {"3 GB, big screen, API-22", Phone(3072, 1080, 1920, "Android OS 5.1 / API-22"), 0, 30},
        {"1.5 GB", Phone(1536, 1080, 1920, "Android OS 5.1 / API-22"), 1, 60},
        {"a narrow screen", Phone(3072, 480, 1920, "Android OS 5.1 / API-22"), 1, 60},
        {"a newer system", Phone(3072, 1080, 1920, "Android OS 9 / API-28"), 1, 60},
        {"a slow screen still gets 30", Phone(1536, 1080, 1920, "Android", 24), 1, 30},
        {"a fast screen gets its rate", Phone(1536, 1080, 1920, "Android", 120), 1, 120},
    };
    for (const Case& c : cases) {
        // A stored quality is kept, so the choice of the row before has to leave both the store
        // and the profile, where -1 means not chosen.
        dg::PlayerPrefs::DeleteKey("qualityGraphic");
        profile().qualityGraphic = -1;
        KelSystem::settingsDevice = std::make_shared<SettingsDevice>(c.device);
        system->CheckQuality();
        EXPECT_EQ(profile().qualityGraphic, c.quality) << c.name;
        EXPECT_EQ(dg::PlayerPrefs::GetInt("qualityGraphic"), c.quality) << c.name;
        EXPECT_EQ(system->targetFrameRate, c.frameRate) << c.name;
    }
}

// This phone would be given quality 1 on a first start, so reading 0 proves that the stored value
// wins. The frame rate is not stored with it but worked out again on each check.
TEST_F(SettingsTest, AStoredQualityIsKept) {
    KelSystem::settingsDevice = std::make_shared<SettingsDevice>(Phone(1536, 1080, 1920, "Android", 60));
    dg::PlayerPrefs::SetInt("qualityGraphic", 0);
    system->CheckQuality();
    EXPECT_EQ(profile().qualityGraphic, 0);
    EXPECT_EQ(system->targetFrameRate, 30);
    dg::PlayerPrefs::SetInt("qualityGraphic", 1);
    system->CheckQuality();
    EXPECT_EQ(system->targetFrameRate, 60);
}

// The stored language counts only if the done flag is set and the text reads as a menu language;
// otherwise the device's language is detected and its name is stored. A valid stored choice is not
// rewritten, so "3" is read as Russian and remains "3".
TEST_F(SettingsTest, TheInterfaceLanguageComesFromTheStoreOrTheSystem) {
    struct Case {
        const char* name;
        bool storedDone;
        const char* storedLanguage; // nullptr: no key
        SystemLanguage system;
        LANGUAGE chosen;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"Vietnamese has no menus", false, nullptr, SystemLanguage::Vietnamese, LANGUAGE::EN, "EN"},
        {"traditional Chinese", false, nullptr, SystemLanguage::ChineseTraditional, LANGUAGE::TC, "TC"},
        {"plain Chinese is simplified", false, nullptr, SystemLanguage::Chinese, LANGUAGE::SC, "SC"},
        {"Portuguese", false, nullptr, SystemLanguage::Portuguese, LANGUAGE::PT, "PT"},
        {"unknown", false, nullptr, SystemLanguage::Unknown, LANGUAGE::EN, "EN"},
        {"the stored choice wins", true, "DE", SystemLanguage::Thai, LANGUAGE::DE, "DE"},
        {"a done flag without a language asks again", true, nullptr, SystemLanguage::Thai, LANGUAGE::TH, "TH"},
        // Anything stored that is not a menu language is detected again, as for a first start.
        {"a stored name that does not read", true, "Klingon", SystemLanguage::Thai, LANGUAGE::TH, "TH"},
        {"a number outside the list", true, "99", SystemLanguage::German, LANGUAGE::DE, "DE"},
        {"a lower-case name", true, "de", SystemLanguage::Thai, LANGUAGE::TH, "TH"},
        {"NONE, which an earlier load wrote back", true, "NONE", SystemLanguage::Russian, LANGUAGE::RU, "RU"},
        {"the list's confirm entry", true, "16", SystemLanguage::Thai, LANGUAGE::TH, "TH"},
        {"a stored number of a language", true, "3", SystemLanguage::Thai, LANGUAGE::RU, "3"},
    };
    // One manager serves all rows, so its current language changes only if each detection passes
    // the new one on.
    auto* texts = dg::GameObject::Create("Texts")->AddComponent<KelProject::LocalizationManager>();
    for (const Case& c : cases) {
        // Both keys left by the row before have to go, or its result would be taken as a stored
        // choice. A row then writes only the keys it names, because a missing key is a case of its
        // own.
        dg::PlayerPrefs::DeleteKey("isAutoDetectCoutryDone");
        dg::PlayerPrefs::DeleteKey("langCurrent");
        if (c.storedDone) dg::PlayerPrefs::SetInt("isAutoDetectCoutryDone", 1);
        if (c.storedLanguage) dg::PlayerPrefs::SetString("langCurrent", c.storedLanguage);
        SettingsDevice device;
        device.systemLanguage = c.system;
        KelSystem::settingsDevice = std::make_shared<SettingsDevice>(device);
        system->DetectLangToCountryCode();
        EXPECT_EQ(profile().LangCurrent, c.chosen) << c.name;
        EXPECT_EQ(dg::PlayerPrefs::GetString("langCurrent"), c.storedAfter) << c.name;
        EXPECT_EQ(dg::PlayerPrefs::GetInt("isAutoDetectCoutryDone"), 1) << c.name;
        EXPECT_EQ(texts->curLang, c.chosen) << c.name << ": the language made current in the texts";
    }
}

// The region decides between the two Chinese scripts, and an encoding after the dot does not
// matter. A real language without an entry gives Other, while "C" and an empty name say nothing
// about a language and give Unknown.
TEST_F(SettingsTest, LocaleNamesMapToSystemLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    const Case cases[] = {{"vi_VN.UTF-8", SystemLanguage::Vietnamese}, {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                          {"zh_CN", SystemLanguage::ChineseSimplified}, {"pt_BR", SystemLanguage::Portuguese},
                          {"C.UTF-8", SystemLanguage::Unknown},          {"sv_SE", SystemLanguage::Other},
                          {"", SystemLanguage::Unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(SettingsDevice::LanguageOfLocale(c.locale), c.language) << c.locale;
}

// The profile keeps the country as a short code, which need not match the name of the language
// entry: "TR" maps to TUR.
TEST_F(SettingsTest, CountryLanguage) {
    system->ChangeLang(KelProject::Country_Use_Lang::JP);
    EXPECT_EQ(profile().countryCode, "JP");
    EXPECT_EQ(system->langUseByCountry(), KelProject::Country_Use_Lang::JP);

    profile().countryCode.clear();
    system->countryAutoDetect = "TR";
    system->isAutoCountry = true;
    // The detected country is taken over only when isLoadedCountry is set too and the profile has
    // no code yet. The three calls of ResetLang fail the first condition, meet both, and fail the
    // second.
    system->ResetLang(0);
    EXPECT_EQ(profile().countryCode, "") << "the scene did not allow it";
    system->isLoadedCountry = true;
    system->ResetLang(0);
    EXPECT_EQ(profile().countryCode, "TR");
    EXPECT_EQ(system->langUseByCountry(), KelProject::Country_Use_Lang::TUR);
    system->countryAutoDetect = "DE";
    system->ResetLang(0);
    EXPECT_EQ(profile().countryCode, "TR") << "a known country stays";
}

// The slider's 0 to 1 maps in a straight line onto 0.1 to 3, so 0.5 gives 0.1 + 0.5 * 2.9 = 1.55.
// Values outside are clamped. NaN compares false with everything and can slip through a plain
// clamp, so it has a row of its own and must land on 0.1.
TEST_F(SettingsTest, SensitivityMapsTheSliderOntoItsRange) {
    struct Case {
        float slider, sensitivity;
    };
    const Case cases[] = {{0.5f, 1.55f}, {0.f, 0.1f}, {1.f, 3.f}, {-2.f, 0.1f}, {7.f, 3.f}, {NAN, 0.1f}};
    for (const Case& c : cases) {
        system->SetSensitivity(c.slider);
        EXPECT_NEAR(system->GetSensitivity(), c.sensitivity, 1e-5f) << c.slider;
    }
    // The last row left the sensitivity at 0.1, so it is set again before the way back from
    // sensitivity to slider is checked.
    system->SetSensitivity(0.5f);
    EXPECT_NEAR(system->GetValueSliderSen(), 0.5f, 1e-5f);
}

// The setter does more than store the level: it tells the listeners once and asks for the map
// loading state, so calling it in the middle of a game makes the map load again.
TEST_F(SettingsTest, ANewZombieDetailLevelReloadsTheMap) {
    profile_test::RaiseCounter changed;
    changed.Watch(system->OnZombieQualityChanged);
    EXPECT_EQ(system->zombieQuality(), KelProject::ZombieQuality::High);
    system->set_zombieQuality(KelProject::ZombieQuality::Low);
    EXPECT_EQ(system->zombieQuality(), KelProject::ZombieQuality::Low);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(system->gameNextState, KelProject::GameState::GAME_STATE_LOADING_MAP);
}

} // namespace
} // namespace economy_test
