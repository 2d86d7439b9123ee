#pragma once
// The shooting side of a battle (ShotFixture) with a skill table of our own, whose sums the player's six skills
// take when they are made again.
#include <string>

#include "battle/PlayerController.h"
#include "battle/SpAb.h"
#include "battle/shots/ShotFixture.h"
#include "foundation/DeviceInfo.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "foundation/config/ConfigSkillSpAbEff.h"

namespace skill_test {

using dg::Vector3;
using KelProject::Gameplay;
using KelProject::PlayerController;
using KelProject::Skill_Type;
using KelProject::SpAbStatus;
using KelProject::ZombieBase;
using KelProject::ZombieModel;

inline constexpr const char* kSkillHeader =
    "skillId\ttree\tbranch\tleaf\tlevel\ttotalDam\tareaOfEffect\tnumChain\ttimeAlive\tdamPerSecond\tspecialEff\tHP\t"
    "isDefault\tdes\n";

// One row of the skill table.
inline std::string SkillRow(int id, int branch, int totalDam, int area, int chain, int alive = 0) {
    return std::to_string(id) + "\t1\t" + std::to_string(branch) + "\t1\t1\t" + std::to_string(totalDam) + "\t" +
           std::to_string(area) + "\t" + std::to_string(chain) + "\t" + std::to_string(alive) + "\t0\t0\t0\t1\tx\n";
}

class SkillTest : public shot_test::ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        // Fire 40 in 4 units, ice in 6, lightning 3 links in 8, fuel tank 66 in 5, mini-grenade 26 in 2.
        UseSkills(SkillRow(1, 1, 40, 4, 0) + SkillRow(2, 2, 20, 6, 0) + SkillRow(3, 3, 30, 8, 3, 2) +
                  SkillRow(4, 4, 66, 5, 0) + SkillRow(5, 5, 26, 2, 0) + SkillRow(6, 6, 50, 5, 0));
    }
    void TearDown() override {
        auto& config = KelProject::ConfigManager::instance();
        config.configSkillSpAb.reset();
        KelProject::DeviceInfo::instance().performanceLevel = KelProject::DeviceInfo::PerformanceLevel::High;
        ShotTest::TearDown();
    }
    // Loads the rows as the skill table and makes the player's skills again from fresh sums.
    void UseSkills(const std::string& rows) {
        auto& config = KelProject::ConfigManager::instance();
        config.configSkillSpAb = std::make_shared<KelProject::ConfigSkillSpAb>();
        config.configSkillSpAb->LoadFromString(std::string(kSkillHeader) + rows);
        system->dicSkillConfig.clear();
        player()->InitSkills();
    }
    PlayerController* player() { return system->player.get(); }
};

} // namespace skill_test
