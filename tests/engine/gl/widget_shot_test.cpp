// The widget layer on the GL back end: the authored widget scene (tests/engine/gl/widgets) with a panel, a
// sliced sprite, a radial fill at 0.3, a label in two colours and a button, checked by the colours of its
// pixels, drawn here in a window and, from tests/screenshot_check.sh, in the program's own screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/Window.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/gl/GLFixture.h"
#include "support/EngineFixture.h"

namespace {

// The source directory is joined in at compile time, so the scene is found whatever directory the
// test is started from.
const char* kWidgets = DEADGAZE_SOURCE_DIR "/tests/engine/gl/widgets";

// Pixel (x, y) from the lower-left corner of a 640 x 360 picture.
using PixelAt = std::function<dg::Color32(int x, int y)>;

// The largest difference of the three channels decides, and alpha is not compared. With tolerance
// 4, (42, 38, 51) still passes for (38, 38, 51), and (43, 38, 51) fails. The message casts each
// channel to int because a stream prints a byte as a character.
testing::AssertionResult Close(dg::Color32 got, dg::Color32 want, int tolerance) {
    int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
                                       << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// What Scenes/WidgetTest shows on a 640 x 360 screen, one virtual pixel per pixel, the root's origin at (320, 180).
void CheckWidgetPicture(const PixelAt& at) {
    struct Probe {
        const char* name;
        int x, y;
        dg::Color32 colour;
    };
    const dg::Color32 panel{38, 38, 51, 255}, fill{51, 102, 204, 255}, edge{255, 204, 0, 255}, green{0, 255, 0, 255};
    // The radial probes lie around (480, 240), the midpoint of the four at x 450 and 510, y 210
    // and 270. A fill of 0.3 running clockwise from the top ends at 108 degrees. The probe at
    // (520, 232) is at about 101 degrees and still green, the one at (510, 210) at 135 degrees and
    // already panel. On the sliced sprite, a border stretched as far as x = 64 would show the edge
    // colour there.
    const Probe probes[] = {
        {"camera's clear colour outside the panel", 3, 3, {0, 0, 0, 255}},
        {"panel background", 20, 20, panel},
        {"sliced sprite, centre", 160, 240, fill},
        {"sliced sprite, left border", 44, 240, edge},
        {"sliced sprite, top border", 160, 286, edge},
        {"sliced sprite, border keeps its 8 pixels (past the filtering blend)", 64, 240, fill},
        {"radial fill, upper right", 510, 270, green},
        {"radial fill, just below the right", 520, 232, green},
        {"radial fill, past 0.3", 510, 210, panel},
        {"radial fill, lower left", 450, 210, panel},
        {"radial fill, upper left", 450, 270, panel},
        {"button body", 430, 100, {204, 51, 51, 255}},
    };
    // EXPECT lets the loop go on after a wrong pixel, so one run names all the probes that failed.
    for (const Probe& p : probes) EXPECT_TRUE(Close(at(p.x, p.y), p.colour, 4)) << p.name;
    // The label: red letters first, then green ones.
    int red = 0, greenCount = 0;
    // Sums of the x positions, which the counts turn into the mean column of each colour.
    long redX = 0, greenX = 0;
    // The box has to end left of the button: its body (204, 51, 51) would pass the test for red
    // below. The thresholds count only pixels close to the full letter colour, not the blended
    // rims of the letters.
    for (int y = 90; y <= 150; ++y)
        for (int x = 80; x <= 360; ++x) {
            dg::Color32 c = at(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) { ++red; redX += x; }
            if (c.g > 200 && c.r < 60 && c.b < 60) { ++greenCount; greenX += x; }
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(greenCount, 100);
    // The counts above are only EXPECTed, so this guard keeps a picture without letters from
    // dividing by zero. The means are compared, since single letters may be of any width.
    if (red > 0 && greenCount > 0) EXPECT_LT(redX / red, greenX / greenCount) << "red reads before green";
    // The button's white caption.
    int white = 0;
    for (int y = 100; y <= 140; ++y)
        for (int x = 460; x <= 540; ++x) {
            dg::Color32 c = at(x, y);
            // The button's body has green and blue at 51, so it cannot count as white here. The
            // test shows that a caption is there, not what it says.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    EXPECT_GT(white, 30);
}

// The asset root comes first, because the build list and the scenes are looked up under it. The
// function returns void, as ASSERT requires of the function it stands in.
void LoadWidgetScene() {
    dg::Resources::SetAssetRoot(kWidgets);
    dg::SceneManager::ReloadBuildList();
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(dg::SceneManager::LastLoadErrors().empty()) << dg::SceneManager::LastLoadErrors().front();
}

class GLWidgetTest : public testing_support::GLWindowTest {
protected:
    // The probes are given in pixels of this size; another size would shift the widgets away from
    // them.
    GLWidgetTest() : GLWindowTest("Deadgaze widget test", 640, 360) {}
};

TEST_F(GLWidgetTest, DrawsTheWidgetScene) {
    LoadWidgetScene();
    dg::Engine::Step(3);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // The pixels are read before Present, since a GL buffer swap leaves the contents of the back
    // buffer undefined.
    ASSERT_TRUE(window.ReadPixels(rgba, w, h));
    window.Present();
    // These are ASSERTs because the lambda below indexes the buffer by w and h without a bounds
    // check.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    // The lambda turns y over: y = 3 is stored row 360 - 1 - 3 = 356, so pixel (3, 3) starts at
    // byte (356 * 640 + 3) * 4 = 911372.
    CheckWidgetPicture([&](int x, int y) {
        // Rows from the top, as screenshots store them.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return dg::Color32(p[0], p[1], p[2], 255);
    });
}

// The camera at z = -10 sees the front wall at z = -2, then the panel at z = 0, then the back wall
// around z = 3. Three probes on the panel's plane tell whether the panel takes its place in that
// depth order rather than being drawn over everything.
TEST_F(GLWidgetTest, WorldPanelsStandInTheSceneBeforeAndBehindItsObjects) {
    auto* cam = dg::GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* c = cam->AddComponent<dg::Camera>();
    c->clearFlags = dg::CameraClearFlags::SolidColor;
    c->backgroundColor = dg::Color::black();
    // The texture is white, so the colour on screen comes from the sprite's own colour. This local
    // also keeps the atlas alive until the test ends.
    auto keep = std::make_shared<dg::UIAtlas>(dg::Texture2D::Solid(8, 8, dg::Color::white()));
    keep->AddSprite("White", {0, 0, 8, 8});
    // A red wall behind, a world panel with a green square and a label, and a wall in front of its right half.
    auto wall = [](const char* name, dg::Vector3 at, dg::Vector3 scale, dg::Color colour) {
        auto* g = dg::GameObject::Create(name);
        g->transform()->set_position(at);
        g->transform()->set_localScale(scale);
        g->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Cube));
        // Each wall needs its own material, because the colour is set on the material; a shared
        // one would paint both walls blue. The unlit shader leaves the colours exact enough to
        // compare.
        auto m = std::make_shared<dg::Material>("Unlit/Color");
        m->set_color(colour);
        g->AddComponent<dg::MeshRenderer>()->set_sharedMaterial(m);
    };
    wall("Back", {0, 0, 3}, {20, 20, 1}, dg::Color::red());
    // The wall covers x from 1 to 3. The line from the camera to the probe at (2, 0, 0) crosses z
    // = -2 at x = 2 * 8 / 10 = 1.6, so it meets this wall first.
    wall("Front", {2, 0, -2}, {2, 6, 0.1f}, dg::Color::blue());
    auto* panelObject = dg::GameObject::Create("World Panel");
    panelObject->transform()->set_localScale({0.01f, 0.01f, 0.01f});
    auto* panel = panelObject->AddComponent<dg::UIPanel>();
    auto* sq = dg::GameObject::Create("Square");
    // With false the square keeps its local values and takes on the panel's scale of 0.01. Its 400
    // pixels become 4 units, x from -2 to 2, which leaves the probe at x = -3 outside it.
    sq->transform()->SetParent(panelObject->transform(), false);
    auto* sprite = sq->AddComponent<dg::UISprite>();
    sprite->atlas = keep;
    sprite->spriteName = "White";
    sprite->width = sprite->height = 400;
    sprite->color = dg::Color(0, 1, 0, 1);
    (void)panel;
    dg::Engine::Step(2);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(rgba, w, h));
    window.Present();
    auto at = [&](dg::Vector3 world) {
        // The camera projects the world point to pixels counted from the bottom, while the
        // buffer's rows run from the top. A point at the camera's height lands on y = 180, stored
        // row 179.
        dg::Vector3 sp = c->WorldToScreenPoint(world);
        int x = static_cast<int>(sp.x), y = static_cast<int>(sp.y);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return dg::Color32(p[0], p[1], p[2], 255);
    };
    EXPECT_TRUE(Close(at({-1, 0, 0}), {0, 255, 0, 255}, 3)) << "the panel's square before the back wall";
    EXPECT_TRUE(Close(at({2, 0, 0}), {0, 0, 255, 255}, 3)) << "the front wall hides the panel";
    EXPECT_TRUE(Close(at({-3, 0, 0}), {255, 0, 0, 255}, 3)) << "the back wall beside the square";
}

// The picture `deadgaze --screenshot` wrote of the widget scene (tests/screenshot_check.sh passes its path).
TEST(ProgramScreenshot, ShowsTheWidgetScene) {
    const char* file = std::getenv("DEADGAZE_WIDGET_SCREENSHOT_FILE");
    // An unset variable and an empty one both skip the test, so a plain run of the suite does not
    // fail for want of a screenshot.
    if (!file || !*file) GTEST_SKIP() << "DEADGAZE_WIDGET_SCREENSHOT_FILE not set";
    std::ifstream in(file, std::ios::binary);
    // The parentheses around the first iterator keep the line from being parsed as a function
    // declaration. A file that cannot be opened gives no bytes.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1 x 1 size is only a start; LoadImage gives the texture the size of the picture, which
    // is checked below.
    dg::Texture2D tex(1, 1);
    ASSERT_TRUE(tex.LoadImage(bytes)) << file;
    ASSERT_EQ(tex.width(), 640);
    ASSERT_EQ(tex.height(), 360);
    CheckWidgetPicture([&](int x, int y) { return tex.GetPixel32(x, y); }); // texture rows run from the bottom
}

} // namespace
