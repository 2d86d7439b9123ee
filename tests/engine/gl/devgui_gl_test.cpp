// The developer panels drawn by the GL back end over a frame (under Xvfb with Mesa in CI); skips without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/Registry.h"
#include "engine/devgui/DevGui.h"
#include "engine/gl/GLDevGui.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/Window.h"
#include "engine/platform/Build.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Draws one panel button over a black scene and reads window pixels to prove it appears in a
// development build and stays away in a release one. The fixture builds the window, back end,
// camera and panel; each test then sets the build flag, attaches a panel renderer and steps the
// engine before reading. These settings are static, so TearDown resets them.
constexpr int kWidth = 640, kHeight = 360;

struct ButtonPanel : dg::Component {
    static void Describe(dg::Fields&) {}
    // Covers x 100 to 300 and y 50 to 150, so (200, 100) is its centre and (50, 100) lies left of
    // it.
    void OnGUI() override { dg::DevGui::Button(dg::Rect(100, 50, 200, 100), ""); }
};
DG_REGISTER_COMPONENT(ButtonPanel);

class DevGuiGLTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!window.Open("Deadgaze panel test", kWidth, kHeight)) GTEST_SKIP() << "no display could be opened";
        renderer = std::make_shared<dg::GLRenderer>();
        ASSERT_TRUE(renderer->ok());
        dg::Graphics::SetBackend(renderer);
        auto* cam = dg::GameObject::Create("Camera")->AddComponent<dg::Camera>();
        cam->clearFlags = dg::CameraClearFlags::SolidColor;
        cam->backgroundColor = dg::Color::black();
        dg::GameObject::Create("panel")->AddComponent<ButtonPanel>();
    }
    // Runs after a skipped SetUp too, with both pointers still null. Each renderer is detached and
    // then released before the window closes, because GL objects can only be deleted while their
    // context exists.
    void TearDown() override {
        dg::DevGui::SetRenderer(nullptr);
        panels.reset();
        dg::Graphics::SetBackend(nullptr);
        renderer.reset();
        window.Close();
        dg::Screen::ResetToDefaults();
        dg::Build::SetDevelopmentForTests(std::nullopt);
        EngineTest::TearDown();
    }
    // The pixel at a panel position (y down from the top).
    dg::Color32 PixelAt(int x, int y) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window.ReadPixels(rgba, w, h));
        // Comes after the read, since swapping leaves the back buffer undefined; each call
        // therefore uses up a frame.
        window.Present();
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], 255};
    }
    dg::Window window;
    std::shared_ptr<dg::GLRenderer> renderer;
    std::shared_ptr<dg::GLDevGui> panels;
};

TEST_F(DevGuiGLTest, AButtonIsDrawnOverTheSceneWhereItsRectangleSays) {
    dg::Build::SetDevelopmentForTests(true);
    panels = std::make_shared<dg::GLDevGui>();
    ASSERT_TRUE(panels->ok());
    dg::DevGui::SetRenderer(panels);
    dg::Engine::Step(2);
    // The dark style's button colour, 40% over the black background.
    const dg::Color32 inside = PixelAt(200, 100);
    // 0.4 of roughly (68, 150, 250); black adds nothing.
    EXPECT_NEAR(inside.r, 27, 6);
    EXPECT_NEAR(inside.g, 60, 6);
    EXPECT_NEAR(inside.b, 100, 6);
    // The first read presented its frame, so the second needs a new one.
    dg::Engine::Step();
    const dg::Color32 outside = PixelAt(50, 100);
    EXPECT_EQ(outside, dg::Color32(0, 0, 0, 255));
}

TEST_F(DevGuiGLTest, AReleaseBuildDrawsNoPanels) {
    dg::Build::SetDevelopmentForTests(false);
    panels = std::make_shared<dg::GLDevGui>();
    // Attached all the same, so a black pixel at the button's centre comes from the build flag.
    dg::DevGui::SetRenderer(panels);
    dg::Engine::Step(2);
    EXPECT_EQ(PixelAt(200, 100), dg::Color32(0, 0, 0, 255));
}

} // namespace
