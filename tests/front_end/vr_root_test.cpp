// The VR root: its rigs around a load, the city it shows (a stored city without a timetable falls back to the
// first), head pointing for a cardboard build; the touch facade; the VR mode switch; the gyroscope stand-in.
#include "battle/MapZombieGenerator.h"
#include "engine/devgui/DevGui.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/xr/XRSettings.h"
#include "front_end/GyroCamera.h"
#include "front_end/PointerFixture.h"
#include "front_end/VRController.h"
#include "front_end/VRModeSwitcher.h"
#include "front_end/VRViewFollowers.h"
#include "support/RecordingDevGui.h"

#include <cmath>

namespace pointer_test {
namespace {

using KelProject::VRController;
using KelProject::EventBus::GameEvent;

// Exercises the VR root and the input around it on a small hand-built scene: SetUp writes two city
// prefabs into a temporary asset root, and MakeRoot wakes a root that is wired to them. The tests
// then post load events on the bus, queue input or change the XR settings, and mostly step the
// engine before they read the result, because queued input arrives with a frame. The camera,
// pointer, log and game system come from PointerTest. The asset root has to be set before
// MakeRoot, and the template cache is emptied afterwards so that one test's prefabs do not reach
// the next.
class VRRootTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        // The two counts differ, so a test can tell from levelCount alone which city is live.
        assets.Write("Prefab/Map/Gen0.json", R"({"name": "Gen0", "components": [{"type": "MapZombieGenerator", "levelCount": 110}]})");
        assets.Write("Prefab/Map/Gen1.json", R"({"name": "Gen1", "components": [{"type": "MapZombieGenerator", "levelCount": 127}]})");
        dg::Resources::SetAssetRoot(assets.path());
    }
    void TearDown() override {
        // The next test writes prefabs of the same names into a folder of its own; a cached
        // template would answer with the old one.
        dg::Template::ClearCache();
        PointerTest::TearDown();
    }

    // Builds a root with a viewer child and with the fixture's pointer as its controller, so a
    // test can follow both rigs by their local positions. An empty city list gives a root without
    // a map. The closing Step also takes in any input queued before the call, which the V key
    // check below relies on.
    VRController* MakeRoot(std::vector<std::string> cities, bool cardboard = false) {
        auto* obj = dg::GameObject::Create("VRController");
        // On an active object the component would wake inside AddComponent, before its cities,
        // viewer and controller are set.
        obj->SetActive(false);
        auto* root = obj->AddComponent<VRController>();
        root->generatorPrefabs = std::move(cities);
        root->isCardboard = cardboard;
        auto* viewer = dg::GameObject::Create("Viewer");
        viewer->transform()->SetParent(obj->transform(), false);
        root->viewer = viewer->transform();
        root->controller = pointer->transform();
        obj->SetActive(true); // wakes with its fields set, as a scene load does
        dg::Engine::Step();
        return root;
    }

    testing_support::TempDir assets;
};

TEST_F(VRRootTest, AStoredCityWithoutATimetableShowsTheFirstCity) {
    VRController* root = MakeRoot({"Prefab/Map/Gen0", "Prefab/Map/Gen1"});
    // The total runs over both cities, 110 + 127, whichever one is shown.
    EXPECT_EQ(root->GetTotalLevel(), 237);
    // With two cities the valid indices are 0 and 1, so 7 has no timetable. The fallback must also
    // be written back to the profile, or the bad index would still be there at the next load.
    system->userData->CurrentCity = 7; // a damaged store
    system->eventBus->Post(GameEvent(GameEvent::State::StopLoading, KelProject::SceneID::Map));
    EXPECT_TRUE(log.Contains("there is no city 7; city 0 is shown"));
    EXPECT_EQ(system->userData->CurrentCity, 0);
    ASSERT_TRUE(KelProject::MapZombieGenerator::instance);
    EXPECT_EQ(KelProject::MapZombieGenerator::instance->levelCount, 110);
    // The city not shown stays in the dictionary, inactive, so a later change can switch to it.
    EXPECT_FALSE(root->dicMapZombieGenerator[1]->gameObject()->activeSelf());

    root->OnChangeCity(1, false);
    EXPECT_EQ(KelProject::MapZombieGenerator::instance->levelCount, 127);
    EXPECT_FALSE(root->dicMapZombieGenerator[0]->gameObject()->activeSelf());
    // A negative index takes the same way back to city 0, recognised by its 110 levels.
    root->OnChangeCity(-1, false);
    EXPECT_EQ(KelProject::MapZombieGenerator::instance->levelCount, 110);
}

TEST_F(VRRootTest, TheRigsStandAwayDuringALoadAndComeBackAtTheirHeight) {
    VRController* root = MakeRoot({"Prefab/Map/Gen0"});
    root->camHeightInGame = 0.5f;
    // An offset other than zero, so that the reset to zero during the load can be seen.
    cam->transform()->set_localPosition({0, 1, 0});
    system->eventBus->Post(GameEvent(GameEvent::State::StartLoading, KelProject::SceneID::Hospital));
    // The viewer is parked far from the scene while its own camera sits at the parent's origin.
    EXPECT_EQ(root->viewer->localPosition(), dg::Vector3(1000, 1000, 1000));
    EXPECT_EQ(cam->transform()->localPosition(), dg::Vector3::zero());
    EXPECT_TRUE(system->isLoading);
    EXPECT_FALSE(system->CursorDisplay());
    dg::Input::QueueHeadTurn({40.f, 0.f});
    dg::Engine::Step();
    // Proves that the head turn moved the attitude off its neutral value; without this the check
    // after the load would pass even if nothing were reset.
    ASSERT_NE(dg::Input::gyro().attitude, dg::Quaternion(0, 0, 0, -1));
    system->eventBus->Post(GameEvent(GameEvent::State::StopLoading, KelProject::SceneID::Hospital));
    // Only the height comes from camHeightInGame; x and z return to 0 from the parking place at
    // 1000.
    EXPECT_EQ(root->viewer->localPosition(), dg::Vector3(0, 0.5f, 0));
    EXPECT_EQ(dg::Input::gyro().attitude, dg::Quaternion(0, 0, 0, -1)) << "the new scene starts facing its front";
    EXPECT_EQ(root->controller->localPosition(), dg::Vector3(0, 0.5f, 0));
    EXPECT_FALSE(system->isLoading);
}

TEST_F(VRRootTest, ACardboardBuildPointsWithTheHead) {
    // Starts out true, so the false below can only come from the root's waking or its first frame.
    system->hasHandController = true;
    MakeRoot({}, true);
    EXPECT_FALSE(system->hasHandController);
    EXPECT_TRUE(system->useHideZombieWhenPause);
    dg::Engine::Step();
    EXPECT_EQ(dg::XRSettings::loadedDeviceName(), "cardboard") << "asked for at start";
}

TEST_F(VRRootTest, TheClickButtonIsOneTouchBeginningAndOnlyForTouchInput) {
    struct Case {
        const char* name;
        KelProject::VRInput::InputType type;
        // Left Shift held with the mouse button stands in for the second finger.
        bool shift; // a second, stationary finger
        bool down;
    } cases[] = {{"one finger", KelProject::VRInput::InputType::AR, false, true},
                 {"two fingers", KelProject::VRInput::InputType::AR, true, false},
                 {"a headset", KelProject::VRInput::InputType::GoogleVR, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KelProject::VRInput::inputType = c.type;
        if (c.shift) dg::Input::QueueKey(dg::KeyCode::LeftShift, true);
        dg::Input::QueueMouseButton(0, true);
        dg::Engine::Step();
        EXPECT_EQ(KelProject::VRInput::ClickButtonDown(), c.down);
        // Holding differs from beginning: two fingers still count as held, though they do not
        // begin a click. A headset reports neither, whatever the touches say.
        EXPECT_EQ(KelProject::VRInput::ClickButton(), c.type == KelProject::VRInput::InputType::AR);
        dg::Input::QueueMouseButton(0, false);
        dg::Input::QueueKey(dg::KeyCode::LeftShift, false);
        // The releases arrive in the first frame and the second passes without a touch, so the
        // next case can begin a fresh one.
        dg::Engine::Step(2);
    }
}

TEST_F(VRRootTest, TheVRModeSwitchTogglesStereoOnTheMapAndLabelsItselfWhileHovered) {
    // Both states are set alike, so no change of state is pending while the test steps.
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_MAP;
    dg::XRSettings::LoadDeviceByName("cardboard");
    auto* button = MakeButton("VRMode", 5.f);
    auto* label = dg::GameObject::Create("Label")->AddComponent<dg::TextMesh>();
    auto* sw = button->gameObject()->AddComponent<KelProject::VRModeSwitcher>();
    sw->button = button;
    sw->text_mode = label;
    dg::Engine::Step();
    EXPECT_FALSE(label->gameObject()->activeSelf());
    button->OnGazeEnter();
    EXPECT_EQ(button->looking(), KelProject::VRButton::TIME_NORMAL) << "the switch starts its dwell";
    dg::Engine::Step();
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->text, "VR mode: OFF");
    // A tilted camera makes the levelling visible: switching stereo on must bring it back to no
    // rotation.
    cam->transform()->set_localRotation(dg::Quaternion::Euler(10, 20, 0));
    button->OnGazeTrigger();
    EXPECT_TRUE(dg::XRSettings::enabled());
    EXPECT_EQ(cam->transform()->localRotation(), dg::Quaternion::identity()) << "levelled";
    // One more frame shows that the map state does not switch stereo off again by itself.
    dg::Engine::Step();
    EXPECT_TRUE(dg::XRSettings::enabled()) << "on the map stereo lasts";
    EXPECT_EQ(label->text, "VR mode: ON");
    dg::Input::QueueKey(dg::KeyCode::V, true); // the desktop key does the same
    // The key is still queued when the root is made, and the Step in MakeRoot delivers it. Stereo
    // was on, so the toggle turns it off.
    MakeRoot({});
    EXPECT_FALSE(dg::XRSettings::enabled());
    button->OnGazeExit();
    dg::Engine::Step();
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(VRRootTest, TheGyroscopeStandInTurnsTheRigAndANaNReadingIsIgnored) {
    auto* rig = dg::GameObject::Create("Rig");
    rig->AddComponent<KelProject::GyroCamera>();
    dg::Input::QueueHeadTurn({30.f, 0.f});
    dg::Engine::Step();
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 30.f, 1e-3f);
    // Only the yaw is NaN, yet it must not reach the rig, which stays at the 30 degrees of the
    // first turn.
    dg::Input::QueueHeadTurn({std::nanf(""), 5.f});
    dg::Engine::Step();
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 30.f, 1e-3f) << "a turn that is not a number is dropped";
    // Written straight into the gyroscope, past the queue that dropped the bad turn, so the guard
    // on the attitude itself is tested.
    dg::Input::gyro().attitude = dg::Quaternion(std::nanf(""), 0, 0, 1);
    dg::Engine::Step();
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 30.f, 1e-3f) << "so is an attitude";
    EXPECT_TRUE(std::isfinite(rig->transform()->rotation().w));
}

TEST_F(VRRootTest, TheGyroscopeOverlayDrawsOnTheDeveloperPanelsOnly) {
    dg::Build::SetDevelopmentForTests(true);
    auto panels = std::make_shared<testing_support::RecordingDevGui>();
    dg::DevGui::SetRenderer(panels);
    dg::Engine::Step();
    // Other panels may draw in a development build too, so the overlay is measured against this
    // count rather than against zero.
    const int empty = panels->vertices;
    dg::GameObject::Create("Rig")->AddComponent<KelProject::GyroCamera>();
    dg::Engine::Step();
    EXPECT_GT(panels->vertices, empty) << "four labels of text";
    dg::Build::SetDevelopmentForTests(false);
    // Cleared by hand, so vertices from the development frame are not taken for drawing in the
    // release one.
    panels->vertices = 0;
    dg::Engine::Step();
    EXPECT_EQ(panels->vertices, 0) << "a release build draws no panel";
    // The renderer and the build flag are global and would carry over into later tests.
    dg::DevGui::SetRenderer(nullptr);
    dg::Build::SetDevelopmentForTests(std::nullopt);
}

TEST_F(VRRootTest, TheRightButtonCapturesTheMouseAndEscapeReleasesItWithoutBackingOut) {
    dg::Input::QueueMouseButton(1, true);
    dg::Engine::Step();
    EXPECT_TRUE(dg::Input::mouseCaptured());
    dg::Input::QueueMouseButton(1, false);
    dg::Input::QueueMouseMove({40, 0});
    dg::Engine::Step();
    // The button is already up, so capture outlasts the press; 40 pixels at 0.25 degrees each make
    // 10.
    EXPECT_FLOAT_EQ(dg::Input::headTurn().x, 10.f) << "a quarter degree a pixel";
    dg::Input::QueueKey(dg::KeyCode::Escape, true);
    dg::Engine::Step();
    EXPECT_FALSE(dg::Input::mouseCaptured());
    // Escape is used up by the release and does not count as the back button in the same frame.
    EXPECT_FALSE(dg::Input::backButtonPressed());
    dg::Input::QueueKey(dg::KeyCode::Escape, false);
    // While captured, these 80 pixels would have turned the head by 20 degrees.
    dg::Input::QueueMouseMove({80, 0});
    dg::Engine::Step();
    EXPECT_EQ(dg::Input::headTurn().x, 0.f) << "released, motion moves the pointer only";
    dg::Input::QueueKey(dg::KeyCode::Backspace, true);
    dg::Engine::Step();
    EXPECT_TRUE(dg::Input::backButtonPressed());
}

} // namespace
} // namespace pointer_test

namespace pointer_test {
namespace {

TEST_F(PointerTest, AnObjectFollowingTheViewNeverFacesMoreThan90DegreesAway) {
    // The view faces yaw 0. Within 90 degrees the object keeps its own yaw; beyond that it stops
    // at the limit on its own side, so 120 becomes 90 and -120 becomes -90.
    struct Case {
        float objectYaw, expectedYaw;
    } cases[] = {{60.f, 60.f}, {-90.f, -90.f}, {120.f, 90.f}, {-120.f, -90.f}};
    auto* obj = dg::GameObject::Create("Hint");
    obj->AddComponent<KelProject::VRObjectFollowCam>();
    dg::Engine::Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectYaw);
        obj->transform()->set_rotation(dg::Quaternion::Euler(0.f, c.objectYaw, 0.f));
        dg::Engine::Step();
        float yaw = obj->transform()->eulerAngles().y;
        // Euler angles may come back as 270 for -90; the remainder folds that difference of 360 to
        // 0.
        EXPECT_NEAR(std::remainder(yaw - c.expectedYaw, 360.f), 0.f, 1e-2f);
    }
}

TEST_F(PointerTest, RotateFollowTurnsAParentsTiltIntoAYaw) {
    auto* parent = dg::GameObject::Create("Phone");
    auto* obj = dg::GameObject::Create("Needle");
    obj->transform()->SetParent(parent->transform(), false);
    auto* follow = obj->AddComponent<KelProject::RotateFollow>();
    dg::Engine::Step(2);
    // An upright parent has no tilt to pass on, so both the angle and the child's local yaw stay
    // at 0.
    EXPECT_NEAR(follow->angle, 0.f, 1e-3f) << "upright";
    EXPECT_NEAR(obj->transform()->localEulerAngles().y, 0.f, 1e-3f);
}

} // namespace
} // namespace pointer_test
