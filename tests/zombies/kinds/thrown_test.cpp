// Thrown objects through the real throwers and the real shot: the venom spitter's ball arcs to the player and
// hurts on arrival; the scientist's flask can be shot down on the way and then hurts nobody; the scientist keeps
// throwing after its two flasks are spent; the flight's phases and the poison scatter; the throw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/shots/ShotFixture.h"
#include "battle_view/EffectPoolManager.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Template.h"
#include "zombies/kinds/OBThrowByZombie.h"
#include "zombies/kinds/ZombieThrowers.h"
#include "zombies/routes/ButcherPositionManager.h"

namespace {

using namespace shot_test;
using KelProject::AppearanceType;
using KelProject::OBThrowByZombie;
using KelProject::ObjectThrowType;
using KelProject::ZombieScientist;
using KelProject::ZombieThrowingWalker;

class ThrownTest : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        UseTemplate(ZombieModel::Scientist);
        UseTemplate(ZombieModel::Venom);
        dg::GameObject::Create("EffectPoolManager")->AddComponent<KelProject::EffectPoolManager>();
        system->isGameStarted = true;
        Hold(101);
    }
    void TearDown() override {
        OBThrowByZombie::ClearTweener();
        ShotTest::TearDown();
    }

    ZombieThrowingWalker* Thrower(ZombieModel model, float z, std::int32_t attackMs) {
        ZombieBase* spawned = Spawn(model, Record(model, 100, 25), Gameplay::ZOMBIE_HIDDEN_PLACE);
        auto* t = dynamic_cast<ZombieThrowingWalker*>(spawned);
        EXPECT_NE(t, nullptr) << "the template plays a throwing class";
        if (!t) return nullptr;
        t->originalSpeed = 1.f;
        t->StartAction(AppearanceType::Normal, Vector3(0, 0, z), 180.f);
        dg::Engine::Step(8);
        t->attackSpeed = attackMs;
        return t;
    }

    static OBThrowByZombie* Flying() {
        for (const auto& r : OBThrowByZombie::ThrowList())
            if (r && r->IsFlying()) return r.get();
        return nullptr;
    }

    // A thrown object made from its template, as a thrower makes one, with no thrower.
    static OBThrowByZombie* Loose(const char* path) {
        auto t = dg::Template::Load(path);
        dg::GameObject* o = t ? dg::Instantiate(*t, Vector3(), dg::Quaternion::identity()) : nullptr;
        return o ? o->GetComponent<OBThrowByZombie>() : nullptr;
    }

    std::int32_t PlayerHP() const { return system->player->curHP; }
};

TEST_F(ThrownTest, AVenomBallArcsToThePlayerAndHurtsOnArrival) {
    ZombieThrowingWalker* venom = Thrower(ZombieModel::Venom, 3.5f, 100000);
    ASSERT_NE(venom, nullptr);
    OBThrowByZombie* ball = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (ball = Flying()) != nullptr; }, 400)) << "it spits within its range";
    const std::int32_t before = PlayerHP();
    const Vector3 from = ball->transform()->position();
    const Vector3 to = target->transform()->position() + Vector3(0, 1, 0);
    EXPECT_LT(Vector3::Distance(from, dynamic_cast<KelProject::ZombieVenom*>(venom)->mouth->position()), 0.01f)
        << "from its mouth";
    // Along the way the visible ball rides above the straight line, and lands as the travel ends.
    float lift = 0.f;
    int frames = 0;
    while (ball->IsFlying() && frames < 300) {
        const Vector3 root = ball->transform()->position();
        lift = std::max(lift, ball->obThrow->transform()->position().y - root.y);
        EXPECT_EQ(PlayerHP(), before) << "nothing lands before the ball";
        dg::Engine::Step();
        ++frames;
    }
    EXPECT_TRUE(ball->reach);
    EXPECT_GT(lift, 0.1f) << "an arc, not a straight line";
    const float flight = Vector3::Distance(from, to) / ball->speed;
    EXPECT_NEAR(frames * dg::Engine::FrameTime(), flight, 0.06f);
    EXPECT_LT(PlayerHP(), before) << "the ball hurts the player on arrival";
    EXPECT_FALSE(ball->goEff) << "one that reaches the player shows no destruction effect";
    EXPECT_FALSE(ball->gameObject()->activeSelf()) << "back in the effect pool";
}

TEST_F(ThrownTest, AFlaskShotDownBeforeItLandsHurtsNobody) {
    ZombieThrowingWalker* scientist = Thrower(ZombieModel::Scientist, 8.f, 100000);
    ASSERT_NE(scientist, nullptr);
    OBThrowByZombie* flask = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        flask = Flying();
        return flask && flask->transform()->position().z < 6.f;
    }, 600)) << "it lobs a flask from out of reach of its hands";
    const std::int32_t before = PlayerHP();
    const Vector3 eye = camera->transform()->position();
    camera->transform()->set_rotation(dg::Quaternion::LookRotation(flask->obThrow->transform()->position() - eye));
    Fire();
    EXPECT_FALSE(flask->IsFlying()) << "one rifle bullet brings it down";
    EXPECT_FALSE(flask->reach);
    EXPECT_FALSE(flask->gameObject()->activeSelf());
    EXPECT_TRUE(flask->goEff) << "a flask shot down shows its destruction effect";
    Run(3.f);
    EXPECT_EQ(PlayerHP(), before) << "no flask lands";
}

TEST_F(ThrownTest, TheThrownObjectsAreCountedFromTheirMakingToTheirDestruction) {
    // A shot's world hit searches for a thrown object only while one exists: the count must never fall below the
    // live ones (a dead one may count until its memory goes).
    const std::int64_t start = OBThrowByZombie::Existing();
    OBThrowByZombie* first = Loose("Prefab/ObjectThrow/Z_Scientist_Poison");
    OBThrowByZombie* second = Loose("Prefab/ObjectThrow/Z_Scientist_Poison");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    struct Step {
        const char* name;
        void (*act)(OBThrowByZombie& first, OBThrowByZombie& second);
        std::int64_t more; // than at the start
    };
    const Step steps[] = {
        {"two made", [](OBThrowByZombie&, OBThrowByZombie&) {}, 2},
        {"one put away, as a pool keeps it",
         [](OBThrowByZombie& f, OBThrowByZombie&) { f.gameObject()->SetActive(false); }, 2},
        {"one destroyed at once: dead, its memory kept to the frame's end",
         [](OBThrowByZombie& f, OBThrowByZombie&) { dg::DestroyImmediate(f.gameObject()); }, 2},
        {"the other destroyed at the frame's end",
         [](OBThrowByZombie&, OBThrowByZombie& s) { dg::Destroy(s.gameObject()); }, 2},
        {"the frame ended: both gone", [](OBThrowByZombie&, OBThrowByZombie&) { dg::Engine::Step(); }, 0},
    };
    for (const Step& step : steps) {
        step.act(*first, *second);
        EXPECT_EQ(OBThrowByZombie::Existing() - start, step.more) << step.name;
    }
}

TEST_F(ThrownTest, AHeldFlaskCannotBeShotAndTheScientistKeepsThrowingAfterItsTwoFlasks) {
    auto* scientist = dynamic_cast<ZombieScientist*>(Thrower(ZombieModel::Scientist, 8.f, 200));
    ASSERT_NE(scientist, nullptr);
    ASSERT_TRUE(StepUntil([&] { return scientist->hasPoison; }, 400)) << "a flask in the hand";
    OBThrowByZombie* held = scientist->Flask(scientist->indexPoison);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->IsShootable());
    held->Behit(held->transform()->position(), 1000, false);
    EXPECT_TRUE(held->gameObject()->activeSelf()) << "a hit on a held flask destroys nothing";
    // Each flask that lands is put away and made again: the third and fourth throws fly as the first did.
    int landed = 0;
    std::int32_t hp = PlayerHP();
    ASSERT_TRUE(StepUntil([&] {
        if (PlayerHP() < hp) ++landed;
        hp = PlayerHP();
        return landed >= 4;
    }, 3000)) << landed << " flasks landed";
    ASSERT_EQ(scientist->goPoisons.size(), 2u);
    for (const auto& f : scientist->goPoisons) EXPECT_TRUE(f) << "its flasks are the same two objects";
}

TEST_F(ThrownTest, TheFlightPhasesFollowTheShapeOfTheThrow) {
    struct Case {
        const char* path;
        ObjectThrowType type;
        float up, still, down;
    };
    // 20 units at speed 10: two seconds of flight.
    const Case cases[] = {
        {"Prefab/ObjectThrow/Zombie@Z_Boss_0001_Attack_ThowStone_0001", ObjectThrowType::Stone, 0.5f, 0.5f, 1.0f},
        {"Prefab/ObjectThrow/Z_Scientist_Poison", ObjectThrowType::Poison, 0.4f, 0.f, 1.6f},
    };
    for (const Case& c : cases) {
        OBThrowByZombie* o = Loose(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        ASSERT_EQ(o->type, c.type) << c.path;
        o->speed = 10.f;
        o->Create(nullptr, 1);
        o->ZombieThrow(Vector3(0, 1, 25), Vector3(0, 1, 5));
        EXPECT_FLOAT_EQ(o->timeThrow, 2.f) << c.path;
        EXPECT_NEAR(o->timeUp, c.up, 1e-5f) << c.path;
        EXPECT_NEAR(o->timeStill, c.still, 1e-5f) << c.path;
        EXPECT_NEAR(o->timeDown, c.down, 1e-5f) << c.path;
        Run(1.9f);
        EXPECT_TRUE(o->IsFlying()) << c.path;
        Run(0.2f);
        EXPECT_TRUE(o->reach) << c.path << " arrives after two seconds";
    }
}

TEST_F(ThrownTest, PoisonScattersOverTheButcherArenaFrameAndFliesStraightWithoutOne) {
    // No arena, then an arena whose target frame is missing: the flask lands on its aim point.
    auto* arena = dg::GameObject::Create("Arena")->AddComponent<KelProject::ButcherPositionManager>();
    for (bool withArena : {false, true}) {
        arena->gameObject()->SetActive(withArena);
        OBThrowByZombie* o = Loose("Prefab/ObjectThrow/Z_Scientist_Poison");
        o->Create(nullptr, 1);
        o->ZombieThrow(Vector3(0, 1.5f, 6), Vector3(0, 1, 0));
        Run(3.f);
        EXPECT_TRUE(o->reach);
        EXPECT_LT(Vector3::Distance(o->transform()->position(), Vector3(0, 1, 0)), 1e-3f) << withArena;
    }
    // With the frame, the aim moves by whole half-units along its forward (0..2) and right (-2..2).
    auto* frame = dg::GameObject::Create("Target");
    arena->Target = dg::Ref<dg::Transform>(frame->transform());
    for (int i = 0; i < 12; ++i) {
        OBThrowByZombie* o = Loose("Prefab/ObjectThrow/Z_Scientist_Poison");
        o->Create(nullptr, 1);
        o->ZombieThrow(Vector3(0, 1.5f, 6), Vector3(0, 1, 0));
        Run(3.f);
        const Vector3 p = o->transform()->position();
        const float fwd = p.z / 0.5f, right = p.x / 0.5f;
        EXPECT_NEAR(fwd, std::round(fwd), 1e-3f);
        EXPECT_NEAR(right, std::round(right), 1e-3f);
        EXPECT_GE(fwd, -0.001f);
        EXPECT_LE(fwd, 2.001f);
        EXPECT_LE(std::fabs(right), 2.001f);
    }
}

TEST_F(ThrownTest, TheThrowListHoldsEachObjectOnceAndTheBattlesEndClearsIt) {
    OBThrowByZombie* stone = Loose("Prefab/ObjectThrow/Zombie@Z_Boss_0001_Attack_ThowStone_0001");
    OBThrowByZombie* flask = Loose("Prefab/ObjectThrow/Z_Scientist_Poison");
    stone->Create(nullptr, 5);
    stone->Create(nullptr, 5); // armed again while held, as the stone boss does when hit
    flask->Create(nullptr, 5);
    flask->ZombieThrow(Vector3(0, 1.5f, 6), Vector3(0, 1, 0));
    EXPECT_EQ(OBThrowByZombie::ThrowList().size(), 2u);
    OBThrowByZombie::ClearTweener();
    EXPECT_TRUE(OBThrowByZombie::ThrowList().empty());
    EXPECT_FALSE(stone->gameObject()->activeSelf());
    EXPECT_FALSE(flask->gameObject()->activeSelf());
    const std::int32_t before = PlayerHP();
    Run(2.f);
    EXPECT_EQ(PlayerHP(), before) << "a flight cleared at the battle's end never lands";
    // An object destroyed with its scene leaves the list by itself.
    OBThrowByZombie* lost = Loose("Prefab/ObjectThrow/Z_Scientist_Poison");
    lost->Create(nullptr, 5);
    dg::DestroyImmediate(lost->gameObject());
    EXPECT_TRUE(OBThrowByZombie::ThrowList().empty());
}

} // namespace
