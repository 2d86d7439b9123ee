// The small components battle scenes carry: the interface's font choice, the fire button relay, the boss
// area's random points and the marker paths around a boss.
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BossArea.h"
#include "battle/DummyTarget.h"
#include "battle/FireBtnEvent.h"
#include "battle/GuiManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/scene/Template.h"
#include "foundation/KelUtil.h"
#include "foundation/VorFramework/SinCosTable.h"
#include "foundation/config/Lookup6Support.h"
#include "support/EngineFixture.h"

namespace scene_parts_test {

// Answers the fire button's relay the way a scene's receiver would.
struct FireListener : dg::Component {
    // Kept in order of arrival, so a test can compare the sequence of presses and releases as well
    // as their number.
    std::vector<bool> presses;
    void OnFireBtnPressEvent(bool pressed) { presses.push_back(pressed); }
    static void Describe(dg::Fields& f) { f.Message("OnFireBtnPressEvent", &FireListener::OnFireBtnPressEvent); }
};
DG_REGISTER_COMPONENT(FireListener);

namespace {

using KelProject::BossArea;
using KelProject::Country_Use_Lang;
using KelProject::DummyTarget;
using KelProject::DummyTargetManager;
using KelProject::FireBtnEvent;
using KelProject::GuiManager;

class ScenePartsTest : public testing_support::EngineTest {
protected:
    static dg::GameObject* At(const std::string& name, dg::Vector3 p) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->transform()->set_position(p);
        return g;
    }
    DummyTarget* Marker(const std::string& name, dg::Vector3 p) { return At(name, p)->AddComponent<DummyTarget>(); }

    // The seed matters: the boss area test replays the generator from the same 99 to predict the
    // points. The language tests also set their language and the missing profile through this
    // object.
    lookup6::GameState state{99};
};

// The two checks before the manager is created have to come first, because they describe the state
// without one. The non-Latin font is filled in although no language here expects it, so a wrong
// choice of it shows up by name.
TEST_F(ScenePartsTest, TheFontFollowsTheLanguage) {
    EXPECT_EQ(KelProject::KelUtil::GetCurFontByLang(), nullptr) << "no interface scene, no font";
    EXPECT_EQ(dg::FindObjectOfType<GuiManager>(), nullptr) << "asking makes no empty manager";

    auto* gui = dg::GameObject::Create("GuiManager")->AddComponent<GuiManager>();
    gui->trueTypFont = std::make_shared<dg::Font>("Main", std::vector<std::string>{}, 16);
    gui->trueTypFontNonLatinh = std::make_shared<dg::Font>("NonLatin", std::vector<std::string>{}, 16);
    gui->trueTypFontThai = std::make_shared<dg::Font>("Thai", std::vector<std::string>{}, 16);
    for (std::int32_t lang = 0; lang <= static_cast<std::int32_t>(Country_Use_Lang::ID); ++lang) {
        state.SetLanguage(static_cast<Country_Use_Lang>(lang));
        auto font = KelProject::KelUtil::GetCurFontByLang();
        ASSERT_NE(font, nullptr) << lang;
        EXPECT_EQ(font->name, lang == static_cast<std::int32_t>(Country_Use_Lang::TH) ? "Thai" : "Main") << lang;
    }
    state.SetPresent(false);
    EXPECT_EQ(KelProject::KelUtil::GetCurFontByLang()->name, "Main") << "no profile reads as no language";
}

TEST_F(ScenePartsTest, TheFireButtonRelaysPressAndReleaseToItsTarget) {
    auto* button = dg::GameObject::Create("Fire")->AddComponent<FireBtnEvent>();
    button->OnPress(true); // no target: nothing to tell, nothing fails

    dg::GameObject* target = dg::GameObject::Create("Gun");
    auto* first = target->AddComponent<FireListener>();
    // Two listeners of the same type on one object tell a relay to every component from a relay
    // that stops at the first match.
    auto* second = target->AddComponent<FireListener>();
    button->target = target;
    // The kit reaches the button by message, as it reaches every button.
    button->gameObject()->SendMessage("OnPress", true);
    button->OnPress(false);
    // Exactly two entries: the press made before a target was set must not turn up late.
    EXPECT_EQ(first->presses, (std::vector<bool>{true, false}));
    EXPECT_EQ(second->presses, (std::vector<bool>{true, false})) << "every component of the target";

    dg::DestroyImmediate(target);
    button->OnPress(true); // a target gone with its scene object is no target
    EXPECT_FALSE(button->target);
}

// The circle is centred on (4, -2) in x and z with radius 3, and the point stays at the area's own
// height of 1.5. The expected points are worked out beside the component from a second generator
// with the same seed.
TEST_F(ScenePartsTest, TheBossAreaPicksPointsOnItsCircle) {
    auto* area = At("Area", {4.f, 1.5f, -2.f})->AddComponent<BossArea>();
    area->radius = 3.f;
    area->target = At("Point", {})->transform();

    // Both generators must stay in step, one draw for each getTarget call. If the area drew a
    // second number for a point, the predictions would miss from then on.
    dg::SystemRandom expected(99); // the game-state generator's sequence
    dg::Vector3 previous{};
    for (int i = 0; i < 4; ++i) {
        dg::Transform* t = area->getTarget();
        // The area moves the one transform it was given and hands that back, so a caller holding
        // an earlier result sees it move too.
        ASSERT_EQ(t, area->target.get());
        // The draw is scaled to degrees: 0.25 would give 90, which puts the point near (4, 1.5,
        // 1). The sine and cosine come from the game's own table, because values from the standard
        // library could differ in the last digits and fail the float comparison.
        const float a = 360.f * static_cast<float>(expected.NextDouble());
        dg::Vector3 p = t->position();
        EXPECT_FLOAT_EQ(p.x, 4.f + 3.f * VorFramework::SinCosTable::Cos(a)) << i;
        EXPECT_FLOAT_EQ(p.z, -2.f + 3.f * VorFramework::SinCosTable::Sin(a)) << i;
        EXPECT_FLOAT_EQ(p.y, 1.5f) << "the area's height";
        // Independent of the table lookups above: whatever the angle, the point must lie 3 from
        // the centre. The tolerance leaves room for rounding.
        EXPECT_NEAR(std::hypot(p.x - 4.f, p.z + 2.f), 3.f, 1e-4f) << i;
        EXPECT_FALSE(p == previous) << i;
        previous = p;
    }

    area->target = nullptr;
    EXPECT_EQ(area->getTarget(), nullptr);
    EXPECT_TRUE(log.Contains("has no target")) << "a missing target is an authoring fault";

    // An area asked before it woke up still measures from itself.
    dg::GameObject* sleeping = At("Sleeping", {10.f, 0.f, 0.f});
    // Switched off before the component is added, so that adding it does not wake it and the area
    // has to find its position without that step.
    sleeping->SetActive(false);
    auto* late = sleeping->AddComponent<BossArea>();
    late->target = At("Point2", {})->transform();
    // The radius is left unset and counts as 0, so the angle drawn makes no difference and the
    // point falls on the area itself.
    EXPECT_NEAR(dg::Vector3::Distance(late->getTarget()->position(), {10.f, 0.f, 0.f}), 0.f, 1e-5f) << "radius 0";
}

TEST_F(ScenePartsTest, MarkerPathsAlternateAndAnswerOnlyStrictlyNearerMarkers) {
    auto* manager = dg::GameObject::Create("Dummies")->AddComponent<DummyTargetManager>();
    dg::Transform* player = At("Player", {})->transform();
    dg::Transform* current = At("Zombie", {10.f, 0.f, 0.f})->transform(); // 100 squared from the player

    // At a squared distance of 1 this marker would be answered if it were alive, so its absence
    // from the result can only come from its destruction.
    DummyTarget* gone = Marker("Gone", {1.f, 0.f, 0.f});
    // Squared distances from the player at the origin: P1a 25, P1b 144, P1c 2. With the asker at
    // 100, P1b is the one left out.
    manager->listDummyPath1 = {Marker("P1a", {0.f, 0.f, -5.f}), Marker("P1b", {12.f, 0.f, 0.f}),
                               Marker("P1c", {1.f, 0.f, 1.f})};
    // Squared distances here are P2a 100, P2b 36 + 64 = 100 and P2c 9, so two markers sit exactly
    // on the limit.
    manager->listDummyPath2 = {Marker("P2a", {0.f, 0.f, 10.f}), Marker("P2b", {6.f, 0.f, 8.f}), gone,
                               Marker("P2c", {3.f, 0.f, 0.f})};
    // Destroyed after the list was filled, so the list still has an entry for it and the search
    // must step over a dead reference.
    dg::DestroyImmediate(gone->gameObject());

    // Each call to this helper asks the manager once and so advances its path; an extra call would
    // shift the expectations that follow. The names come in list order, not by distance: P1a at 25
    // stands before P1c at 2.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& m : manager->getListTarget(*current, *player)) out.push_back(m->gameObject()->name());
        return out;
    };
    struct Call {
        std::vector<std::string> answered;
        std::int32_t pathAfter;
    } calls[] = {
        // P2a and P2b are exactly as far as the asker (100): not nearer. The destroyed marker is skipped.
        {{"P2c"}, 2},
        {{"P1a", "P1c"}, 1},
        {{"P2c"}, 2},
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(names(), calls[i].answered) << "call " << i + 1;
        // The path is switched before the answer is made: currPath starts at 1, so the first call
        // moves to 2 and answers from the second list. It is read after names() for that reason.
        EXPECT_EQ(manager->currPath, calls[i].pathAfter) << "call " << i + 1;
    }
    // Entry 1 is P1b, 12 units away: 12 * 12 = 144. Callers must compare this value with other
    // squared distances.
    EXPECT_FLOAT_EQ(manager->listDummyPath1[1]->GetValueDistanceToPlayer(*player), 144.f) << "squared";
}

TEST_F(ScenePartsTest, ScenesAuthorEveryField) {
    // References are paths starting at the template's root name. One with a "component" entry
    // yields that component, and one without it yields the game object, as the fire button's
    // target needs.
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Boss", "children": [
        {"name": "Target"},
        {"name": "Marker", "components": [{"type": "DummyTarget", "radius": 2.5}]},
        {"name": "Area", "components": [{"type": "BossArea", "radius": 6, "target": {"ref": "Boss/Target",
            "component": "Transform"}}]},
        {"name": "Manager", "components": [{"type": "DummyTargetManager",
            "listDummyPath1": [{"ref": "Boss/Marker", "component": "DummyTarget"}], "listDummyPath2": [],
            "bossArea": {"ref": "Boss/Area", "component": "BossArea"}}]},
        {"name": "Fire", "components": [{"type": "FireBtnEvent", "target": {"ref": "Boss/Target"}}]},
        {"name": "Gui", "components": [{"type": "GuiManager", "trueTypFont": "Default",
            "trueTypFontNonLatinh": "Default", "trueTypFontThai": "Default"}]}]})"),
                                           "Test/Boss");
    dg::GameObject* boss = dg::Instantiate(*t);
    ASSERT_NE(boss, nullptr);
    // The message reads errors()[0], which is evaluated only when the assertion fails, so an empty
    // list is not indexed.
    ASSERT_TRUE(t->errors().empty()) << t->errors()[0];
    dg::Transform* target = boss->transform()->Find("Target");
    auto* area = boss->transform()->Find("Area")->gameObject()->GetComponent<BossArea>();
    EXPECT_FLOAT_EQ(area->radius, 6.f);
    EXPECT_EQ(area->target.get(), target);
    EXPECT_EQ(area->_tf.get(), area->transform()) << "cached at creation";
    auto* manager = boss->transform()->Find("Manager")->gameObject()->GetComponent<DummyTargetManager>();
    ASSERT_EQ(manager->listDummyPath1.size(), 1u);
    EXPECT_FLOAT_EQ(manager->listDummyPath1[0]->radius, 2.5f);
    EXPECT_EQ(manager->bossArea.get(), area);
    // Not authored in the JSON above, so this is the default, and it is why a new manager's first
    // answer comes from the second path.
    EXPECT_EQ(manager->currPath, 1);
    EXPECT_EQ(boss->transform()->Find("Fire")->gameObject()->GetComponent<FireBtnEvent>()->target.get(),
              target->gameObject());
    EXPECT_NE(boss->transform()->Find("Gui")->gameObject()->GetComponent<GuiManager>()->trueTypFontThai, nullptr);
}

} // namespace
} // namespace scene_parts_test
