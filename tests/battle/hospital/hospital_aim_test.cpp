// The real hospital battle, started as `deadgaze --dev-battle 1` starts it, played by a script that aims the
// pointer at the nearest zombie on its way in and hands a shot to the shot resolution at the rifle's pace, as
// the gun rig will: every zombie of the timetable dies of the player's bullets and the battle is won.
#include <gtest/gtest.h>

#include <limits>

#include "../../../bench/HospitalBattle.h" // the benchmarks' start of the real battle
#include "battle/GameplayEvent.h"
#include "battle/PlayerController.h"
#include "engine/math/Quaternion.h"
#include "front_end/OvrRaycastSystem.h"
#include "zombies/ZombieEvent.h"

namespace {

using namespace KelProject;

struct Kills {
    int byGun = 0;
    int other = 0;
    void On(ZombieEvent& e) {
        if (e.reason != ZombieEvent::Reason::Dead) return;
        (e.hitType == Skill_Type::None ? byGun : other) += 1;
    }
};

// The living zombie nearest to the player that has come in (no longer entering).
ZombieBase* NearestTarget(const Gameplay& battle, dg::Vector3 from) {
    ZombieBase* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& r : battle.zombies) {
        ZombieBase* z = r.get();
        if (!z || z->isDead() || z->isDeadAlready || z->isAppearing()) continue;
        const float d = dg::Vector3::Distance(from, z->transform()->position());
        if (d < nearest) {
            nearest = d;
            best = z;
        }
    }
    return best;
}

class HospitalAim : public ::testing::Test {
protected:
    void TearDown() override { hospital_bench::EndBattle(b); }
    hospital_bench::Battle b;
};

TEST_F(HospitalAim, ScriptedAimKillsEveryZombieAndWinsTheBattle) {
    ASSERT_TRUE(hospital_bench::StartBattle(b)) << b.error;
    KelSystem& system = *KelSystem::instance;
    GameplayEvent* shots = system.mainUIEvent.get();
    OvrRaycastSystem* pointer = dg::FindObjectOfType<OvrRaycastSystem>();
    ASSERT_NE(shots, nullptr) << "the battle scene carries the shot resolution";
    ASSERT_TRUE(pointer && pointer->source) << "the pointer of the VR root";
    Kills kills;
    system.eventBus->Register(&kills, &Kills::On);

    constexpr int kFramesBetweenShots = 9; // the rifle's pace at 60 frames a second
    int frame = 0;
    for (; frame < 30000 && system.BattleResult() == 0; ++frame) {
        dg::Engine::Step();
        if (frame % kFramesBetweenShots != 0) continue;
        ZombieBase* target = NearestTarget(*b.gameplay, pointer->source->position());
        if (!target) continue;
        const dg::Vector3 body = target->transform()->position() + dg::Vector3(0, 1.15f, 0);
        pointer->direction = dg::Quaternion::LookRotation(body - pointer->source->position());
        shots->FireDoneEvent(); // the gun rig's hand-over on the frame after its shot
    }
    system.eventBus->Unregister(&kills, &Kills::On);
    EXPECT_EQ(system.BattleResult(), 1) << "won within " << frame << " frames";
    EXPECT_GT(kills.byGun, 0);
    EXPECT_EQ(kills.other, 0) << "every kill by a bullet";
    ASSERT_TRUE(system.player);
    EXPECT_FALSE(system.player->isDead());
}

} // namespace
