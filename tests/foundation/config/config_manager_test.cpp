// The catalogue: its load order and log names, the per-table guard, repeated Init, UnLoad, and the shipped data.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "engine/resources/Resources.h"
#include "foundation/KelDefine.h"
#include "foundation/KelParams.h"
#include "foundation/config/ConfigManager.h"
#include "support/EngineFixture.h"

namespace config_test {
namespace {

using KelProject::ConfigManager;
namespace fs = std::filesystem;

// The name each catalogue row logs its failure under, in load order.
const char* const kCatalogueNames[] = {
    "ConfigMission", "ConfigMission", "ConfigMissionEndlessBiasHealth", "ConfigEndlessReward",
    "ConfigEndlessRewardRandom", "ConfigEndlessRewardRandom", "ConfigSceneRotate", "ConfigEnvironmentPosition",
    "ConfigGiftReward", "ConfigCombo", "ConfigMoneyHeadShot", "ConfigLoadingTip", "ConfigHints", "ConfigUpgradeArmor",
    "ConfigPlayerArmor", "ConfigLuckyMissionGift", "ConfigZombie", "ConfigEquipment", "ConfigSkillSpAb",
    "ConfigSkillSpAbEff", "ConfigKey", "ConfigAchievement", "ConfigQuest", "ConfigQuestType", "ConfigQuestMission",
    "ConfigItem", "ConfigWeaponSkin", "ConfigPointOnMap", "ConfigMapIconByXP", "ConfigPosition", "ConfigDefaultIcon",
    "ConfigLevelUp", "ConfigUpgradeWeaponLoopInfi", "ConfigUpgradeItem", "ConfigResourceString",
    "ConfigLocalizeStatic", "ConfigEff", "ConfigInfoZB", "ConfigSwitchDirection", "ConfigRankIcon", "GunConfig",
    "ConfigPlayerPosition", "ConfigFirstPurchaseItem", "ConfigRecommendPack", "ConfigRecommendPackItem",
    "ConfigRecommed", "ConfigRecommendPack", "ConfigRecommendPackItem", "ConfigRecommed", "ConfigRecommendPack",
    "ConfigRecommendPackItem", "ConfigRecommed", "ConfigTriggerRank", "ConfigTriggerRank", "ConfigRecommendPack",
    "ConfigRecommendPackItem", "ConfigRecommed", "ConfigDailyQuest", "ConfigDailyQuest", "ConfigDailyQuest",
    "ConfigDailyQuest", "ConfigDailyQuest", "ConfigEventQuest", "ConfigNotification", "ConfigNotification",
    "ConfigSkullReward"};

// The text is an owned string because the callback receives a string_view, which need not stay
// valid once the call returns.
struct Line {
    std::string text;
    dg::LogType type;
};

// Every log line of the test, with its kind.
class Lines {
public:
    // The callback captures this, so the object has to stay at one address while registered.
    // Capture starts here: a test creates its Lines just before the Init it wants to observe, and
    // earlier output is left out.
    Lines() {
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) { all.push_back({std::string(m), t}); });
    }
    // Without this removal, the next log line after the test would call into a destroyed object.
    ~Lines() { dg::Debug::RemoveCallback(token_); }
    // Filters by kind and keeps arrival order, so errors can be matched to catalogue rows by
    // position. It builds a new vector on each call, and later log lines do not appear in one
    // already taken.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const Line& l : all)
            if (l.type == dg::LogType::Error) out.push_back(l.text);
        return out;
    }
    std::vector<Line> all;

private:
    int token_;
};

// Points the global asset root at a temporary directory of its own, so a test starts with no
// tables and adds the ones it needs. Bundle, asset root and echo are process-wide settings, which
// is why TearDown puts them back for the tests that follow.
class ConfigCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        dg::Debug::SetEchoToStderr(false);
        dg::Resources::SetAssetRoot(dir.path());
    }
    // Runs before the dir member is destroyed, so neither the bundle nor the asset root still
    // refers to the temporary directory when it goes away.
    void TearDown() override {
        dg::Resources::ClearDataBundle();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        dg::Debug::SetEchoToStderr(true);
    }
    // A copy of the shipped tables to break one file at a time.
    void CopyShippedAssets() {
        // Call this at most once per test: without an overwrite option, fs::copy throws when a
        // target file already exists. It also throws when the source is missing, which fails the
        // test at once.
        fs::copy(fs::path(DEADGAZE_SOURCE_DIR) / "assets" / "Config", dir.path() / "Config",
                 fs::copy_options::recursive);
    }
    testing_support::TempDir dir;
};

TEST_F(ConfigCatalogue, LoadsInItsFixedOrderWithItsLogNames) {
    Lines lines;
    ConfigManager manager;
    manager.Init(); // nothing under the asset root: every row fails, one line each, in order
    std::vector<std::string> errors = lines.Errors();
    const auto& catalogue = ConfigManager::Catalogue();
    // Both sizes are asserted, not just expected, because the loop below uses one index for the
    // errors, the catalogue and the name array.
    ASSERT_EQ(catalogue.size(), 66u);
    ASSERT_EQ(errors.size(), 66u);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        const std::string expected = std::string("Load Config ") + kCatalogueNames[i] + " Error = ";
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        // The path is searched for separately because its place in the rest of the message is not
        // fixed here.
        EXPECT_EQ(errors[i].rfind(expected, 0), 0u) << "row " << i + 1 << ": " << errors[i];
        EXPECT_NE(errors[i].find(std::string(catalogue[i].path)), std::string::npos) << "row " << i + 1;
        EXPECT_EQ(catalogue[i].number, static_cast<int>(i) + 1);
    }
    // The marker lines open the catalogue and frame the offer rows 44 to 54; they are development logging, which
    // a Release build does not write.
    const bool markers = dg::Build::IsDevelopment();
    // Rebuilds the whole log sequence, with each marker placed between the rows it separates. A
    // development build gives 66 names plus 3 markers, 69 entries; otherwise just the 66 names
    // remain.
    std::vector<std::string> expected;
    if (markers) expected.push_back("-----------------------Init Config");
    for (int row = 1; row <= 66; ++row) {
        if (row == 44 && markers) expected.push_back("-----------------------Init Config Recommend");
        expected.push_back(kCatalogueNames[row - 1]);
        if (row == 54 && markers) expected.push_back("-----------------------Init Config end Recommend");
    }
    std::vector<std::string> seen;
    for (const Line& l : lines.all) {
        // "Load Config " is 12 characters long. In "Load Config ConfigKey Error = ..." the text "
        // Error" is found at 21, so 21 - 12 = 9 characters are taken, giving "ConfigKey". Lines of
        // other shapes are skipped.
        if (l.text.rfind("-----", 0) == 0) seen.push_back(l.text);
        else if (l.text.rfind("Load Config ", 0) == 0) seen.push_back(l.text.substr(12, l.text.find(" Error") - 12));
    }
    EXPECT_EQ(seen, expected);
}

// The log is for events: loading the shipped catalogue, even in a development build, lists no records.
TEST_F(ConfigCatalogue, LoadingTheShippedCatalogueWritesOnlyItsMarkers) {
    // Forced on so that development-only logging is exercised whatever the build type; otherwise a
    // Release run could pass without testing it.
    dg::Build::SetDevelopmentForTests(true);
    CopyShippedAssets();
    Lines lines;
    ConfigManager manager;
    manager.Init();
    dg::Build::SetDevelopmentForTests(std::nullopt);
    std::vector<std::string> other;
    // The prefix also covers the two Recommend markers, which begin with the same text. Anything
    // else is cut to 60 characters to keep a failure message short.
    for (const Line& l : lines.all)
        if (l.text.rfind("-----------------------Init Config", 0) != 0) other.push_back(l.text.substr(0, 60));
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(other.empty()) << other.size() << " lines besides the markers, the first: " << other.front();
}

TEST_F(ConfigCatalogue, ASecondInitLoadsNothingAndRetriesNothing) {
    ConfigManager manager;
    manager.Init();
    std::vector<const VorFramework::IConfigDataTable*> first;
    // Remembers the address of each table after the failed first load. Comparing addresses later
    // shows whether the second Init replaced an object, even with one that is just as empty.
    for (const auto& row : ConfigManager::Catalogue()) first.push_back(row.table(manager));

    CopyShippedAssets(); // the files are there now, but a failed table is never retried
    Lines lines;
    manager.Init();
    EXPECT_TRUE(lines.Errors().empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(ConfigManager::Catalogue()[i].table(manager), first[i]) << "row " << i + 1;
        EXPECT_EQ(ConfigManager::Catalogue()[i].count(manager), 0u) << "row " << i + 1;
    }
}

TEST_F(ConfigCatalogue, AFailingTableIsLoggedOnceAndTheNextRowsLoad) {
    CopyShippedAssets();
    // The added blank line makes the zombie table fail to parse, while the daily quest line below
    // has too few columns. Errors come in catalogue order, so row 17, the zombie table, is
    // reported before the daily quests in rows 58 to 62.
    std::ofstream(dir.path() / "Config/Zombie/ConfigZombieVR.txt", std::ios::app) << "\n\n";
    std::ofstream(dir.path() / "Config/Quest/ConfigDailyQuest_2Normal.txt", std::ios::app) << "short line\n";
    Lines lines;
    ConfigManager manager;
    manager.Init();
    std::vector<std::string> errors = lines.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Load Config ConfigZombie Error = Config/Zombie/ConfigZombieVR: line", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("empty line"), std::string::npos);
    EXPECT_EQ(errors[1].rfind("Load Config ConfigDailyQuest Error = ", 0), 0u) << errors[1];
    // The half-built table stays in its field; its neighbours loaded.
    ASSERT_NE(manager.configZombie, nullptr);
    EXPECT_FALSE(manager.configZombie->isLoaded());
    EXPECT_TRUE(manager.configEquipment->isLoaded());
    EXPECT_TRUE(manager.configDailyQuest[1]->isLoaded());
    EXPECT_FALSE(manager.configDailyQuest[2]->isLoaded());
    EXPECT_TRUE(manager.configDailyQuest[3]->isLoaded());
    EXPECT_TRUE(manager.configSkullReward->isLoaded());
}

TEST_F(ConfigCatalogue, UnLoadDropsOnlyTheStarterOffersWhichInitReadsAgain) {
    CopyShippedAssets();
    ConfigManager manager;
    manager.Init();
    // This copy keeps the old table alive after UnLoad. It also makes the later address comparison
    // meaningful, since a new table cannot be allocated where a living one still sits.
    auto starter = manager.configRecommend_Starter;
    auto zombies = manager.configZombie;
    ASSERT_NE(starter, nullptr);
    manager.UnLoad();
    EXPECT_EQ(manager.configRecommend_Starter, nullptr);
    EXPECT_EQ(manager.configZombie, zombies);

    // The arrived bundle holds the starter offers; the next Init reads them from it and nothing else.
    std::string offers;
    {
        std::ifstream in(dir.path() / "Config/Recommend/StarterPack/ConfigPromos.txt");
        std::stringstream all;
        all << in.rdbuf();
        offers = all.str();
    }
    // The inner find gives the first newline, the outer one the second, and + 1 keeps that
    // newline. For "h\na\nb\n" these are 1 and 3, so the first 4 characters, "h\na\n", remain.
    offers = offers.substr(0, offers.find('\n', offers.find('\n') + 1) + 1); // the header and the first offer
    std::string bundle = (dir.path() / "gameConst.kzobj").string();
    int error = 0;
    zip_t* archive = zip_open(bundle.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // With a last argument of 0, zip_source_buffer neither copies nor frees the data, so offers
    // must stay alive and unchanged until zip_close has written the archive.
    zip_file_add(archive, "ConfigPromos", zip_source_buffer(archive, offers.data(), offers.size(), 0), 0);
    // Offer rows under the zombie table's name: if Init read that table again, the address check
    // below or the error check would show it.
    zip_file_add(archive, "ConfigZombieVR", zip_source_buffer(archive, offers.data(), offers.size(), 0), 0);
    // The archive is written to disk only on close, so this has to succeed before SetDataBundle
    // opens the path.
    ASSERT_EQ(zip_close(archive), 0);
    ASSERT_TRUE(dg::Resources::SetDataBundle(bundle));

    Lines lines;
    manager.Init();
    EXPECT_TRUE(lines.Errors().empty());
    ASSERT_NE(manager.configRecommend_Starter, nullptr);
    EXPECT_NE(manager.configRecommend_Starter, starter);
    // The bundle carries one offer and the shipped file six, so a count of 1 proves the rows came
    // from the bundle.
    EXPECT_EQ(manager.configRecommend_Starter->count(), 1u);
    EXPECT_EQ(manager.configZombie, zombies); // a loaded table is not read again, bundle or not
    EXPECT_EQ(starter->count(), 6u);          // whoever kept the old table still has it whole
}

TEST_F(ConfigCatalogue, AdNetworkKeysComeFromTheKeyTable) {
    dir.Write("Config/TapjoyKey.txt", "paramId\tname\tkey\n// ids only\n1\tAPP_ID_ANDROID\tapp-a\n3\tAPP_ID_IOS\tapp-i\n");
    // The keys are static and outlive any manager. Starting from a non-empty value shows that Init
    // overwrites a missing key instead of leaving the old one.
    KelProject::TapjoyKey::SECRET_ID_ANDROID = "stale";
    Lines lines;
    ConfigManager manager;
    manager.Init();
    EXPECT_EQ(KelProject::TapjoyKey::APP_ID_ANDROID, "app-a");
    EXPECT_EQ(KelProject::TapjoyKey::APP_ID_IOS, "app-i");
    EXPECT_EQ(KelProject::TapjoyKey::SECRET_ID_ANDROID, ""); // a missing id reads "" ...
    int missing = 0;
    for (const std::string& e : lines.Errors())
        if (e.rfind("TapjoyKey: Config/TapjoyKey has no key with id ", 0) == 0) ++missing;
    EXPECT_EQ(missing, 2); // ... with one error line per id, and the catalogue goes on
    ASSERT_NE(manager.configSkullReward, nullptr);
    // Skull rewards are row 66, the last one, so an error for them at the end shows that the
    // missing keys did not stop the load.
    EXPECT_EQ(lines.Errors().back().rfind("Load Config ConfigSkullReward", 0), 0u);
}

// Uses no fixture, so it sets the asset root itself, to the same folder that the fixture's
// TearDown restores.
TEST(ConfigShippedData, TheWholeCatalogueLoadsWithoutAnError) {
    dg::Debug::SetEchoToStderr(false);
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    Lines lines;
    ConfigManager manager;
    manager.Init();
    // Restored before the checks, because a failing ASSERT returns from the test and would skip
    // it.
    dg::Debug::SetEchoToStderr(true);
    EXPECT_TRUE(lines.Errors().empty()) << lines.Errors().front();
    for (const auto& row : ConfigManager::Catalogue()) {
        const auto* table = row.table(manager);
        ASSERT_NE(table, nullptr) << row.field;
        // Only the first-purchase items ship empty: nothing in the game reads them.
        if (row.number != 43) {
            EXPECT_GT(row.count(manager), 0u) << row.field;
        }
    }
    // The key type is spelled out because it must equal the type the index was built with; a
    // lookup with another type throws instead of finding nothing.
    auto pistol = manager.configItem->FindRecordByIndex<std::int32_t>("idItem", 1);
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->picName, "M1911");
    EXPECT_EQ(KelProject::TapjoyKey::APP_ID_ANDROID, "deadgaze-android");
    EXPECT_EQ(KelProject::TapjoyKey::SECRET_ID_ANDROID, ""); // the key file ships no secret
    // Every objective type the shipped achievements use is one the game names (19 is UpgradeGunID).
    const auto types = manager.configAchievement->ListOfAchievementType();
    EXPECT_NE(std::find(types.begin(), types.end(), KelProject::AchievementType::UpgradeGunID), types.end());
    EXPECT_NE(manager.configAchievement->GetFirsttAchievementByType(KelProject::AchievementType::UpgradeGunID), nullptr);
    EXPECT_NE(manager.configUpgradeArmor->configLoop, nullptr);
    EXPECT_EQ(manager.configLevelUp->maxLevelConfig, manager.configLevelUp->count());
    // The accessor returns one shared object. The tests build their own managers instead, since a
    // manager that has run Init keeps its tables and would carry them into the next test.
    EXPECT_EQ(&ConfigManager::instance(), &ConfigManager::instance());
}

TEST(ConfigConstants, MasksAndFixedNumbers) {
    using namespace KelProject;
    EXPECT_EQ(GlobalLayersMask::Fence, GlobalLayersMask::ObstacleMask);
    EXPECT_EQ(GlobalLayersMask::ObstacleMask, 2048);
    // Bit 31 alone, which in a signed 32-bit integer is the most negative value, so this mask must
    // not be tested with "greater than zero".
    EXPECT_EQ(GlobalLayersMask::UILoadingMask, INT32_MIN);
    EXPECT_EQ(GlobalLayersMask::RoofMask, 33554432);
    // A sum equals a bitwise OR only while the masks share no bits. Without RoofMask's 33554432,
    // the other four must add up to 54272, which is 32768 + 16384 + 4096 + 1024.
    EXPECT_EQ(GlobalLayersMask::DynamicObjectMask + GlobalLayersMask::ZombieMask + GlobalLayersMask::GroundMask +
                  GlobalLayersMask::EquipmentMask + GlobalLayersMask::RoofMask,
              33608704);
    EXPECT_EQ(static_cast<int>(SceneID::End), 11);
    EXPECT_EQ(static_cast<int>(ZombieModel::Count), 23);
    // Data files store objective types as numbers, so renumbering this enum would silently change
    // what existing achievement rows mean.
    EXPECT_EQ(static_cast<int>(AchievementType::UpgradeGunID), 19);
    EXPECT_EQ(static_cast<int>(AchievementType::UpgradeGun_20_ToLevel), 120);
    // Two names for one value: a switch cannot have a case for both, and the number alone cannot
    // tell which was meant.
    EXPECT_EQ(static_cast<int>(VelocityParamID::Rate_Difficult_Fast), static_cast<int>(VelocityParamID::Rate_Normal_Fast));
    EXPECT_EQ(KelDefine::MAX_SCENE_UNLOCK, SceneID::Slum);
}

} // namespace
} // namespace config_test
