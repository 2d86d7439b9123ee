// The player's special skills through their real uses: the summed skill rows (wrapping as their fields do, one
// shared object per branch), the area fire's reach and ragdoll budget, the buttons' readiness, the kill window of
// uses at a point, the lightning chain, and the tanks that break under the player's bullets and fire their skill.
#include "battle/skills/SkillFixture.h"

#include <limits>

#include "battle/ControlDynamicObject.h"
#include "battle/ControlEffectObject.h"
#include "battle/EffectSkillOnLine.h"
#include "battle/KelEnvironment.h"
#include "battle/ObjWindow.h"
#include "engine/physics/Collider.h"
#include "foundation/KelDefine.h"
#include "foundation/config/ConfigBattle.h"
#include "game/KelSystem.h"

namespace skill_test {
namespace {

using KelProject::ControlDynamicObject;
using KelProject::ControlEffectObject;
using KelProject::DeviceInfo;
using KelProject::KelEnvironment;
using KelProject::SkillSpAbConfig;

// Rows are summed in the width of the field that holds the result, with no clamping. Ten chains of
// 30 make 300, and 300 - 256 = 44; two damages of 2147483647 make 4294967294, which reads as -2 in
// 32 signed bits; two areas of 40000 make 80000, and 80000 - 65536 = 14464. Widening a field would
// change these results.
TEST_F(SkillTest, SumsWrapAtTheWidthOfEachField) {
    struct Case {
        const char* name;
        int rows, totalDam, area, chain;
        std::int32_t wantDam;
        std::uint16_t wantArea;
        std::uint8_t wantChain;
    };
    const Case cases[] = {
        {"ten rows of chain 30: a byte wraps at 256", 10, 1, 1, 30, 10, 10, 44},
        {"two rows of the largest damage: int32 wraps", 2, 2147483647, 0, 0, -2, 0, 0},
        {"two rows of area 40000: uint16 wraps at 65536", 2, 0, 40000, 0, 0, 14464, 0},
    };
    for (const Case& c : cases) {
        std::string rows;
        // Every row gets its own id, counted from 1, and branch 3, the one the lightning sum
        // reads. The fire sum must therefore stay at 0 while the sum over all branches equals the
        // lightning one.
        for (int i = 0; i < c.rows; ++i) rows += SkillRow(i + 1, 3, c.totalDam, c.area, c.chain);
        UseSkills(rows);
        const auto sum = system->GetTotalLightningSkill();
        EXPECT_EQ(sum->totalDam, c.wantDam) << c.name;
        EXPECT_EQ(sum->areaOfEffect, c.wantArea) << c.name;
        EXPECT_EQ(sum->numChain, c.wantChain) << c.name;
        EXPECT_EQ(system->GetTotalSkill()->numChain, c.wantChain) << c.name << ": branch 0 holds every row";
        EXPECT_EQ(system->GetTotalFireSkill()->totalDam, 0) << c.name << ": another branch sums none of them";
    }
}

// Comparing the shared pointers tests identity, not equal contents. Because the run's cache and
// the player's skill hold the same object, a write through either is seen by both, and it outlasts
// the battle record that caused it.
TEST_F(SkillTest, ABranchSumIsOneObjectThatTheBattlesFuelDamageWritesInto) {
    const auto sum = system->GetTotalFireEnvirSkill();
    EXPECT_EQ(sum, system->GetTotalSkillByBranch(4));
    EXPECT_EQ(player()->spAbFireEnvir->fireSpABConfig, sum) << "the skill holds the cached sum, not a copy";
    Gameplay* battle = Battle();
    battle->currBattle = std::make_shared<KelProject::BattleConfig>();
    battle->currBattle->FuelDamage = 300;
    battle->StartEnvironment();
    EXPECT_EQ(player()->spAbFireEnvir->fireSpABConfig->totalDam, 300);
    EXPECT_EQ(system->GetTotalFireEnvirSkill()->totalDam, 300) << "the write stays in the run's sum";
    // Zero means that the record has no fuel damage, not that the damage is zero: the 300 written
    // by the previous start must survive this one.
    battle->currBattle->FuelDamage = 0;
    battle->StartEnvironment();
    EXPECT_EQ(sum->totalDam, 300) << "a record without fuel damage keeps the sum's damage";
}

// The same five zombies take one blast per device level. Three hits of 66 cost 198 of their 1000
// hit points, so nobody dies and each use can expect all five again; only the ragdoll allowance
// changes with the level.
TEST_F(SkillTest, AreaFireReachesByBoundPointsNearestFirstWithARagdollBudgetByDevice) {
    struct Case {
        DeviceInfo::PerformanceLevel level;
        std::int32_t ragdolls;
    };
    const Case cases[] = {{DeviceInfo::PerformanceLevel::High, 3},
                          {DeviceInfo::PerformanceLevel::Medium, 1},
                          {DeviceInfo::PerformanceLevel::Low, 0}};
    // Five zombies across the blast and one beyond its 5 units (the fuel tank's skill, 66 a hit).
    std::vector<ZombieBase*> near;
    for (int i = 0; i < 5; ++i) near.push_back(Stand(12.f, 1000, -2.f + static_cast<float>(i)));
    // At x = 9 this zombie is 8.7 units from the blast at x = 0.3, well past the reach of 5 even
    // allowing for the width of its body.
    ZombieBase* far = Stand(12.f, 1000, 9.f);
    for (const Case& c : cases) {
        DeviceInfo::instance().performanceLevel = c.level;
        // Hit points are recorded afresh for each level, since the loss from earlier blasts stays.
        std::vector<std::int32_t> before;
        for (ZombieBase* z : near) before.push_back(z->curTotalHP);
        const std::int32_t farBefore = far->curTotalHP;
        // The uses follow each other with no skill update between them, and each must still land.
        // The point is slightly off centre so that near[2], at x = 0, is the clear nearest: 0.3
        // away against 0.7 for the next.
        player()->UseFireEnvirSpAb(Vector3(0.3f, 1.f, 12.f));
        const auto& reached = player()->spAbFireEnvir->zombiesAffected;
        ASSERT_EQ(reached.size(), 5u);
        EXPECT_EQ(reached[0].zombie.get(), near[2]) << "the zombie under the point comes first";
        // Neighbouring distances may be equal, so the order is checked as never decreasing rather
        // than as a fixed sequence.
        for (std::size_t i = 1; i < reached.size(); ++i) EXPECT_LE(reached[i - 1].distance, reached[i].distance);
        EXPECT_EQ(player()->spAbFireEnvir->ragdollsAllowed, c.ragdolls) << static_cast<int>(c.level);
        for (std::size_t i = 0; i < near.size(); ++i) EXPECT_EQ(before[i] - near[i]->curTotalHP, 66);
        EXPECT_EQ(far->curTotalHP, farBefore) << "out of reach";
    }
}

TEST_F(SkillTest, AButtonUsesOnlyAReadySkillAndTheSkillIsReadyAgainAtItsNextUpdate) {
    Stand(10.f);
    UseSkills(SkillRow(1, 2, 0, 6, 0)); // ice of no damage: its button is never ready
    shots->UseNovaSpAb();
    EXPECT_EQ(player()->spAbIce->status, SpAbStatus::Ready) << "not ready: nothing happens";
    EXPECT_TRUE(player()->spAbIce->zombiesAffected.empty());

    // The zombie stands 10 units out, inside this row's area of 20. With damage above 0 the button
    // becomes ready.
    UseSkills(SkillRow(1, 2, 20, 20, 0));
    ASSERT_TRUE(player()->IsNovaSpAbReady());
    shots->UseNovaSpAb();
    EXPECT_EQ(player()->spAbIce->status, SpAbStatus::Cooldown);
    EXPECT_EQ(player()->spAbIce->zombiesAffected.size(), 1u) << "ice reaches around the world origin";
    player()->UseNovaSpAb(); // straight to the player: a skill in cooldown does nothing
    EXPECT_EQ(player()->spAbIce->zombiesAffected.size(), 1u);
    player()->UpdateSkills(0.02f);
    EXPECT_EQ(player()->spAbIce->status, SpAbStatus::Ready) << "no cooldown is ever set above 0";
}

// The window is stored as its last frame. A first use in frame F sets F + 2 and clears the kill
// count; a use in F + 1 falls inside, moves the end to F + 4 and keeps the count; four more steps
// reach F + 5, past the end, so that use opens a new window and clears the count again.
TEST_F(SkillTest, UsesAtAPointShareAKillWindowOfTwoFramesExtendedByEachUse) {
    Gameplay* battle = Battle();
    // The window's frame number lives on this object, so the system has to point at it before the
    // first use.
    system->mainUIEvent = shots;
    battle->set_CountZBDeadAtOneSkill(5);
    player()->UseFireSpAbForGrenades(Vector3(0, 0, 30));
    const std::int32_t first = shots->countFrameCheckSkill;
    EXPECT_EQ(first, dg::Time::frameCount() + 2);
    EXPECT_EQ(battle->CountZBDeadAtOneSkill(), 0) << "a new window counts from 0";
    // A value other than 0 tells the two outcomes apart: it survives a use inside the window and
    // is cleared by one after it.
    battle->set_CountZBDeadAtOneSkill(7);
    dg::Engine::Step();
    player()->UseFireSpAbForGrenades(Vector3(0, 0, 30));
    EXPECT_EQ(shots->countFrameCheckSkill, first + 2) << "the next frame's use extends the window";
    EXPECT_EQ(battle->CountZBDeadAtOneSkill(), 7);
    for (int i = 0; i < 4; ++i) dg::Engine::Step();
    player()->UseFireSpAbForGrenades(Vector3(0, 0, 30));
    EXPECT_EQ(battle->CountZBDeadAtOneSkill(), 0) << "a use after the window starts a new one";
    // Three uses were made, yet one handler is held: registering the completion again must not add
    // a second, or it would run several times per use.
    EXPECT_EQ(player()->spAbFire->onfinishedUserSpAb.size(), 1u) << "the grenade's completion is held once";
}

// A chain of n zombies draws n - 1 links. Four zombies at 2, 3.5, 5 and 6.5 units give a chain of
// the nearest three and two links; a lone zombie gives a chain of one and no link.
TEST_F(SkillTest, LightningChainsTheNearestAroundThePlayerAndLinksEachToTheNext) {
    struct Case {
        const char* name;
        int zombies;
        std::size_t chain, links;
    };
    const Case cases[] = {{"more zombies than links", 4, 3, 2}, {"a chain of one draws no link", 1, 1, 0}};
    for (const Case& c : cases) {
        std::vector<ZombieBase*> zombies;
        for (int i = 0; i < c.zombies; ++i) zombies.push_back(Stand(2.f + 1.5f * static_cast<float>(i)));
        // Out of reach at 30 units. In the second case the chain still has room, so this zombie
        // shows that distance, not only the chain's length, ends it.
        ZombieBase* beyond = Stand(30.f);
        // Called directly, so the chain is tested without a bullet having to hit.
        player()->spAbLight->OnFirstHit();
        const auto& chain = player()->spAbLight->zombiesAffected;
        ASSERT_EQ(chain.size(), c.chain) << c.name;
        for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].zombie.get(), zombies[i]) << c.name;
        EXPECT_EQ(dg::FindObjectsOfType<KelProject::EffectSkillOnLine>(false).size(), c.links) << c.name;
        // Both the chain and the link count look at the entire scene. Zombies or links left over
        // from the first case would join the second, which expects exactly one zombie and no
        // links.
        for (ZombieBase* z : zombies) dg::DestroyImmediate(z->gameObject());
        dg::DestroyImmediate(beyond->gameObject());
        for (auto* link : dg::FindObjectsOfType<KelProject::EffectSkillOnLine>(true))
            dg::DestroyImmediate(link->gameObject());
    }
}

// ---- tanks ----

class TankTest : public SkillTest {
protected:
    // A tank of the kind on the aim line at z, authored under the battle's environment and started by it.
    ControlDynamicObject* Tank(KelProject::eTypeDynamicObject kind, float z, std::int32_t heath) {
        auto* env = dg::GameObject::Create("Environment")->AddComponent<KelEnvironment>();
        dg::GameObject* tank = dg::GameObject::Create("Tank");
        tank->set_layer(KelProject::KelLayer::DynamicObject);
        tank->transform()->SetParent(env->transform(), false);
        tank->transform()->set_position(Vector3(0, kBodyHeightTank, z));
        tank->AddComponent<dg::BoxCollider>()->set_size(Vector3(1, 2, 1));
        auto* object = tank->AddComponent<ControlDynamicObject>();
        object->typeDynamicObject = kind;
        object->heath = heath;
        object->timeScale = 0.1f;
        // Comes last, because the environment starts the tank from its authored fields: kind, hit
        // points and time scale must be in place, and the tank must already be its child.
        env->InitAuthored();
        return object;
    }
    static constexpr float kBodyHeightTank = shot_test::kBodyHeight;
};

// One zombie stands about 2.5 units from the tank, inside the blast, the other 12 units away. Both
// are off the aim line, so the 66 points lost by the nearer one come from the blast and not from a
// bullet.
TEST_F(TankTest, AFuelTankOfThreeHitPointsExplodesOnTheThirdBulletAndBurnsTheZombiesAroundIt) {
    ControlDynamicObject* tank = Tank(KelProject::eTypeDynamicObject::FuelTank, 6.f, 3);
    ZombieBase* beside = Stand(6.5f, 1000, 2.5f);
    ZombieBase* away = Stand(6.f, 1000, -12.f);
    for (int i = 0; i < 10; ++i) dg::Engine::Step(); // it has grown in
    EXPECT_EQ(tank->currentState, ControlDynamicObject::eState::Created);
    Hold(101);
    for (int shot = 1; shot <= 3; ++shot) {
        Fire();
        dg::Engine::Step();
        dg::Engine::Step();
        EXPECT_EQ(tank->gameObject()->activeSelf(), shot < 3) << "shot " << shot << ": one hit point each";
    }
    EXPECT_EQ(tank->breaks, 1);
    EXPECT_EQ(KelEnvironment::Find()->blasts, 1);
    EXPECT_EQ(beside->totalHP - beside->curTotalHP, 66) << "the fuel tank's skill damage";
    EXPECT_EQ(away->curTotalHP, away->totalHP);
    EXPECT_EQ(player()->spAbFireEnvir->zombiesAffected.size(), 1u);
}

// No shot is fired, so the five hit points play no part and the countdown alone breaks the tank.
// It must still stand after 10 steps and be gone after 40.
TEST_F(TankTest, ATankThatRunsOutOfTimeBreaksByItselfAndANitrogenTankFreezes) {
    ControlDynamicObject* tank = Tank(KelProject::eTypeDynamicObject::LiquidNitrogen, 6.f, 5);
    tank->timeAutoDestroy = 0.5f;
    Stand(6.f, 1000, 3.f);
    for (int i = 0; i < 10; ++i) dg::Engine::Step();
    EXPECT_TRUE(tank->gameObject()->activeSelf()) << "still counting down";
    for (int i = 0; i < 30; ++i) dg::Engine::Step();
    EXPECT_FALSE(tank->gameObject()->activeSelf());
    EXPECT_TRUE(tank->autoDes);
    EXPECT_EQ(KelEnvironment::Find()->freezes, 1);
    EXPECT_EQ(player()->spAbIce->zombiesAffected.size(), 1u) << "the freeze around the tank";
}

// ---- surfaces ----

TEST_F(SkillTest, TheSixthImpactOnOneSurfaceInOneFrameIsSilent) {
    dg::GameObject* wall = dg::GameObject::Create("Wall");
    wall->set_layer(KelProject::KelLayer::Ground);
    wall->transform()->set_position(Vector3(0, shot_test::kBodyHeight, 8));
    wall->AddComponent<dg::BoxCollider>()->set_size(Vector3(4, 4, 0.5f));
    auto* surface = wall->AddComponent<ControlEffectObject>();
    dg::Engine::Step();
    Hold(101);
    // No engine step runs between these shots, so all six impacts fall in one frame and share one
    // budget of five.
    for (int i = 0; i < 6; ++i) Fire();
    // Near and far impacts are added up, so the check does not depend on which kind this distance
    // yields.
    EXPECT_EQ(surface->nearImpacts + surface->farImpacts, 5);
    EXPECT_EQ(surface->soundsPlayed, 5) << "no effect and no sound for the sixth";
    dg::Engine::Step();
    Fire();
    EXPECT_EQ(surface->nearImpacts + surface->farImpacts, 6) << "the next frame counts again";
    EXPECT_EQ(surface->soundsPlayed, 6);
}

// The point is local to a box of size 1 x 2 x 1, so its faces lie at 0.5, 1 and 0.5 from the
// centre. FaceOf names the face and GetTran turns that name into Euler angles. The angles are
// compared as raw numbers: -270 and 90 are the same turn but would not match here. A point on no
// face gives an empty name and no turn, the same angles as front and back.
TEST(ImpactFace, AnImpactTurnsOutOfTheFaceItLiesOn) {
    struct Case {
        const char* name;
        Vector3 local;
        std::string face;
        Vector3 euler;
    };
    const Case cases[] = {
        {"front (-z)", Vector3(0.2f, 0.1f, -0.5f), "-z", Vector3(0, 0, 0)},
        {"back (+z)", Vector3(0.2f, 0.1f, 0.5f), "+z", Vector3(0, 0, 0)},
        {"bottom (-y)", Vector3(0.2f, -1.f, 0.1f), "-y", Vector3(-270, 0, 0)},
        {"top (+y)", Vector3(0.2f, 1.f, 0.1f), "+y", Vector3(-90, 0, 0)},
        {"left (-x)", Vector3(-0.5f, 0.3f, 0.1f), "-x", Vector3(0, 270, 0)},
        {"right (+x)", Vector3(0.5f, 0.3f, 0.1f), "+x", Vector3(0, 90, 0)},
        {"inside, on no face", Vector3(0.1f, 0.1f, 0.1f), "", Vector3(0, 0, 0)},
        {"within a thousandth of a face", Vector3(0.4995f, 0.3f, 0.1f), "+x", Vector3(0, 90, 0)},
    };
    for (const Case& c : cases) {
        const std::string face = ControlDynamicObject::FaceOf(c.local, 1.f, 2.f, 1.f);
        EXPECT_EQ(face, c.face) << c.name;
        const Vector3 e = ControlDynamicObject::GetTran("z", face);
        EXPECT_EQ(e.x, c.euler.x) << c.name;
        EXPECT_EQ(e.y, c.euler.y) << c.name;
        EXPECT_EQ(e.z, c.euler.z) << c.name;
    }
    // Comparison must fail on values it cannot scale. NaN matches nothing, and 3e38 times 1000 is
    // beyond the float range of about 3.4e38, so it becomes infinite.
    EXPECT_FALSE(ControlDynamicObject::CompareFloat(std::numeric_limits<float>::quiet_NaN(), 0.f, 1000));
    EXPECT_FALSE(ControlDynamicObject::CompareFloat(3e38f, -3e38f, 1000)) << "an infinite product is no match";
}

} // namespace
} // namespace skill_test

namespace skill_test {
namespace {

// ---- windows ----

class WindowTest : public SkillTest {
protected:
    // A window on the aim line at z, with its own list of two break effects beside it.
    KelProject::ObjWindow* Window(const char* name, float z) {
        dg::GameObject* go = dg::GameObject::Create(name);
        go->set_layer(KelProject::KelLayer::DynamicObject);
        go->transform()->set_position(Vector3(0, shot_test::kBodyHeight, z));
        go->AddComponent<dg::BoxCollider>()->set_size(Vector3(2, 2, 0.1f));
        auto* window = go->AddComponent<KelProject::ObjWindow>();
        // The effects hang under an object of their own rather than under the window, so they stay
        // visible when the broken window is switched off.
        dg::GameObject* root = dg::GameObject::Create(std::string(name) + "Glass");
        for (int i = 0; i < 2; ++i) {
            dg::GameObject* e = dg::GameObject::Create("Shatter" + std::to_string(i));
            e->transform()->SetParent(root->transform(), false);
            // Starts hidden, so an effect found active later was switched on by a break.
            e->SetActive(false);
        }
        window->EffectRoot = dg::Ref<dg::Transform>(root->transform());
        return window;
    }
    static bool Shown(const KelProject::ObjWindow* w, int i) {
        return w->EffectRoot->GetChild(i)->gameObject()->activeSelf();
    }
};

// All windows share one static index into their separate effect lists. From 0, the first window
// shows its effect 0 and moves the index to 1; the second shows its effect 1, and the index wraps
// to 0 after the list of two.
TEST_F(WindowTest, ABulletShattersAWindowAndWindowsTakeTurnsOnTheSharedEffectIndex) {
    // A static outlives the windows and the test, so it is set here instead of relying on what ran
    // before.
    KelProject::ObjWindow::curEffectIndex = 0;
    KelProject::ObjWindow* first = Window("First", 6.f);
    KelProject::ObjWindow* second = Window("Second", 12.f);
    dg::Engine::Step();
    Hold(101);
    Fire();
    EXPECT_TRUE(first->IsBroken()) << "the bullet meets the nearer window";
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->IsBroken());
    EXPECT_TRUE(Shown(first, 0));
    // Fired with no engine step after the first break: the first window must stop blocking bullets
    // at once, not from the next frame.
    Fire();
    EXPECT_TRUE(second->IsBroken()) << "the first is gone, the next bullet reaches the second";
    EXPECT_TRUE(Shown(second, 1)) << "the second window takes the next effect of the shared index";
    EXPECT_FALSE(Shown(second, 0));
    EXPECT_EQ(KelProject::ObjWindow::curEffectIndex, 0) << "back to the first after the last";
    KelProject::ObjWindow::curEffectIndex = 7; // a longer list elsewhere left it past this one's end
    // Takes the place of the first window, now switched off. It is broken by a direct call with a
    // null argument, which must work without any hit to describe. Index 7 lies past its two
    // effects, so effect 0 is shown.
    KelProject::ObjWindow* third = Window("Third", 6.f);
    dg::Engine::Step();
    third->Broken(nullptr);
    EXPECT_TRUE(Shown(third, 0)) << "an index past the list starts it again";
}

} // namespace
} // namespace skill_test
