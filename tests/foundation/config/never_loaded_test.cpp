// Every table's lookups on a table that never loaded: each answers "nothing" (no row, an empty list, 0, "" or no
// value; or the neutral value its rule gives a missing row) and none raises, as a failed table stays in its
// catalogue field and the game keeps asking it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/util/SystemRandom.h"
#include "foundation/config/ConfigAchievement.h"
#include "foundation/config/ConfigBattle.h"
#include "foundation/config/ConfigBossOnMapByLevel.h"
#include "foundation/config/ConfigCombo.h"
#include "foundation/config/ConfigDailyBonus.h"
#include "foundation/config/ConfigDailyQuest.h"
#include "foundation/config/ConfigDefaultIcon.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigEndlessReward.h"
#include "foundation/config/ConfigEndlessRewardRandom.h"
#include "foundation/config/ConfigEnvironmentPosition.h"
#include "foundation/config/ConfigEquipment.h"
#include "foundation/config/ConfigEventQuest.h"
#include "foundation/config/ConfigFence.h"
#include "foundation/config/ConfigGiftPosition.h"
#include "foundation/config/ConfigGiftReward.h"
#include "foundation/config/ConfigGiftRoute.h"
#include "foundation/config/ConfigGunTrain.h"
#include "foundation/config/ConfigHints.h"
#include "foundation/config/ConfigIconOnMapUI.h"
#include "foundation/config/ConfigInfoZB.h"
#include "foundation/config/ConfigKey.h"
#include "foundation/config/ConfigLevelUp.h"
#include "foundation/config/ConfigLoader.h"
#include "foundation/config/ConfigLoadingTip.h"
#include "foundation/config/ConfigLuckyMissionGift.h"
#include "foundation/config/ConfigMission.h"
#include "foundation/config/ConfigMissionEndlessBiasHealth.h"
#include "foundation/config/ConfigMoneyHeadShot.h"
#include "foundation/config/ConfigNotification.h"
#include "foundation/config/ConfigOBRandomScene.h"
#include "foundation/config/ConfigParam.h"
#include "foundation/config/ConfigPlayerArmor.h"
#include "foundation/config/ConfigPlayerPosition.h"
#include "foundation/config/ConfigPosition.h"
#include "foundation/config/ConfigQuest.h"
#include "foundation/config/ConfigQuestMission.h"
#include "foundation/config/ConfigQuestType.h"
#include "foundation/config/ConfigRankIcon.h"
#include "foundation/config/ConfigRateCompetency.h"
#include "foundation/config/ConfigRateGroupZombie.h"
#include "foundation/config/ConfigResourceString.h"
#include "foundation/config/ConfigSceneRotate.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "foundation/config/ConfigSkillSpAbEff.h"
#include "foundation/config/ConfigSkullReward.h"
#include "foundation/config/ConfigStepDistance.h"
#include "foundation/config/ConfigSwitchDirection.h"
#include "foundation/config/ConfigTutorial.h"
#include "foundation/config/ConfigUpgradeArmor.h"
#include "foundation/config/ConfigUpgradeWeaponLoopInfi.h"
#include "foundation/config/ConfigWaveBattle.h"
#include "foundation/config/ConfigWeapon.h"
#include "foundation/config/ConfigWeaponSkin.h"
#include "foundation/config/ConfigZombie.h"
#include "foundation/config/ConfigZombieType.h"
#include "support/EngineFixture.h"

namespace config_test {
namespace {

using namespace KelProject;

// Pairs the name of one lookup with a check that runs it on an unloaded table. Lookups return
// pointers, optionals, lists, strings, numbers or a bool, so each check turns its own kind of
// "nothing" into a plain true, and a single loop can then judge them all.
struct Case {
    // Printed when the check fails or raises; with this many rows it is what tells the reader
    // which lookup went wrong.
    const char* lookup;
    // The lookup runs when this is called and not when the list is built, so anything it raises
    // surfaces inside the loop's try block. std::function is needed because every lambda has its
    // own type, and some capture the fixture while others capture nothing.
    std::function<bool()> answersNothing; // true when the lookup gave "nothing"
};

// Supplies the arguments that some lookups need besides a key, and silences the log echo while a
// test runs. GoogleTest builds a new fixture for each test, so the generator and the numbers start
// afresh every time.
class NeverLoaded : public ::testing::Test {
protected:
    // Lookups that miss may log an error, and here every lookup misses. Without this the expected
    // messages would flood the test output.
    void SetUp() override { dg::Debug::SetEchoToStderr(false); }
    // The echo switch is static and outlives the fixture, so it has to be turned back on for the
    // tests that follow. TearDown also runs after a fatal assertion has ended the test body early,
    // which a last line in the test itself would not.
    void TearDown() override { dg::Debug::SetEchoToStderr(true); }
    // The fixed seed keeps runs repeatable. The cases that need a generator all share this one, so
    // its state moves on from case to case if a lookup draws from it; no expected answer may
    // depend on a drawn value.
    dg::SystemRandom random{7};
    // Variables to pass where a lookup takes more than a key; GetConfigEndlessMission, for one,
    // writes the drawn mission into n. Several cases share n, so it may hold what an earlier case
    // left there. That is harmless as long as the checks look only at the return value, as they do
    // now.
    std::int32_t limit = 0, n = 0, gold = 0, cash = 0;
    // An empty list for the battle lookups that take one; it stays a named member so that it can
    // be passed by reference.
    std::vector<std::int32_t> none;
};

// Every row builds a table with its default constructor, never loads it and asks it one question.
// The temporary table lives until the end of the return expression, so the answer is tested before
// the table goes away and no pointer to a row is kept.
TEST_F(NeverLoaded, EveryLookupAnswersNothingAndNoneRaises) {
    // Nothing collects lookups by itself, so a new one is covered only once it has a row here. Use
    // ! for a pointer, an optional or a bool, empty() for a list or a string, and a comparison
    // with 0 for a count or an id. A lookup whose rule gives a neutral value is compared with that
    // value, like the health multiplier's 1. Capture by reference only where the fixture's members
    // are needed; this is sound because the list does not outlive the test body.
    const Case cases[] = {
        {"Achievement.GetAchievement", [] { return !ConfigAchievement().GetAchievement(1); }},
        {"Achievement.GetNextAchievementById", [] { return !ConfigAchievement().GetNextAchievementById(1); }},
        {"Achievement.GetFirsttAchievementByType", [] { return !ConfigAchievement().GetFirsttAchievementByType(AchievementType::KillZombie); }},
        {"Achievement.CountAchievementByType", [] { return ConfigAchievement().CountAchievementByType(AchievementType::KillZombie) == 0; }},
        {"Achievement.ListOfAchievementType", [] { return ConfigAchievement().ListOfAchievementType().empty(); }},
        {"Battle.GetConfigByID", [&] { return !ConfigBattle().GetConfigByID(3, limit, random); }},
        {"Battle.GetAutoInitBattle", [&] { return !ConfigBattle().GetAutoInitBattle(random); }},
        {"Battle.GetMaxDifficultByLevel", [] { return ConfigBattle().GetMaxDifficultByLevel() == 0; }},
        {"Battle.GetListDifficultByLevel", [&] { return ConfigBattle().GetListDifficultByLevel(1, 1, none).empty(); }},
        {"Battle.GetRandomIDEasy", [&] { return ConfigBattle().GetRandomIDEasy(1, n, none, random) == 0; }},
        {"Battle.GetRandomIDBonus", [&] { return ConfigBattle().GetRandomIDBonus(1, n, none, random) == 0; }},
        {"GunTrainBattle.GetConfigByID", [&] { return !ConfigGunTrainBattle().GetConfigByID(1, limit, random); }},
        {"GunTrainMissionDetail.GetTrainMissionByGun", [] { return ConfigGunTrainMissionDetail().GetTrainMissionByGun(1) == 0; }},
        {"BossOnMapByLevel.GetConfigByLevel", [] { return !ConfigBossOnMapByLevel().GetConfigByLevel(1); }},
        {"Combo.GetGoldAtCombo", [] { return !ConfigCombo().GetGoldAtCombo(1); }},
        {"DailyBonus.GetConfigByDay", [] { return !ConfigDailyBonus().GetConfigByDay(1); }},
        {"DailyQuest.GetQuest", [] { return !ConfigDailyQuest().GetQuest(0); }},
        {"DailyQuest.CountAvailableQuest", [] { return ConfigDailyQuest().CountAvailableQuest() == 0; }},
        {"EventQuest.GetQuest", [] { return !ConfigEventQuest().GetQuest(0); }},
        {"EventQuest.CountAvailableQuest", [] { return ConfigEventQuest().CountAvailableQuest() == 0; }},
        {"DefaultIcon.GetConfigByID", [] { return !ConfigDefaultIcon().GetConfigByID(1); }},
        {"Eff.GetPathByName", [] { return ConfigEff().GetPathByName(1).empty(); }},
        {"EndlessReward.GetConfigByWave", [] { return !ConfigEndlessReward().GetConfigByWave(5); }},
        {"EndlessReward.GetRewardByWave", [&] { return !ConfigEndlessReward().GetRewardByWave(5, gold, cash); }},
        {"EndlessRewardRandom.GetRewardRandomByGunId", [] { return ConfigEndlessRewardRandom().GetRewardRandomByGunId(1).empty(); }},
        {"EnvironmentPosition.GetConfigByIDScene", [] { return ConfigEnvironmentPosition().GetConfigByIDScene(3).empty(); }},
        {"EnvironmentPosition.GetMaxNumberEnvironmentInScence", [] { return ConfigEnvironmentPosition().GetMaxNumberEnvironmentInScence(3) == 0; }},
        {"EnvironmentPosition.GetRadomPosition", [&] { ConfigEnvironmentPosition t; return !t.GetRadomPosition(3, random); }},
        {"GiftPosition.GetRadomPosition", [&] { ConfigGiftPosition t; return !t.GetRadomPosition(3, random); }},
        {"Equipment.GetEquipmentItem", [] { return !ConfigEquipment().GetEquipmentItem(1); }},
        {"Fence.GetFenceBygId", [] { return !ConfigFence().GetFenceBygId(1); }},
        {"GiftPosition.GetConfigByIDScene", [] { return ConfigGiftPosition().GetConfigByIDScene(3).empty(); }},
        {"GiftReward.GetRadomReward", [] { return !ConfigGiftReward().GetRadomReward(); }},
        {"GiftReward.GetRewardByDraw", [] { return !ConfigGiftReward().GetRewardByDraw(1); }},
        {"GiftReward.GetRadomZombieGiftReward", [] { return ConfigGiftReward().GetRadomZombieGiftReward(0.5f).empty(); }},
        {"GiftRoute.GetDicRecord", [] { return !ConfigGiftRoute().GetDicRecord(); }},
        {"GiftRouteReward.GetRadomReward", [] { return !ConfigGiftRouteReward().GetRadomReward(); }},
        {"GiftRouteReward.GetRewardByDraw", [] { return !ConfigGiftRouteReward().GetRewardByDraw(1); }},
        {"GiftRouteReward.GetRadomZombieGiftReward", [] { return !ConfigGiftRouteReward().GetRadomZombieGiftReward(0.5f); }},
        {"Hints.Get", [] { return !ConfigHints().Get(1); }},
        {"IconOnMapUI.GetConfigByID", [] { return !ConfigIconOnMapUI().GetConfigByID(1); }},
        {"IconOnMapUI.GetRandomIDEasy", [] { return ConfigIconOnMapUI().GetRandomIDEasy() == 0; }},
        {"InfoZB.GetConfigByKeyFind", [] { return !ConfigInfoZB().GetConfigByKeyFind("a"); }},
        {"Key.GetValue", [] { return !ConfigKey().GetValue(1); }},
        {"LevelUp.GetConfigByLevel", [] { return !ConfigLevelUp().GetConfigByLevel(1); }},
        {"LoadingTip.GetConfigLoadingTipByID", [] { return !ConfigLoadingTip().GetConfigLoadingTipByID(1); }},
        {"LoadingTip.GetRecordForGunTrial", [] { return !ConfigLoadingTip().GetRecordForGunTrial(); }},
        {"LuckyMissionGift.GetRandomListLuckyMissionGift", [] { return ConfigLuckyMissionGift().GetRandomListLuckyMissionGift().empty(); }},
        {"Mission.GetConfigByMission", [] { return ConfigMission().GetConfigByMission(1).empty(); }},
        {"Mission.GetNumberWaveByMission", [] { return ConfigMission().GetNumberWaveByMission(1) == 0; }},
        {"Mission.GetMissionId", [] { return ConfigMission().GetMissionId(1, 10).empty(); }},
        {"Mission.GetConfigEndlessMission", [&] { return ConfigMission().GetConfigEndlessMission(1, 10, n).empty(); }},
        // These two answer a missing row with the neutral value their rule gives (no bias, one gold a head shot).
        {"MissionEndlessBiasHealth.GetBiasHealhByMissionId", [] { return ConfigMissionEndlessBiasHealth().GetBiasHealhByMissionId(1) == 1.f; }},
        {"MoneyHeadShot.GetGoldAtCombo", [] { return ConfigMoneyHeadShot().GetGoldAtCombo(1) == 1; }},
        {"Notification.GetRecordByIndex", [] { return !ConfigNotification().GetRecordByIndex(0); }},
        {"Notification.GetRecordByTime", [] { return !ConfigNotification().GetRecordByTime(dg::DateTime()); }},
        {"Notification.GetRecordByOffTime", [] { return !ConfigNotification().GetRecordByOffTime(1); }},
        {"OBRandomScene.GetRandomName", [] { return ConfigOBRandomScene().GetRandomName().empty(); }},
        {"Param.GetValue", [] { return !ConfigParam().GetValue(1); }},
        {"PlayerArmor.GetConfigPlayerRecordByID", [] { return !ConfigPlayerArmor().GetConfigPlayerRecordByID(1); }},
        {"PlayerPosition.GetConfigPlayerPosRecordById", [] { return !ConfigPlayerPosition().GetConfigPlayerPosRecordById(1); }},
        {"PlayerPosition.GetConfigBySceneId", [] { return !ConfigPlayerPosition().GetConfigBySceneId(3, 0); }},
        {"Position.GetConfigByID", [] { return !ConfigPosition().GetConfigByID(1); }},
        {"Quest.GetQuest", [] { return !ConfigQuest().GetQuest(1); }},
        {"QuestMission.GetMissionRecord", [] { return !ConfigQuestMission().GetMissionRecord(1); }},
        {"QuestType.GetQuest", [] { return !ConfigQuestType().GetQuest(1); }},
        {"RankIcon.GetConfigByLevel", [] { return !ConfigRankIcon().GetConfigByLevel(1); }},
        {"RateCompetency.GetRateCompetency", [] { return !ConfigRateCompetency().GetRateCompetency(1); }},
        {"RateGroupZombie.GetRateGroupZombie", [] { return !ConfigRateGroupZombie().GetRateGroupZombie(1); }},
        {"ResourceString.GetConfigByID", [] { return !ConfigResourceString().GetConfigByID(1); }},
        {"ResourceString.GetConfigByTextE", [] { return !ConfigResourceString().GetConfigByTextE("Play"); }},
        {"LocalizeStatic.GetConfigByTextE", [] { return !ConfigLocalizeStatic().GetConfigByTextE("Play"); }},
        {"SceneRotate.GetConfigSceneRotateRecordByIDScene", [] { return !ConfigSceneRotate().GetConfigSceneRotateRecordByIDScene(3); }},
        {"SkillSpAb.GetSpAbDefaultGraph", [] { return ConfigSkillSpAb().GetSpAbDefaultGraph().empty(); }},
        {"SkillSpAb.GetSpAbDefaultData", [] { return ConfigSkillSpAb().GetSpAbDefaultData().empty(); }},
        {"SkillSpAbEff.GetSkillSpAbEff(type)", [] { return !ConfigSkillSpAbEff().GetSkillSpAbEff(std::uint8_t{1}); }},
        {"SkillSpAbEff.GetSkillSpAbEff(type, step)", [] { return ConfigSkillSpAbEff().GetSkillSpAbEff(1, 1).empty(); }},
        {"SkullReward.GetRecordByIndex", [] { return !ConfigSkullReward().GetRecordByIndex(0); }},
        {"StepDistance.GetStepDistance", [] { return !ConfigStepDistance().GetStepDistance(1); }},
        {"StepDistance.GetSpeed", [] { return !ConfigStepDistance().GetSpeed(1, 1, 1); }},
        {"SwitchDirection.GetConfigByMapID", [] { return !ConfigSwitchDirection().GetConfigByMapID(1); }},
        {"Tutorial.GetConfigByIdControl", [] { return !ConfigTutorial().GetConfigByIdControl(1); }},
        {"Tutorial.GetConfigByStep", [] { return !ConfigTutorial().GetConfigByStep(1); }},
        {"UpgradeArmor.GetConfig", [] { return !ConfigUpgradeArmor().GetConfig(1); }},
        {"UpgradeWeaponLoopInfi.GetConfigByID", [] { return !ConfigUpgradeWeaponLoopInfi().GetConfigByID(1); }},
        {"WaveBattle.GetWaveBattle", [] { return !ConfigWaveBattle().GetWaveBattle(1); }},
        {"Weapon.GetConfigByID", [] { return !ConfigWeapon().GetConfigByID(1); }},
        {"Weapon.GetConfigByName", [] { return !ConfigWeapon().GetConfigByName("M1911"); }},
        {"Weapon.GetAllConfigDefault", [] { return ConfigWeapon().GetAllConfigDefault().empty(); }},
        {"Weapon.GetMaxLevelUnlock", [] { return ConfigWeapon().GetMaxLevelUnlock() == 0; }},
        {"Weapon.GetNextNameGunpicGunUnlock", [&] { return ConfigWeapon().GetNextNameGunpicGunUnlock(1, n).empty(); }},
        {"WeaponSkin.GetSkinRecords", [] { return !ConfigWeaponSkin().GetSkinRecords("M1911"); }},
        {"Zombie.GetZombieRecord", [] { return !ConfigZombie().GetZombieRecord(1); }},
        {"ZombieType.GetZombieType", [] { return !ConfigZombieType().GetZombieType(1); }},
    };
    // The expectations inside are not fatal, so one run reports every lookup that answers wrongly
    // and not just the first.
    for (const Case& c : cases) {
        // The try block sits inside the loop: an exception then counts against its own lookup and
        // the rest are still asked. Around the loop it would end the run at the first one that
        // raised.
        try {
            EXPECT_TRUE(c.answersNothing()) << c.lookup;
        } catch (const std::exception& e) {
            // Adds the exception's text to the lookup's name and lets the loop go on. Only types
            // derived from std::exception are caught here; anything else would leave the loop and
            // end the test.
            ADD_FAILURE() << c.lookup << " raised: " << e.what();
        }
    }
}

// A table whose file breaks half-way through is a table that never loaded: the rows read before the bad line
// are not answered from, and its lookups raise nothing.
TEST_F(NeverLoaded, ATableThatFailsHalfWayAnswersNothingFromItsFirstRows) {
    // Serves as an asset root of its own, so the broken file never has to sit among the shipped
    // assets. It has to stay alive until the load below has read both files.
    testing_support::TempDir dir;
    // The shipped table's header and first row, then a file that does not read.
    std::string shipped;
    {
        // The source directory macro is joined to the path as adjacent string literals, so it must
        // itself expand to a literal. Reading the real table's header and row means the columns
        // need not be repeated here and follow the shipped file when it changes.
        std::ifstream in(DEADGAZE_SOURCE_DIR "/assets/Config/Zombie/ConfigZombieVR.txt");
        std::string line;
        // Takes two lines at most, the header and one row. getline drops the line end, so it is
        // put back; otherwise the header and the row would run together into one line.
        for (int i = 0; i < 2 && std::getline(in, line); ++i) shipped += line + "\n";
    }
    dir.Write("Config/Zombie/Good.txt", shipped);
    // Has a header and one line that does not fit the table's columns, so the failure comes from
    // the content and not from a missing file.
    dir.Write("Config/Zombie/Bad.txt", "h\nnot a row\n");
    // The loader is given names relative to the asset root, so the root has to point at the
    // temporary directory before the load.
    dg::Resources::SetAssetRoot(dir.path());
    // Starts out null, so the check below shows that the loader itself put a table here.
    std::shared_ptr<ConfigZombie> table;
    // The order matters: the good file comes first, so its row has already been read when the bad
    // one fails. The other way round, there might be no earlier rows to drop and the test would
    // prove little. The names carry no .txt, although the files were written with it.
    VorFramework::ConfigLoader::LoadDataConfig(table, {"Config/Zombie/Good", "Config/Zombie/Bad"});
    // The root is shared by the whole test program. It is put back before the first assertion,
    // because a failing ASSERT returns at once and would leave later tests looking in the
    // temporary directory.
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    // Fatal on purpose, as the lines below dereference the table.
    ASSERT_NE(table, nullptr) << "the failed table stays in its field";
    // One flag covers the whole list of files: a single bad file makes the table count as not
    // loaded, however many good ones came before.
    EXPECT_FALSE(table->isLoaded());
    // The row from the good file must be gone from the record list, not merely hidden behind the
    // flag.
    EXPECT_EQ(table->count(), 0u);
    // Asks through the id lookup as well, since an index filled from the first file could still
    // answer after the record list was emptied.
    EXPECT_EQ(table->GetZombieRecord(100), nullptr) << "the first file's row is not answered from";
}

} // namespace
} // namespace config_test
