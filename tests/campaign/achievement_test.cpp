// The achievement counts a boss kill reaches: each objective type counts in the profile, its current row is its
// first one not collected, and a row completes (announced once) when the count reaches its target.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/KelAchievementManager.h"
#include "game/ProfileFixture.h"
#include "game/UserData.h"

namespace {

using KelProject::AchievementType;
using KelProject::ConfigAchievement;
using KelProject::KelAchievementManager;

// Two boss-kill rows (targets 1 and 10) and a head-shot row whose target 0 is reached before anything is shot.
constexpr const char* kTable =
    "achievementId\tnameId\tdescId\tobjectiveType\t_counter\t_counterIOS\tIdObject\tIdObjectName\tIdGoogleAchi\t"
    "rewardGold\ticonName\tskull\tisFeedFB\tfeedFBPayMoney\tloop\n"
    "4\t104\t204\t2\t1\t1\t0\t0\tg4\t10\tach_2\t1\tFalse\t0\t0\n"
    "5\t105\t205\t2\t10\t10\t0\t0\tg5\t15\tach_2\t2\tFalse\t0\t0\n"
    "9\t109\t209\t5\t0\t0\t0\t0\tg9\t10\tach_5\t1\tFalse\t0\t0\n";

// Each test starts with a manager that has its table but is not initialised, so the test decides
// when counting begins. The checks read the profile's counts and the number of announcements.
class AchievementTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        manager = dg::GameObject::Create("Achievements")->AddComponent<KelAchievementManager>();
        manager->configAchie = std::make_shared<ConfigAchievement>();
        manager->configAchie->LoadFromString(kTable);
        // The listener captures this fixture and counts into its member, so it must not be called
        // once the fixture is gone.
        system->AchievementComplete.Add([this] { ++announced; });
    }
    // Gives -1 both when the profile has no achievement data and when that data has no entry for
    // the type, which keeps "not counted" apart from a count of 0.
    std::int32_t Count(AchievementType type) const {
        const auto& data = system->userData->currAchievementData;
        const std::int32_t* n = data ? data->get(type) : nullptr;
        return n ? *n : -1;
    }

    KelAchievementManager* manager = nullptr;
    int announced = 0;
};

TEST_F(AchievementTest, BossKillsCompleteTheCurrentRowOnceUntilItIsCollected) {
    manager->_Counter(AchievementType::KillBoss);
    EXPECT_EQ(Count(AchievementType::KillBoss), -1) << "a count before the start is dropped";

    manager->Init();
    EXPECT_EQ(Count(AchievementType::KillBoss), 0);
    EXPECT_EQ(manager->achieveComplete, std::vector<std::int32_t>{9}) << "a target of 0 is reached at the start";
    EXPECT_EQ(announced, 0) << "without an announcement";

    manager->_Counter(AchievementType::KillBoss);
    EXPECT_EQ(Count(AchievementType::KillBoss), 1);
    EXPECT_EQ(announced, 1) << "the first kill completes the first row";
    EXPECT_TRUE((*system->userData->currAchievementActive)[AchievementType::KillBoss]);
    // Nine more kills raise the count from 1 to 10. That is also the target of row 5, but row 4
    // stays current until it is collected, so nothing new is announced.
    for (int i = 0; i < 9; ++i) manager->_Counter(AchievementType::KillBoss);
    EXPECT_EQ(Count(AchievementType::KillBoss), 10);
    EXPECT_EQ(announced, 1) << "the first row is still current while it is not collected";

    // Putting id 4 on the achieved list stands for collecting the row. Row 5 then becomes current
    // with the count already at its target of 10.
    system->userData->listAchievedId->push_back(4);
    manager->Counter(AchievementType::KillBoss, 0);
    EXPECT_EQ(announced, 2) << "once it is collected, the count completes the second";
    manager->_Counter(AchievementType::Accuracy);
    EXPECT_EQ(Count(AchievementType::Accuracy), -1) << "a type the table does not use is not counted";
}

} // namespace
