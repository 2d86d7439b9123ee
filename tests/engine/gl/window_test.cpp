// What the window's events do to the game: the mouse becomes touches, keys reach Input, size changes set
// Screen, focus and minimise reach the application hooks once per change, and closing asks the game to quit.
// The events are handed to Window::Dispatch as the SDL loop would, so no display is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gl/Window.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// The hook calls in the order they came. It is global because the engine creates the listener, and
// SetUp clears it so that no test sees the calls of another.
std::vector<std::string> g_hooks;

// Each call adds one word, so a hook called twice for one change shows up as a repeated entry.
struct AppListener : dg::Component {
    void OnApplicationPause(bool paused) override { g_hooks.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { g_hooks.push_back(focused ? "focus" : "blur"); }
};
DG_REGISTER_COMPONENT(AppListener);

using K = dg::WindowEvent::Kind;

// The builders fill the event by position: kind, key, down, button, x, y, width, height. A change
// to the order of the event's fields has to be followed in these four functions.
dg::WindowEvent Resize(int w, int h) { return {K::Resized, dg::KeyCode::None, false, 0, 0.f, 0.f, w, h}; }
// x and y count from the top left corner of the window, y downwards. For a Scroll event they carry
// the movement of the wheel instead.
dg::WindowEvent Mouse(K kind, float x, float y, bool down = false, int button = 0) {
    return {kind, dg::KeyCode::None, down, button, x, y, 0, 0};
}
dg::WindowEvent Key(dg::KeyCode k, bool down) { return {K::Key, k, down, 0, 0.f, 0.f, 0, 0}; }
dg::WindowEvent Plain(K kind) { return {kind, dg::KeyCode::None, false, 0, 0.f, 0.f, 0, 0}; }

class WindowEventTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_hooks.clear();
        // The size has to be known before any mouse event, because y is turned over with the
        // window's height: with 360 rows, y = 50 becomes 360 - 1 - 50 = 309.
        window.Dispatch(Resize(640, 360));
    }
    void TearDown() override {
        // The resize events changed the static Screen, which would otherwise carry its size into
        // the next test.
        dg::Screen::ResetToDefaults();
        EngineTest::TearDown();
    }
    dg::Window window; // never opened: Dispatch is the whole mapping
};

TEST_F(WindowEventTest, TheLeftButtonIsTouchZeroWithYUpAndShiftClickAddsASecondTouch) {
    window.Dispatch(Mouse(K::MouseMove, 100, 50));
    window.Dispatch(Mouse(K::MouseButton, 100, 50, true, 0));
    dg::Engine::Step();
    ASSERT_EQ(dg::Input::touchCount(), 1);
    EXPECT_EQ(dg::Input::GetTouch(0).phase, dg::TouchPhase::Began);
    EXPECT_FLOAT_EQ(dg::Input::GetTouch(0).position.x, 100.f);
    EXPECT_FLOAT_EQ(dg::Input::GetTouch(0).position.y, 309.f) << "the top row is y = height - 1";
    EXPECT_TRUE(dg::Input::GetMouseButtonDown(0));

    // Going up from row 50 to row 40 raises y from 309 to 319, hence the delta of +10 below.
    window.Dispatch(Mouse(K::MouseMove, 120, 40));
    dg::Engine::Step();
    ASSERT_EQ(dg::Input::touchCount(), 1);
    EXPECT_EQ(dg::Input::GetTouch(0).phase, dg::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(dg::Input::GetTouch(0).deltaPosition.x, 20.f);
    EXPECT_FLOAT_EQ(dg::Input::GetTouch(0).deltaPosition.y, 10.f);

    window.Dispatch(Mouse(K::MouseButton, 120, 40, false, 0));
    dg::Engine::Step();
    // A released touch is still listed for the one frame in which its phase is Ended.
    ASSERT_EQ(dg::Input::touchCount(), 1);
    EXPECT_EQ(dg::Input::GetTouch(0).phase, dg::TouchPhase::Ended);

    window.Dispatch(Key(dg::KeyCode::LeftShift, true));
    window.Dispatch(Mouse(K::MouseButton, 300, 200, true, 0));
    dg::Engine::Step();
    EXPECT_EQ(dg::Input::touchCount(), 2) << "Shift+click holds a stationary second finger";

    // The right button is no touch (it turns the head in stereo); unknown buttons are dropped.
    dg::Engine::Reset();
    // The Reset before this drops the left button and Shift, both still held from above; their
    // touches would otherwise be counted below.
    window.Dispatch(Mouse(K::MouseButton, 10, 10, true, 1));
    window.Dispatch(Mouse(K::MouseButton, 10, 10, true, 7));
    dg::Engine::Step();
    EXPECT_EQ(dg::Input::touchCount(), 0);
    EXPECT_TRUE(dg::Input::GetMouseButton(1));
}

TEST_F(WindowEventTest, KeysAndTheWheelReachInputAndEscapeIsTheBackKey) {
    window.Dispatch(Key(dg::KeyCode::Escape, true));
    window.Dispatch(Key(dg::KeyCode::None, true)); // keys the game has no name for
    // The wheel's y reaches Input as it is, without the turning over that a position gets.
    window.Dispatch(Mouse(K::Scroll, 0, -2));
    dg::Engine::Step();
    EXPECT_TRUE(dg::Input::backButtonPressed());
    EXPECT_TRUE(dg::Input::GetKey(dg::KeyCode::Escape));
    EXPECT_FLOAT_EQ(dg::Input::mouseScrollDelta().y, -2.f);
    window.Dispatch(Key(dg::KeyCode::Escape, false));
    dg::Engine::Step();
    EXPECT_TRUE(dg::Input::GetKeyUp(dg::KeyCode::Escape));
    EXPECT_FALSE(dg::Input::GetKey(dg::KeyCode::Escape));
}

TEST_F(WindowEventTest, SizeFocusAndMinimiseReachScreenAndTheHooksOncePerChange) {
    EXPECT_EQ(dg::Screen::width(), 640);
    EXPECT_EQ(dg::Screen::height(), 360);
    window.Dispatch(Resize(0, 0)); // a window squeezed to nothing keeps its last size
    EXPECT_EQ(dg::Screen::width(), 640);
    window.Dispatch(Resize(1280, 720));
    EXPECT_EQ(window.height(), 720);
    // Both sides divide the same two numbers as floats, so exact equality is enough.
    EXPECT_EQ(dg::Screen::aspect(), 1280.f / 720.f);

    // The listener has to exist before the events are sent, since Dispatch calls the hooks at
    // once: the list is compared without another step.
    dg::GameObject::Create("Listener")->AddComponent<AppListener>();
    dg::Engine::Step();
    // Every change is sent twice and has to be reported once, so eight events leave four words in
    // the list.
    const K sequence[] = {K::FocusLost, K::FocusLost, K::Minimized, K::Minimized, K::Restored,
                          K::Restored, K::FocusGained, K::FocusGained};
    // Dispatch answers true for all of these; only closing, tested below, answers false.
    for (K k : sequence) EXPECT_TRUE(window.Dispatch(Plain(k)));
    const std::vector<std::string> want = {"blur", "pause", "resume", "focus"};
    EXPECT_EQ(g_hooks, want);
    EXPECT_FALSE(window.minimized());
    EXPECT_TRUE(window.focused());
}

TEST_F(WindowEventTest, ClosingTheWindowAsksTheGameToQuit) {
    EXPECT_FALSE(dg::Engine::QuitRequested());
    // The false result tells the caller's loop to end, and the request to quit is left with the
    // engine, where the game can see it.
    EXPECT_FALSE(window.Dispatch(Plain(K::Close)));
    EXPECT_TRUE(dg::Engine::QuitRequested());
    EXPECT_FALSE(window.PollEvents()) << "a window that is not open has nothing more to give";
}

} // namespace
