// The developer testers: what each does in a development build, and that none survives in any other.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/Build.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/dev/ColorTarget.h"
#include "foundation/dev/CopyTransform.h"
#include "foundation/dev/Explorer.h"
#include "foundation/dev/RandomizeColor.h"
#include "foundation/dev/TestGun.h"
#include "foundation/dev/TestTimeScale.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;

// Puts each developer component on a game object, steps the engine by whole frames and checks what
// changed. FakeImage takes the colours that RandomizeColor sends and counts them, and MyRotation
// is the component that TestGun switches on and off. The fixture turns the development setting on
// before each test, because these components do not stay on an object without it. The last test
// turns the setting off again and checks that adding them leaves nothing behind.
struct FakeImage : dg::Component, ColorTarget {
    dg::Color c = dg::Color::white();
    int paints = 0;
    dg::Color color() const override { return c; }
    void set_color(dg::Color v) override {
        c = v;
        ++paints;
    }
};

struct MyRotation : dg::Component {};

class DevComponentsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This has to be in force before a test adds a component, since the check happens as the
        // component is added.
        dg::Build::SetDevelopmentForTests(true);
    }
    void TearDown() override {
        // An empty value removes the override, so later tests get the build's own setting back.
        dg::Build::SetDevelopmentForTests(std::nullopt);
        EngineTest::TearDown();
    }
};

TEST_F(DevComponentsTest, RandomizeColorRepaintsTenTimesASecond) {
    // A fixed seed makes the colours the same on every run.
    dg::Random::InitState(7);
    auto* go = dg::GameObject::Create("image");
    auto* image = go->AddComponent<FakeImage>();
    auto* tester = go->AddComponent<RandomizeColor>();
    dg::Engine::Step(4); // 0.08 s
    EXPECT_EQ(image->paints, 0);
    dg::Engine::Step(2); // past 0.1 s
    ASSERT_EQ(image->paints, 1);
    // The count restarts from zero at a repaint, and the time past 0.1 s is not carried over.
    EXPECT_FLOAT_EQ(tester->count, 0.f);
    for (float v : {image->c.r, image->c.g, image->c.b}) {
        EXPECT_GE(v, 0.1f);
        EXPECT_LE(v, 0.9f);
    }
    EXPECT_EQ(image->c.a, 1.f);
    dg::Engine::Step(60); // 1.2 s more: a repaint every fifth or sixth frame
    // Sixty frames hold ten repaints at one every sixth frame and twelve at one every fifth. With
    // the first repaint that makes 11 to 13.
    EXPECT_GE(image->paints, 11);
    EXPECT_LE(image->paints, 13);

    auto* bare = dg::GameObject::Create("bare")->AddComponent<RandomizeColor>();
    dg::Engine::Step(10);
    EXPECT_FLOAT_EQ(bare->count, 0.f) << "without an image it does nothing";
}

TEST_F(DevComponentsTest, TestTimeScaleAppliesItsFlagsOnce) {
    auto* t = dg::GameObject::Create("slowmo")->AddComponent<TestTimeScale>();
    // No flag was set by the test, so a new component slows time on its first frame. It then
    // clears scaleNow, which makes the change happen once.
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(dg::Time::timeScale(), 0.1f);
    EXPECT_FALSE(t->scaleNow);
    t->reset = true;
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(dg::Time::timeScale(), 1.f);
    EXPECT_FALSE(t->reset);
    // isScale gates the other flags: scaleNow is raised again, yet the scale stays at 1 and does
    // not drop to 0.1.
    t->isScale = false;
    t->scaleNow = true;
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(dg::Time::timeScale(), 1.f) << "switched off: the flags wait";
}

TEST_F(DevComponentsTest, CopyTransformWritesNineTabEndedCells) {
    auto* go = dg::GameObject::Create("spot");
    go->transform()->set_localPosition({1, 2.5f, -3});
    go->transform()->set_localScale({1, 1, 2});
    auto* copy = go->AddComponent<CopyTransform>();
    dg::Engine::Step();
    // The cells are position, rotation and scale, three each. Each cell ends with a tab, the last
    // one too, so the string can be followed directly by more cells.
    EXPECT_EQ(copy->ThongSoTransform, "1\t2.5\t-3\t0\t0\t0\t1\t1\t2\t");
}

TEST_F(DevComponentsTest, TestGunTogglesTheRotationAndKeepsItsSliders) {
    auto* go = dg::GameObject::Create("gun");
    auto* rotation = go->AddComponent<MyRotation>();
    auto* tester = go->AddComponent<TestGun>();
    tester->ToggleRotation();
    EXPECT_FALSE(rotation->enabled());
    tester->ToggleRotation();
    EXPECT_TRUE(rotation->enabled());
    tester->SetMainColor(0.25f);
    // One slider value fills red, green and blue alike, and alpha stays at 1.
    EXPECT_TRUE(tester->mainColor() == dg::Color(0.25f, 0.25f, 0.25f, 1.f));
    tester->yPosition = 300.f;
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(tester->yPosition, 20.f) << "each GUI pass lays out from the top";
}

TEST_F(DevComponentsTest, NoneSurvivesOutsideDevelopmentBuilds) {
    dg::Build::SetDevelopmentForTests(false);
    // A component type cannot be stored in a table, so each case carries two functions with the
    // type fixed inside them.
    struct Case { const char* name; std::function<void(dg::GameObject*)> add; std::function<bool(dg::GameObject*)> has; };
    const Case cases[] = {
        {"RandomizeColor", [](dg::GameObject* g) { g->AddComponent<RandomizeColor>(); },
         [](dg::GameObject* g) { return g->GetComponent<RandomizeColor>() != nullptr; }},
        {"TestGun", [](dg::GameObject* g) { g->AddComponent<TestGun>(); },
         [](dg::GameObject* g) { return g->GetComponent<TestGun>() != nullptr; }},
        {"CopyTransform", [](dg::GameObject* g) { g->AddComponent<CopyTransform>(); },
         [](dg::GameObject* g) { return g->GetComponent<CopyTransform>() != nullptr; }},
        {"TestTimeScale", [](dg::GameObject* g) { g->AddComponent<TestTimeScale>(); },
         [](dg::GameObject* g) { return g->GetComponent<TestTimeScale>() != nullptr; }},
        {"Explorer", [](dg::GameObject* g) { g->AddComponent<Explorer>(); },
         [](dg::GameObject* g) { return g->GetComponent<Explorer>() != nullptr; }},
    };
    for (const Case& c : cases) {
        auto* go = dg::GameObject::Create(c.name);
        c.add(go);
        // No frame is stepped between adding and asking, so the component must already be gone
        // when AddComponent returns.
        EXPECT_FALSE(c.has(go)) << c.name;
    }
    // In a development build the first of these frames would have set the scale to 0.1.
    dg::Engine::Step(3);
    EXPECT_FLOAT_EQ(dg::Time::timeScale(), 1.f) << "the removed time-scale tester changed nothing";
}

} // namespace
