// Developer panels: off without a drawer or in a release build, live with one; controls answer real input.
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/devgui/DevGui.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"
#include "support/RecordingDevGui.h"

namespace {

using dg::DevGui;
using dg::Rect;

using RecordingRenderer = testing_support::RecordingDevGui;

// A panel like the testers' console: a button, a label, a slider, and a scroll view.
struct Panel : dg::Component {
    static void Describe(dg::Fields&) {}
    int clicks = 0;
    float slider = 2.f;
    dg::Vector2 scroll;
    bool leaveViewOpen = false;
    // Each control hands its new value back and the panel stores it, so the state lives here
    // between frames and a test can read or overwrite it directly.
    void OnGUI() override {
        if (DevGui::Button(Rect(10, 10, 150, 30), "Turn off rotation")) ++clicks;
        DevGui::Label(Rect(10, 50, 200, 20), "Main color");
        slider = DevGui::HorizontalSlider(Rect(10, 80, 200, 20), slider, 0.f, 10.f);
        // The content is 2000 high in a window of 200, which leaves plenty of room to scroll.
        scroll = DevGui::BeginScrollView(Rect(10, 120, 300, 200), scroll, Rect(0, 0, 280, 2000));
        DevGui::Label(Rect(0, 0, 280, 2000), "--> a log line");
        if (!leaveViewOpen) DevGui::EndScrollView();
    }
};
DG_REGISTER_COMPONENT(Panel);

class DevGuiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = dg::GameObject::Create("panel")->AddComponent<Panel>();
    }
    void TearDown() override {
        // The drawer and the build override are set through static calls and would outlast the
        // test, so both are cleared here; nullopt removes the override instead of choosing a build
        // kind.
        DevGui::SetRenderer(nullptr);
        dg::Build::SetDevelopmentForTests(std::nullopt);
        EngineTest::TearDown();
    }
    // The mouse at a panel position (y down from the top).
    static void MouseAt(float x, float y) {
        // Queued mouse positions count y up from the bottom, so the panel's y is flipped: with a
        // height of 720, panel y 20 becomes 699.
        dg::Input::QueueMouseMove(dg::Vector2(x, static_cast<float>(dg::Screen::height()) - 1.f - y));
    }
    Panel* panel = nullptr;
};

TEST_F(DevGuiTest, WithoutADrawerNothingExistsAndControlsGiveBackTheirValues) {
    // This point lies on the button, so the press and release below would count as a click if the
    // panel were drawn.
    MouseAt(20, 20);
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    dg::Input::QueueMouseButton(0, false);
    dg::Engine::Step(3);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_FALSE(DevGui::active());
    EXPECT_EQ(panel->clicks, 0);
    EXPECT_EQ(panel->slider, 2.f);
}

TEST_F(DevGuiTest, AReleaseBuildDrawsNothingEvenWithADrawer) {
    dg::Build::SetDevelopmentForTests(false);
    auto renderer = std::make_shared<RecordingRenderer>();
    DevGui::SetRenderer(renderer);
    dg::Engine::Step(3);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(renderer->frames, 0);
    // Still zero: in a release build the drawer is not even given the font image.
    EXPECT_EQ(renderer->fontPixels, 0);
}

TEST_F(DevGuiTest, ADevelopmentBuildDrawsEachFrameAndAButtonClicksOnce) {
    dg::Build::SetDevelopmentForTests(true);
    auto renderer = std::make_shared<RecordingRenderer>();
    DevGui::SetRenderer(renderer);
    // The font image arrives as soon as the drawer is set, before any frame has run.
    EXPECT_GT(renderer->fontPixels, 0);
    MouseAt(50, 25);
    dg::Engine::Step(); // hover
    EXPECT_EQ(renderer->frames, 1);
    EXPECT_GT(renderer->vertices, 0);
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    EXPECT_TRUE(DevGui::wantsPointer());
    EXPECT_EQ(panel->clicks, 0); // a click is a release over the button
    dg::Input::QueueMouseButton(0, false);
    dg::Engine::Step();
    EXPECT_EQ(panel->clicks, 1);
    dg::Engine::Step(3);
    EXPECT_EQ(panel->clicks, 1);
    // One hover frame, one press, one release and three idle frames.
    EXPECT_EQ(renderer->frames, 6);
    EXPECT_FALSE(DevGui::active()); // only between the frame's begin and end
}

TEST_F(DevGuiTest, ASliderTakesTheValueUnderThePointer) {
    dg::Build::SetDevelopmentForTests(true);
    DevGui::SetRenderer(std::make_shared<RecordingRenderer>());
    // Nine tenths along a slider 200 wide with a range of 0 to 10 means about 9; the wide
    // tolerance leaves room for the size of the grab handle.
    MouseAt(10 + 200 * 0.9f, 90);
    dg::Engine::Step();
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    dg::Input::QueueMouseButton(0, false);
    dg::Engine::Step();
    EXPECT_NEAR(panel->slider, 9.f, 0.5f);
    // With the button up and the pointer elsewhere, later frames must not alter the value.
    MouseAt(500, 500);
    dg::Engine::Step(2);
    EXPECT_NEAR(panel->slider, 9.f, 0.5f); // kept by the caller, given back by the slider
}

TEST_F(DevGuiTest, TheWheelScrollsAViewAndTheCallerKeepsTheOffset) {
    dg::Build::SetDevelopmentForTests(true);
    DevGui::SetRenderer(std::make_shared<RecordingRenderer>());
    // Inside the scroll view, which spans y 120 to 320; the wheel acts on the view under the
    // pointer.
    MouseAt(100, 200);
    dg::Engine::Step(2);
    // A negative wheel step scrolls down, so the offset grows.
    dg::Input::QueueScroll(dg::Vector2(0, -3));
    dg::Engine::Step(2);
    EXPECT_GT(panel->scroll.y, 0.f);
    const float kept = panel->scroll.y;
    dg::Engine::Step(3);
    EXPECT_EQ(panel->scroll.y, kept);
    // The view must take the offset it is passed, not one it remembers from the previous frame.
    panel->scroll.y = 0.f; // the caller scrolls back to the top
    dg::Engine::Step(2);
    EXPECT_EQ(panel->scroll.y, 0.f);
}

TEST_F(DevGuiTest, AScrollViewLeftOpenIsClosedWithAnErrorLine) {
    dg::Build::SetDevelopmentForTests(true);
    auto renderer = std::make_shared<RecordingRenderer>();
    DevGui::SetRenderer(renderer);
    panel->leaveViewOpen = true;
    dg::Engine::Step(2);
    EXPECT_TRUE(log.Contains("scroll view was not ended"));
    // The open view costs an error line but no frame: both steps were still drawn.
    EXPECT_EQ(renderer->frames, 2);
    DevGui::EndScrollView(); // outside a frame: nothing
}

} // namespace
