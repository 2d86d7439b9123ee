// The pointer and its buttons: the dwell click after 1.5 s of real time and not before, a dwell that starts
// again after the pointer left, the nearest button answering alone, hover colours, the tap click, and one touch
// clicking once however many paths report it.
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "front_end/PointerFixture.h"

namespace pointer_test {
namespace {

using S = ButtonEvent::State;

TEST_F(PointerTest, ADwellClicksAfterOneAndAHalfSecondsAndThenStartsAgain) {
    MakeButton("Play", 5.f);
    ASSERT_EQ(StepUntil("Play", S::MouseOver, 5), 1);
    // 0.02 s frames: the 75th frame after the arrival completes 1.5 s.
    EXPECT_EQ(StepUntil("Play", S::Clicked, 74), -1) << "no click before 1.5 s";
    EXPECT_EQ(StepUntil("Play", S::Clicked, 1), 1) << "the click at 1.5 s";
    // The click frame also exits and enters, so the menu's next dwell runs from there.
    const auto names = menu.Names();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Clicked Play", "MouseExit Play", "MouseOver Play"}));
    EXPECT_EQ(StepUntil("Play", S::Clicked, 80), 75);
}

TEST_F(PointerTest, ADwellRunsOnRealTimeAndNotOnTheMapOrWithAHandController) {
    MakeButton("Play", 5.f);
    dg::Engine::Step();
    dg::Time::set_timeScale(0.f);
    EXPECT_EQ(StepUntil("Play", S::Clicked, 80), 75) << "paused, a dwell still clicks";
    dg::Time::set_timeScale(1.f);

    system->hasHandController = true;
    EXPECT_EQ(StepUntil("Play", S::Clicked, 100), -1);
    system->hasHandController = false;
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_MAP;
    EXPECT_EQ(StepUntil("Play", S::Clicked, 100), -1) << "no ray on the map";
}

TEST_F(PointerTest, ADwellInterruptedByLeavingTheButtonStartsAgain) {
    MakeButton("Play", 5.f);
    ASSERT_EQ(StepUntil("Play", S::MouseOver, 5), 1);
    dg::Engine::Step(50); // one second of the dwell
    Look(60.f);
    ASSERT_GT(StepUntil("Play", S::MouseExit, 20), 0);
    Look(0.f);
    ASSERT_GT(StepUntil("Play", S::MouseOver, 20), 0);
    EXPECT_EQ(StepUntil("Play", S::Clicked, 74), -1) << "the second visit does not inherit the first one's second";
    EXPECT_EQ(StepUntil("Play", S::Clicked, 1), 1);
}

TEST_F(PointerTest, AButtonBehindAnotherDoesNotAnswer) {
    MakeButton("Front", 5.f);
    MakeButton("Back", 8.f);
    dg::Engine::Step(90);
    dg::Input::QueueMouseMove({640, 360});
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    dg::Input::QueueMouseButton(0, false);
    dg::Engine::Step(2);
    EXPECT_GE(menu.Count("Front", S::Clicked), 2) << "dwell and tap";
    EXPECT_EQ(menu.Count("Back", S::MouseOver) + menu.Count("Back", S::Clicked), 0);
}

TEST_F(PointerTest, HoverHighlightsTheLabelsAndLeavingRestoresThem) {
    auto* button = MakeButton("Play", 5.f);
    dg::Engine::Step(); // the button collects its labels at start
    auto* label = button->GetComponentInChildren<dg::TextMesh>();
    Look(60.f);
    dg::Engine::Step(20);
    EXPECT_EQ(label->color, dg::Color(1, 0, 0, 1));
    EXPECT_FALSE(button->mouse_over);
    Look(0.f);
    ASSERT_GT(StepUntil("Play", S::MouseOver, 20), 0);
    EXPECT_TRUE(button->mouse_over);
    EXPECT_EQ(label->color, dg::Color(0, 1, 0, 1)) << "the palette's confirmation colour";
    Look(60.f);
    ASSERT_GT(StepUntil("Play", S::MouseExit, 20), 0);
    EXPECT_FALSE(button->mouse_over);
    EXPECT_EQ(button->looking(), 0.f) << "leaving stops the dwell";
    EXPECT_EQ(label->color, dg::Color(1, 0, 0, 1));

    // Not interactive: hover still counts, but nothing is posted and the colours stay.
    button->isInteractive = false;
    menu.seen.clear();
    Look(0.f);
    dg::Engine::Step(20);
    EXPECT_TRUE(button->mouse_over);
    EXPECT_TRUE(menu.seen.empty());
    EXPECT_EQ(label->color, dg::Color(1, 0, 0, 1));
}

TEST_F(PointerTest, ATapClicksAtOnceButNotWithASecondFingerDown) {
    menu.dwell = false;
    MakeButton("Play", 5.f);
    dg::Engine::Step(5);
    dg::Input::QueueKey(dg::KeyCode::LeftShift, true); // Shift+click: two touches
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    dg::Input::QueueMouseButton(0, false);
    dg::Input::QueueKey(dg::KeyCode::LeftShift, false);
    dg::Engine::Step(3);
    EXPECT_EQ(menu.Count("Play", S::Clicked), 0);
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    EXPECT_EQ(menu.Count("Play", S::Clicked), 1);
    EXPECT_EQ(menu.Names().back(), "Clicked Play");
    dg::Engine::Step();
    EXPECT_EQ(menu.Names().back(), "MouseOver Play") << "entered again on the next frame";
    EXPECT_EQ(StepUntil("Play", S::Clicked, 200), -1) << "a menu that sets no dwell gets none";
}

// The collider's press callbacks as the engine delivers them, inside the frame, after the pointer's step.
struct PressDelivery : dg::Component {
    KelProject::VRButton* button = nullptr;
    bool down = false, up = false;
    void Update() override {
        if (down) button->OnMouseDown();
        if (up) button->OnMouseUp();
        down = up = false;
    }
};
DG_REGISTER_COMPONENT(PressDelivery);

// One touch on a button reaches it by the pointer's tap (or the engine's pointer-down entry) and by the press
// released on its collider; it must click once.
TEST_F(PointerTest, OneTouchClicksOnceByTapAndRelease) {
    menu.dwell = false;
    auto* button = MakeButton("Play", 5.f);
    auto* press = dg::GameObject::Create("Events")->AddComponent<PressDelivery>();
    press->button = button;
    dg::Engine::Step(5);
    dg::Input::QueueMouseButton(0, true);
    press->down = true;
    dg::Engine::Step(); // the tap clicks, then the collider's press of the same touch begins
    dg::Input::QueueMouseButton(0, false);
    press->up = true;
    dg::Engine::Step();
    EXPECT_EQ(menu.Count("Play", S::Clicked), 1);

    // The pointer-down entry first, then the release: still once.
    dg::Engine::Step();
    button->OnMouseDown();
    button->OnGazeTrigger();
    button->OnMouseUp();
    EXPECT_EQ(menu.Count("Play", S::Clicked), 2);

    // A press alone clicks by its release, unless it left the collider or a dialogue shows.
    dg::Engine::Step();
    button->OnMouseDown();
    button->OnMouseUp();
    EXPECT_EQ(menu.Count("Play", S::Clicked), 3);
    button->OnMouseDown();
    button->OnMouseExit();
    button->OnMouseUp();
    system->dialogueShowing = true;
    button->OnMouseDown();
    button->OnMouseUp();
    EXPECT_EQ(menu.Count("Play", S::Clicked), 3);
}

TEST_F(PointerTest, TouchLookTakesTheLargestMoveAndClampsThePitch) {
    // Largest by x first, else by y: the order of the touches matters.
    pointer->origRot = {};
    float before = pointer->origRot.y;
    dg::Input::QueueMouseMove({640, 360});
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    dg::Input::QueueMouseMove({700, 360});
    dg::Engine::Step();
    EXPECT_GT(pointer->origRot.y, before) << "a finger moving right turns the view right";
    EXPECT_NEAR(cam->transform()->localEulerAngles().y, pointer->origRot.y, 1e-3f);
    for (int i = 0; i < 80; ++i) {
        dg::Input::QueueMouseMove({700, 360.f - 200.f * static_cast<float>(i + 1)});
        dg::Engine::Step();
    }
    EXPECT_FLOAT_EQ(pointer->origRot.x, 80.f) << "moving down lowers the view, never past 80 degrees";
}

} // namespace
} // namespace pointer_test

namespace pointer_test {
namespace {

TEST_F(PointerTest, TheCameraPosesOfTheMapAndTheBattle) {
    // The map: a fixed pose, no ray, the visible pointer hidden.
    auto* laser = dg::GameObject::Create("Laser");
    pointer->objIconLazer = laser;
    MakeButton("Play", 5.f);
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_MAP;
    dg::Engine::Step();
    EXPECT_FALSE(laser->activeSelf());
    EXPECT_NEAR(cam->transform()->localEulerAngles().x, 36.f, 1e-3f);
    EXPECT_EQ(cam->transform()->localPosition(), dg::Vector3(0, 0.3f, -0.3f));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75.f) << "the headless screen is landscape";
    EXPECT_TRUE(menu.seen.empty()) << "no ray on the map";

    // The first battle frame: level, back at the start position, 45 degrees on a landscape screen; a turn of the
    // phone to portrait gives 60.
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_ACTION_PHRASE;
    dg::Engine::Step();
    EXPECT_TRUE(laser->activeSelf());
    EXPECT_TRUE(pointer->inGamePlay);
    EXPECT_EQ(cam->transform()->localPosition(), dg::Vector3::zero());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.f);
    dg::Screen::SetResolution(720, 1280);
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);
    dg::Screen::ResetToDefaults();
}

TEST_F(PointerTest, AStoredSensitivityBelowFiveBecomesTen) {
    struct Case {
        float stored, value, expected;
    } cases[] = {{0.f, 0.f, 10.f}, {4.9f, 0.f, 10.f}, {5.f, 0.f, 5.f}, {7.f, 20.f, 20.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        system->userData->adjustmentAcceleration = c.stored;
        pointer->CalculateVertHorzRotation(c.value);
        EXPECT_FLOAT_EQ(pointer->adjustment, c.expected);
        EXPECT_FLOAT_EQ(system->userData->adjustmentAcceleration, c.expected) << "written back to the profile";
        EXPECT_FLOAT_EQ(pointer->fullHorzRotation, pointer->defaultFullHorz * c.expected / 10.f / pointer->dpi);
    }
}

} // namespace
} // namespace pointer_test

namespace pointer_test {
namespace {

// The engine's pointer events on the map, where the pointer casts no ray: the event-trigger entries hover and
// click the button, and the same touch's release on the collider does not click it a second time.
TEST_F(PointerTest, TheEnginesPointerEventsHoverAndClickOnceOnTheMap) {
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_MAP;
    dg::GameObject::Create("EventSystem")->AddComponent<dg::EventSystem>();
    menu.dwell = false;
    auto* button = MakeButton("Play", 5.f);
    dg::Engine::Step(); // the button adds its entries
    cam->transform()->set_localPosition(dg::Vector3::zero());
    cam->transform()->set_localRotation(dg::Quaternion::identity());
    // The map pose turns the camera down; aim the mouse where the button is seen.
    dg::Vector3 at = cam->WorldToScreenPoint(button->transform()->position());
    dg::Input::QueueMouseMove({at.x, at.y});
    dg::Engine::Step();
    at = cam->WorldToScreenPoint(button->transform()->position());
    dg::Input::QueueMouseMove({at.x, at.y});
    dg::Engine::Step(2);
    EXPECT_EQ(menu.Count("Play", S::MouseOver), 1);
    EXPECT_TRUE(button->mouse_over);
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    EXPECT_EQ(menu.Count("Play", S::Clicked), 1) << "the pointer-down entry";
    dg::Input::QueueMouseButton(0, false);
    dg::Engine::Step(2);
    EXPECT_EQ(menu.Count("Play", S::Clicked), 1) << "the release of the same touch";
    dg::Input::QueueMouseMove({0, 0});
    dg::Engine::Step(2);
    EXPECT_EQ(menu.Count("Play", S::MouseExit), 1);
}

} // namespace
} // namespace pointer_test
