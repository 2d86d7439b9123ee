// The map's small companions: the drifting cloud layer, the naming aid of the city table, and the developer win
// button of the map menu.
#include "campaign/ApplyNameToMap.h"
#include "campaign/Enviroment_Cloud.h"
#include "campaign/MapMenuFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"

namespace map_menu_test {
namespace {

class CloudTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("Prefab/UI/BigMap/Cloud.json", R"({"name": "Cloud", "components": [{"type": "UISprite"}]})");
        dg::Resources::SetAssetRoot(assets.path());
        auto* obj = dg::GameObject::Create("Clouds");
        // Inactive until all the marks are assigned, so the component does not start with empty
        // references.
        obj->SetActive(false);
        clouds = obj->AddComponent<KelProject::Enviroment_Cloud>();
        clouds->Top = Mark("Top", {0.f, 300.f, 0.f});
        clouds->Bottom = Mark("Bottom", {0.f, -300.f, 0.f});
        clouds->Left = Mark("Left", {-400.f, 0.f, 0.f});
        clouds->Right = Mark("Right", {400.f, 0.f, 0.f});
        clouds->Container = Mark("Container", {});
        clouds->ViewCamera = Mark("Camera", {1.f, 2.f, 3.f});
        obj->SetActive(true);
    }
    void TearDown() override {
        // This switch is static and would leave the clouds turned on for the next test.
        KelProject::KelSystem::useMapEffect_Cloud = false;
        dg::Template::ClearCache();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    // The object has no parent, so its local position is also its position in the world.
    dg::Transform* Mark(const std::string& name, dg::Vector3 at) {
        auto* t = dg::GameObject::Create(name)->transform();
        t->set_localPosition(at);
        return t;
    }
    testing_support::TempDir assets;
    KelProject::Enviroment_Cloud* clouds = nullptr;
};

TEST_F(CloudTest, CloudsDriftAcrossTheBandOneAfterAnotherOnlyWhenTurnedOn) {
    dg::Engine::Step();
    EXPECT_EQ(clouds->Container->childCount(), 0) << "off by default";

    KelProject::KelSystem::useMapEffect_Cloud = true;
    dg::Engine::Step();
    ASSERT_EQ(clouds->Container->childCount(), 3);
    // The delays follow the child order: the last child starts at once, the one before it after 10
    // s and the first after 20 s.
    const float delays[] = {20.f, 10.f, 0.f};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        dg::GameObject* cloud = clouds->Container->GetChild(k)->gameObject();
        auto* tween = cloud->GetComponent<dg::TweenPosition>();
        ASSERT_NE(tween, nullptr);
        EXPECT_FLOAT_EQ(tween->delay, delays[k]);
        // The start lies 250 to the left of the Left mark at -400, and the end 750 to the right of
        // the Right mark at 400, so a cloud begins and ends its drift outside the band.
        EXPECT_FLOAT_EQ(tween->from.x, -650.f);
        EXPECT_FLOAT_EQ(tween->to.x, 1150.f);
        // Equal heights make the drift horizontal. Height, duration, scale and picture vary from
        // cloud to cloud, so the checks below give ranges.
        EXPECT_EQ(tween->from.y, tween->to.y);
        // Between Top - 100 and Bottom + 100.
        EXPECT_GE(tween->from.y, -200.f);
        EXPECT_LE(tween->from.y, 200.f);
        EXPECT_GE(tween->duration, 50.f);
        EXPECT_LE(tween->duration, 69.f);
        const float scale = cloud->transform()->localScale().x;
        EXPECT_GE(scale, 1.f);
        EXPECT_LE(scale, 2.f);
        const std::string sprite = cloud->GetComponent<dg::UISprite>()->spriteName;
        // The text comparison alone would also let through longer names such as Cloud_10. With the
        // length of 7 only one character can follow the underscore, which leaves Cloud_1 to
        // Cloud_6.
        EXPECT_TRUE(sprite >= "Cloud_1" && sprite <= "Cloud_6" && sprite.size() == 7) << sprite;
    }
    EXPECT_EQ(clouds->transform()->localPosition(), dg::Vector3::zero());
    // The camera moves from x = 1 to x = 2, and the layer goes to -1. The shift is measured from
    // where the camera stood at first, not from the origin.
    clouds->ViewCamera->set_localPosition({2.f, 2.f, 3.f});
    dg::Engine::Step();
    EXPECT_EQ(clouds->transform()->localPosition(), dg::Vector3(-1.f, 0.f, 0.f)) << "the layer moves against the camera";

    // A cloud at the end of its drift goes, and the next frame makes its successor, at once.
    clouds->Container->GetChild(2)->GetComponent<dg::TweenPosition>()->Sample(1.f, true);
    dg::Destroy(clouds->Container->GetChild(2)->gameObject());
    dg::Engine::Step(2);
    ASSERT_EQ(clouds->Container->childCount(), 3);
    // The successor takes the last place, and its delay is 0 instead of 20 or 10, so the gap left
    // by the old cloud is filled without a wait.
    EXPECT_FLOAT_EQ(clouds->Container->GetChild(2)->GetComponent<dg::TweenPosition>()->delay, 0.f);
}

class ApplyNameToMapTest : public testing_support::EngineTest {};

TEST_F(ApplyNameToMapTest, EachModelTakesTheNameOfTheNearestLocation) {
    // The two locations stand at x = 0 and x = 10. At 5 both are 5 away, and the first one found
    // keeps the name, so the order of the children decides a tie.
    struct Case {
        const char* name;
        float modelX;
        const char* expected;
    } cases[] = {{"nearer the first", 1.f, "Hospital_1"}, {"nearer the second", 9.f, "Prison_1"},
                 {"half-way: the earlier location", 5.f, "Hospital_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own parents. Objects of earlier cases remain in the scene but hang
        // under other parents than the two given to the tool.
        auto* models = dg::GameObject::Create("Models");
        auto* model = dg::GameObject::Create("Model");
        model->transform()->SetParent(models->transform(), false);
        model->transform()->set_position({c.modelX, 0.f, 0.f});
        auto* places = dg::GameObject::Create("Locations");
        for (auto [name, x] : {std::pair{"Hospital_1", 0.f}, std::pair{"Prison_1", 10.f}}) {
            auto* l = dg::GameObject::Create(name);
            l->transform()->SetParent(places->transform(), false);
            l->transform()->set_position({x, 0.f, 0.f});
        }
        auto* tool = dg::GameObject::Create("Tool")->AddComponent<KelProject::ApplyNameToMap>();
        tool->from = models->transform();
        tool->to = places->transform();
        // The flag works as a trigger: the next frame does the renaming and switches it off again.
        tool->apply = true;
        dg::Engine::Step();
        EXPECT_EQ(model->name(), c.expected);
        EXPECT_FALSE(tool->apply) << "one pass";
    }
}

// The developer win button moves the selected location one result step on and stores it as a won battle; a
// release build ignores it.
TEST_F(MapMenuTest, TheDeveloperWinButtonStepsTheSelectedLocationOn) {
    // The values go round in a ring: locked, then one, two and three bits of the result, then
    // locked again.
    struct Case {
        std::int32_t before, after;
    } cases[] = {{-1, 1}, {1, 3}, {3, 7}, {7, -1}};
    // A static setting, switched off again below, both for the release check and for the tests
    // that follow.
    dg::Build::SetDevelopmentForTests(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        menu->vrMapMenulocationModel = nullptr;
        SetValue(22, c.before);
        // A running cooldown is set so that the check below shows the button ending it.
        SetCooldown(22, 60);
        Choose("Prison_2");
        EXPECT_TRUE(menu->btnCheatWin->activeSelf());
        // The message finds the method by its name, so this text has to change together with the
        // method.
        root->SendMessage("CheatWinLoc");
        EXPECT_EQ(system->userData->getBattleValue(22), c.after);
        EXPECT_LE(system->userData->getBattleCoolDown(22), 0) << "the cooldown is over";
        // The step from 7 leads back to locked and is not a win, and the fields still hold the
        // values of the case before.
        if (c.before == 7) continue;
        EXPECT_EQ(system->lastBattlePlayed, 22);
        EXPECT_EQ(system->iBattleResult, 1);
    }
    dg::Build::SetDevelopmentForTests(false);
    SetValue(22, 1);
    // Called directly, so the refusal is tested in the method itself and not in the button's
    // visibility.
    menu->CheatWinLoc();
    EXPECT_EQ(system->userData->getBattleValue(22), 1);
}

} // namespace
} // namespace map_menu_test
