// The GL back end drawing real pixels (under Xvfb with Mesa in CI): the authored test scene with lit and unlit
// primitives, a textured quad, text in three scripts, particles, a line and fog; the stereo split; blending
// modes; batching. Every test skips when no display can be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/xr/XRSettings.h"
#include "engine/gl/GLFixture.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr int kTexturedBattleColours = 3000;
const char* kData = DEADGAZE_SOURCE_DIR "/tests/engine/gl/data";

// A picture with rows from the top, as screenshots store them.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    dg::Color32 At(int x, int yFromBottom) const {
        x = std::clamp(x, 0, width - 1);
        int y = std::clamp(height - 1 - yFromBottom, 0, height - 1);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], 255};
    }
    dg::Color32 AtWorld(const dg::Camera& cam, dg::Vector3 world) const {
        dg::Vector3 s = cam.WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Pixels brighter than `level` in every channel inside a world-space box facing the camera.
    int BrightAround(const dg::Camera& cam, dg::Vector3 centre, float halfWidth, float halfHeight, int level) const {
        dg::Vector3 lo = cam.WorldToScreenPoint(centre - dg::Vector3(halfWidth, halfHeight, 0));
        dg::Vector3 hi = cam.WorldToScreenPoint(centre + dg::Vector3(halfWidth, halfHeight, 0));
        int n = 0;
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
                dg::Color32 c = At(x, y);
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        return n;
    }
};

testing::AssertionResult Near(dg::Color32 got, dg::Color32 want, int tolerance) {
    int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
                                       << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// What must be where in Scenes/RenderTest (see tests/engine/gl/data): the colours follow from the authored
// materials, the light (0.8 straight along the view, no ambient) and the linear fog from 20 to 60.
void CheckRenderTestPicture(const Picture& pic, const dg::Camera& cam) {
    struct Probe {
        const char* name;
        dg::Vector3 world;
        dg::Color32 colour;
        int tolerance;
    };
    const Probe probes[] = {
        {"unlit red cube, front face", {-6, 2, -1}, {255, 0, 0, 255}, 2},
        {"lit green cube, front face at 0.8 light", {-2, 2, -1}, {0, 204, 0, 255}, 3},
        {"lit sphere, facing the light", {2, 2, -1}, {39, 79, 196, 255}, 12},
        {"textured quad, lower-left cell", {5.25f, 1.25f, 0}, {255, 0, 0, 255}, 2},
        {"textured quad, upper-left cell", {5.25f, 2.75f, 0}, {0, 0, 255, 255}, 2},
        {"textured quad, lower-right cell", {6.75f, 1.25f, 0}, {0, 0, 255, 255}, 2},
        {"particles", {-6, -0.5f, 0}, {255, 0, 255, 255}, 12},
        {"line", {0, -0.5f, 0}, {255, 255, 0, 255}, 2},
        {"far wall, a quarter through the fog", {0, 22, 40}, {102, 179, 217, 255}, 3},
        {"clear colour", {-9, 5, 0}, {13, 13, 26, 255}, 2},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(pic.AtWorld(cam, p.world), p.colour, p.tolerance)) << p.name;
    // The glyphs of each script are there: white ink where the labels stand, none in the empty strip above.
    struct Label {
        const char* name;
        dg::Vector3 at;
    };
    const Label labels[] = {{"Latin", {-5.5f, -3, 0}}, {"CJK", {0, -3, 0}}, {"Thai", {5.5f, -3, 0}}};
    for (const Label& l : labels) EXPECT_GT(pic.BrightAround(cam, l.at, 2.f, 0.7f, 180), 150) << l.name;
    EXPECT_EQ(pic.BrightAround(cam, {0, -4.8f, 0}, 8.f, 0.3f, 180), 0) << "below the labels";
}

class GLTest : public testing_support::GLWindowTest {
protected:
    GLTest() : GLWindowTest("Deadgaze GL test", kWidth, kHeight) {}
    void LoadTestScene() {
        dg::Resources::SetAssetRoot(kData);
        dg::SceneManager::ReloadBuildList();
        ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
        ASSERT_TRUE(dg::SceneManager::LastLoadErrors().empty()) << dg::SceneManager::LastLoadErrors().front();
    }
    // DEADGAZE_GL_TEST_SHOTS=<folder> keeps every grabbed frame as a PNG, to look at.
    Picture Grab() {
        if (const char* dir = std::getenv("DEADGAZE_GL_TEST_SHOTS"); dir && *dir) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            window.Screenshot(std::string(dir) + "/" + info->name() + "-" + std::to_string(++grabs) + ".png");
        }
        Picture p;
        EXPECT_TRUE(window.ReadPixels(p.rgba, p.width, p.height));
        window.Present();
        return p;
    }
    // A camera at the origin looking down +z at a black background, no fog.
    dg::Camera* PlainCamera() {
        auto* go = dg::GameObject::Create("Camera");
        go->set_tag("MainCamera");
        auto* c = go->AddComponent<dg::Camera>();
        c->clearFlags = dg::CameraClearFlags::SolidColor;
        c->backgroundColor = dg::Color::black();
        return c;
    }
    // A point lamp of intensity 1, white unless told.
    static dg::Light* PointLamp(dg::Vector3 at, float range, dg::Color colour = dg::Color::white()) {
        auto* lamp = dg::GameObject::Create("Lamp");
        lamp->transform()->set_position(at);
        auto* light = lamp->AddComponent<dg::Light>();
        light->type = dg::LightType::Point;
        light->range = range;
        light->color = colour;
        return light;
    }
    dg::MeshRenderer* QuadAt(dg::Vector3 at, std::shared_ptr<dg::Material> m, float size = 2.f) {
        auto* go = dg::GameObject::Create("Quad");
        go->transform()->set_position(at);
        go->transform()->set_localScale({size, size, 1});
        go->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Quad));
        auto* r = go->AddComponent<dg::MeshRenderer>();
        r->set_sharedMaterial(std::move(m));
        return r;
    }
    int grabs = 0;
};

TEST_F(GLTest, TheTestSceneShowsEveryKindOfObjectWhereItStands) {
    LoadTestScene();
    EXPECT_EQ(dg::Screen::width(), kWidth);
    dg::Engine::Step(3);
    Picture pic = Grab();
    ASSERT_TRUE(dg::Camera::main());
    CheckRenderTestPicture(pic, *dg::Camera::main());
}

TEST_F(GLTest, StereoDrawsTheSceneTwiceSideBySide) {
    LoadTestScene();
    dg::XRSettings::LoadDeviceByName("cardboard");
    dg::Engine::Step();
    dg::XRSettings::set_enabled(true);
    dg::Engine::Step(2);
    Picture pic = Grab();
    int wallY = static_cast<int>(kHeight * 0.88f);
    const dg::Color32 wall(102, 179, 217, 255), background(13, 13, 26, 255);
    EXPECT_TRUE(Near(pic.At(kWidth / 4, wallY), wall, 3)) << "left eye";
    EXPECT_TRUE(Near(pic.At(3 * kWidth / 4, wallY), wall, 3)) << "right eye";
    EXPECT_TRUE(Near(pic.At(kWidth / 2 - 3, wallY), background, 2)) << "between the eyes";
    EXPECT_TRUE(Near(pic.At(kWidth / 2, wallY), background, 2)) << "between the eyes";
}

TEST_F(GLTest, BlendModesAlphaTestDissolveAndFogGiveTheirColours) {
    auto halfClear = std::make_shared<dg::Texture2D>(2, 1); // left texel clear, right opaque
    halfClear->filterMode = dg::FilterMode::Point;
    halfClear->SetPixel(0, 0, dg::Color(1, 1, 1, 0));
    struct Case {
        const char* name;
        const char* shader;
        dg::Color color;
        std::vector<std::pair<const char*, float>> floats;
        dg::Vector3 probe;  // world point to read
        dg::Color32 want;
        bool underRed;      // an opaque red quad behind
        bool fog;
    };
    const Case cases[] = {
        {"opaque", "Unlit/Color", {0, 1, 0, 1}, {}, {0, 0, 5}, {0, 255, 0, 255}, true, false},
        {"alpha blended over red", "Unlit/Transparent", {0, 0, 1, 0.5f}, {}, {0, 0, 5}, {128, 0, 128, 255}, true, false},
        {"additive over red", "Particles/Additive", {0, 0.5f, 0, 1}, {}, {0, 0, 5}, {255, 128, 0, 255}, true, false},
        {"cut-out, clear half", "Unlit/Transparent Cutout", {0, 1, 0, 1}, {}, {-0.5f, 0, 5}, {255, 0, 0, 255}, true, false},
        {"cut-out, solid half", "Unlit/Transparent Cutout", {0, 1, 0, 1}, {}, {0.5f, 0, 5}, {0, 255, 0, 255}, true, false},
        {"dissolved away", "Unlit/Dissolve", {0, 1, 0, 1}, {{"_Cutoff", 1.f}}, {0, 0, 5}, {255, 0, 0, 255}, true, false},
        {"not dissolved", "Unlit/Dissolve", {0, 1, 0, 1}, {{"_Cutoff", 0.f}}, {0, 0, 5}, {0, 255, 0, 255}, true, false},
        // Exponential squared at density 0.1, 5 units away: exp(-0.25) = 0.7788 of white over grey fog.
        {"fog", "Unlit/Color", {1, 1, 1, 1}, {}, {0, 0, 5}, {227, 227, 227, 255}, false, true},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::Camera* cam = PlainCamera();
        if (c.underRed) {
            auto red = std::make_shared<dg::Material>("Unlit/Color");
            red->set_color(dg::Color::red());
            QuadAt({0, 0, 6}, red, 4.f);
        }
        auto m = std::make_shared<dg::Material>(c.shader);
        m->set_color(c.color);
        if (std::string(c.shader).find("Cutout") != std::string::npos) m->set_mainTexture(halfClear);
        for (auto& [k, v] : c.floats) m->SetFloat(k, v);
        QuadAt({0, 0, 5}, m);
        dg::RenderSettings::fog = c.fog;
        dg::RenderSettings::fogMode = dg::FogMode::ExponentialSquared;
        dg::RenderSettings::fogDensity = 0.1f;
        dg::RenderSettings::fogColor = dg::Color(0.5f, 0.5f, 0.5f, 1);
        dg::Engine::Step();
        Picture pic = Grab();
        EXPECT_TRUE(Near(pic.AtWorld(*cam, c.probe), c.want, 3)) << c.name;
    }

    // Half dissolved: holes show the red quad behind, the rest stays green, and a rim takes the edge colour.
    dg::Engine::Reset();
    dg::Camera* cam = PlainCamera();
    auto red = std::make_shared<dg::Material>("Unlit/Color");
    red->set_color(dg::Color::red());
    QuadAt({0, 0, 6}, red, 4.f);
    auto m = std::make_shared<dg::Material>("Unlit/Dissolve");
    m->set_color(dg::Color::green());
    m->SetColor("_BColor", dg::Color::blue());
    auto* quad = QuadAt({0, 0, 5}, m);
    dg::MaterialPropertyBlock block; // the zombies drive the amount per renderer
    block.SetFloat("_Cutoff", 0.5f);
    quad->SetPropertyBlock(block);
    dg::Engine::Step();
    Picture pic = Grab();
    dg::Vector3 lo = cam->WorldToScreenPoint({-0.9f, -0.9f, 5}), hi = cam->WorldToScreenPoint({0.9f, 0.9f, 5});
    int counts[3] = {0, 0, 0}, total = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
            dg::Color32 c = pic.At(x, y);
            ++total;
            if (Near(c, {255, 0, 0, 255}, 3)) ++counts[0];
            else if (Near(c, {0, 255, 0, 255}, 3)) ++counts[1];
            else if (Near(c, {0, 0, 255, 255}, 3)) ++counts[2];
        }
    ASSERT_GT(total, 100);
    EXPECT_GT(counts[0], total / 10) << "holes";
    EXPECT_GT(counts[1], total / 10) << "what is left";
    EXPECT_GT(counts[2], total / 50) << "burning rim";
    EXPECT_EQ(counts[0] + counts[1] + counts[2], total) << "nothing else";
}

// A flat grid of (n + 1)^2 vertices facing the camera: a mesh too big to merge on the CPU.
std::shared_ptr<dg::Mesh> Grid(int n) {
    auto m = std::make_shared<dg::Mesh>("Grid");
    std::vector<dg::Vector3> v;
    std::vector<int> tris;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) v.emplace_back(static_cast<float>(x) / n - 0.5f, static_cast<float>(y) / n - 0.5f, 0.f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    m->set_vertices(std::move(v));
    m->set_triangles(std::move(tris));
    m->RecalculateNormals();
    return m;
}

TEST_F(GLTest, SharedMaterialsBatchIntoFewDrawCalls) {
    PlainCamera();
    auto m = std::make_shared<dg::Material>("Unlit/Color"); // white
    // Small meshes (the primitives) are merged into one buffer; big ones are drawn instanced.
    for (int i = 0; i < 100; ++i) {
        auto* go = dg::GameObject::Create("Crate");
        go->transform()->set_position({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 20});
        go->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Cube));
        go->AddComponent<dg::MeshRenderer>()->set_sharedMaterial(m);
    }
    auto grid = Grid(24);
    ASSERT_GT(grid->vertexCount(), 300);
    for (int i = 0; i < 30; ++i) {
        auto* go = dg::GameObject::Create("Wall");
        go->transform()->set_position({static_cast<float>(i % 6) * 2.f + 10.f, static_cast<float>(i / 6) * 2.f - 4.f, 30});
        go->AddComponent<dg::MeshFilter>()->set_sharedMesh(grid);
        go->AddComponent<dg::MeshRenderer>()->set_sharedMaterial(m);
    }
    auto tex = dg::Texture2D::Solid(4, 4, dg::Color::white());
    auto sprite = dg::Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.f);
    for (int i = 0; i < 50; ++i) {
        auto* go = dg::GameObject::Create("Icon");
        go->transform()->set_position({static_cast<float>(i % 10) - 4.5f, 0, 10 + static_cast<float>(i / 10)});
        go->AddComponent<dg::SpriteRenderer>()->sprite = sprite;
    }
    dg::Engine::Step();
    Picture pic = Grab();
    EXPECT_EQ(dg::Graphics::lastFrameStats().items, 180);
    EXPECT_EQ(renderer->lastFrameStats().instances, 30) << "the walls, in one instanced draw";
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3) << "merged crates, instanced walls, batched sprites";
    EXPECT_EQ(renderer->lastFrameStats().meshUploads, 1) << "the crates never reach the GPU as meshes";
    // Batching must lose no one: a sprite, a crate and a wall each still show white on black.
    dg::Camera* cam = dg::Camera::main();
    ASSERT_TRUE(cam);
    const dg::Color32 white(255, 255, 255, 255);
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {0.5f, 0.f, 10.f}), white, 2)) << "sprite";
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-4.5f, -4.5f, 19.5f}), white, 2)) << "crate";
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {20.f, 4.f, 30.f}), white, 2)) << "wall";
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {10.f, -5.f, 30.f}), {0, 0, 0, 255}, 2)) << "between the walls";
    EXPECT_EQ(renderer->lastFrameStats().mergedUploads, 1);

    // Standing still, the merged crates are not sent again. One crate moving leaves them once, for the small
    // buffer of what moves, in its new place; while it keeps moving (a gun before the camera) the others stay
    // unsent, and once it has stood still a while it rejoins them.
    dg::Engine::Step();
    Grab();
    EXPECT_EQ(renderer->lastFrameStats().mergedUploads, 0);
    EXPECT_EQ(renderer->lastFrameStats().meshUploads, 0);
    dg::Transform* crate = dg::GameObject::Find("Crate")->transform();
    crate->set_position({-6.f, -6.f, 20.f});
    dg::Engine::Step();
    pic = Grab();
    EXPECT_EQ(renderer->lastFrameStats().mergedUploads, 1);
    EXPECT_EQ(renderer->lastFrameStats().movingMerged, 1);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 4) << "the moving crate in a draw of its own";
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-6.f, -6.f, 19.5f}), white, 2)) << "the moved crate";
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-4.5f, -4.5f, 19.5f}), {0, 0, 0, 255}, 2)) << "where it stood";
    for (int i = 1; i <= 3; ++i) {
        crate->set_position({-6.f - 0.2f * static_cast<float>(i), -6.f, 20.f});
        dg::Engine::Step();
        pic = Grab();
        EXPECT_EQ(renderer->lastFrameStats().mergedUploads, 0) << i;
        EXPECT_EQ(renderer->lastFrameStats().movingMerged, 1) << i;
    }
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-6.6f, -6.f, 19.5f}), white, 2)) << "the crate where it moved on to";
    int rejoined = 0;
    for (int i = 0; i < 40; ++i) {
        dg::Engine::Step();
        pic = Grab();
        rejoined += renderer->lastFrameStats().mergedUploads;
    }
    EXPECT_EQ(rejoined, 1);
    EXPECT_EQ(renderer->lastFrameStats().movingMerged, 0);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-6.6f, -6.f, 19.5f}), white, 2)) << "the crate, back among the others";
}

// Merged meshes reach the vertex stage in world space, instanced ones with their model matrix; with a texture
// the fog is mixed per pixel, without one it goes into the vertex colour. A lit quad scaled three times (its
// normals grow with the scale when merged) comes out the same colour whichever way it was drawn.
TEST_F(GLTest, LightAndFogGiveTheSameColourWhicheverWayAMeshIsDrawn) {
    struct Case {
        const char* name;
        bool big; // too big to merge: drawn instanced
        bool textured;
    };
    const Case cases[] = {
        {"merged", false, false}, {"merged, textured", false, true},
        {"instanced", true, false}, {"instanced, textured", true, true},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::Camera* cam = PlainCamera();
        dg::RenderSettings::ambientLight = dg::Color(0.1f, 0.1f, 0.1f, 1);
        dg::RenderSettings::fog = true;
        dg::RenderSettings::fogMode = dg::FogMode::ExponentialSquared;
        dg::RenderSettings::fogDensity = 0.1f;
        dg::RenderSettings::fogColor = dg::Color(0.2f, 0.4f, 0.6f, 1);
        // A directional light shining along +z, straight onto the quad's face.
        dg::GameObject::Create("Sun")->AddComponent<dg::Light>()->intensity = 0.5f;
        auto m = std::make_shared<dg::Material>("Standard");
        m->set_color({1, 0.5f, 0.25f, 1});
        if (c.textured) m->set_mainTexture(dg::Texture2D::Solid(4, 4, dg::Color::white()));
        auto* quad = QuadAt({0, 0, 5}, m, 3.f);
        if (c.big) quad->GetComponent<dg::MeshFilter>()->set_sharedMesh(Grid(24));
        dg::Engine::Step();
        Picture pic = Grab();
        EXPECT_EQ(renderer->lastFrameStats().instances, c.big ? 1 : 0) << c.name;
        // Light 0.1 + 0.5 of (1, 0.5, 0.25); exp(-(0.1 * 5)^2) = 0.7788 of that over the fog colour.
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {0.4f, 0.4f, 5}), {130, 82, 64, 255}, 3)) << c.name;
    }
}

// A lamp close to the middle of a big wall lights a pool there that reaches none of the wall's corners: worked
// out per vertex it would leave the whole wall dark. Above the lowest quality level it is lit per pixel, at the
// lowest per vertex; a directional light keeps its colour either way.
TEST_F(GLTest, APointLightLightsThePixelsOfABigFaceAboveTheLowestQuality) {
    struct Case {
        const char* name;
        int level;
        bool textured;
        int centre; // expected red at the middle of the wall
    };
    // Range 2 at 1 m: (1 - 1/2)^2 = 0.25 of the lamp's white.
    const Case cases[] = {{"per pixel", 1, false, 64}, {"per pixel, textured", 3, true, 64}, {"lowest level", 0, false, 0}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::QualitySettings::SetQualityLevel(c.level);
        dg::Camera* cam = PlainCamera();
        dg::RenderSettings::ambientLight = dg::Color::black();
        PointLamp({0, 0, 4}, 2.f);
        auto m = std::make_shared<dg::Material>("Standard");
        if (c.textured) m->set_mainTexture(dg::Texture2D::Solid(4, 4, dg::Color::white()));
        QuadAt({0, 0, 5}, m, 8.f);
        dg::Engine::Step();
        Picture pic = Grab();
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {0, 0, 5}), {static_cast<std::uint8_t>(c.centre), static_cast<std::uint8_t>(c.centre),
                                                        static_cast<std::uint8_t>(c.centre), 255}, 4)) << c.name;
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {3.5f, 0, 5}), {0, 0, 0, 255}, 2)) << c.name << ": outside the lamp's range";
    }
}

// Three lamps over one big wall, each lighting its own pool: a level lights as many of them per pixel as it asks
// for, nearest the camera first, and the rest per vertex (whose pools fall between the wall's corners and so do
// not show), never dropping one from the frame.
TEST_F(GLTest, EachQualityLevelLightsItsCountOfLampsPerPixelNearestFirst) {
    struct Case {
        int level;
        int middle, left, right; // expected grey at each lamp's pool
    };
    // Range 2 at 1 m: (1 - 1/2)^2 = 0.25 of the lamp's white; the right lamp is the farthest from the camera.
    const Case cases[] = {{0, 0, 0, 0}, {1, 64, 64, 0}, {2, 64, 64, 64}, {5, 64, 64, 64}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::QualitySettings::SetQualityLevel(c.level);
        dg::Camera* cam = PlainCamera();
        dg::RenderSettings::ambientLight = dg::Color::black();
        for (float x : {0.f, -2.8f, 2.9f}) PointLamp({x, 0, 4}, 2.f);
        QuadAt({0, 0, 5}, std::make_shared<dg::Material>("Standard"), 8.f);
        dg::Engine::Step();
        Picture pic = Grab();
        auto grey = [](int v) { return dg::Color32(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 255); };
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {0, 0, 5}), grey(c.middle), 4)) << "level " << c.level << ", middle";
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {-2.8f, 0, 5}), grey(c.left), 4)) << "level " << c.level << ", left";
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {2.9f, 0, 5}), grey(c.right), 4)) << "level " << c.level << ", right";
    }
}

// The lamps lit per pixel reach a big coarse face by its box, wherever its middle is (a long floor with the lamp
// over one end); a detailed mesh near a lamp is lit per vertex, which over its close vertices still shows the
// pool; a small prop is lit per vertex too, with the lamp's colour at its vertices.
TEST_F(GLTest, PerPixelLampsGoToTheBigFacesTheyReachAndTheRestIsLitPerVertex) {
    enum class Kind { Coarse, Detailed, Dynamic };
    struct Case {
        const char* name;
        dg::Vector3 quadAt;
        float size;
        Kind kind;
        int centre, tolerance; // expected grey under the lamp
    };
    // Range 2 at 1 m: (1 - 1/2)^2 = 0.25 of the lamp's white. A mesh rewritten every frame (a skinned pose, at
    // any detail level) is lit per vertex however few its vertices: four corners out of the lamp's range.
    const Case cases[] = {{"a long face, the lamp over one end", {-7.f, 0, 5}, 16.f, Kind::Coarse, 64, 4},
                          {"a detailed face, per vertex", {0, 0, 5}, 8.f, Kind::Detailed, 64, 10},
                          {"a dynamic face of four corners, per vertex", {0, 0, 5}, 8.f, Kind::Dynamic, 0, 2}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::QualitySettings::SetQualityLevel(1);
        dg::Camera* cam = PlainCamera();
        dg::RenderSettings::ambientLight = dg::Color::black();
        PointLamp({0, 0, 4}, 2.f);
        auto* quad = QuadAt(c.quadAt, std::make_shared<dg::Material>("Standard"), c.size);
        if (c.kind == Kind::Detailed) quad->GetComponent<dg::MeshFilter>()->set_sharedMesh(Grid(64));
        if (c.kind == Kind::Dynamic) {
            auto posed = std::make_shared<dg::Mesh>(*dg::Mesh::Primitive(dg::PrimitiveType::Quad));
            posed->MarkDynamic();
            quad->GetComponent<dg::MeshFilter>()->set_sharedMesh(posed);
        }
        dg::Engine::Step();
        Picture pic = Grab();
        auto grey = [](int v) { return dg::Color32(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 255); };
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {0, 0, 5}), grey(c.centre), c.tolerance)) << c.name;
        EXPECT_TRUE(Near(pic.AtWorld(*cam, {2.5f, 0, 5}), grey(0), 2)) << c.name << ": outside the lamp's range";
    }
}

// Each draw works out per pixel only the lamps whose range reaches it, packed into its own short list: faces that
// share one material and one program, each under its own coloured lamp, show their own lamp's colour and no
// other's, a face under several lamps shows each pool, and the next frame follows the lamps as they are then.
TEST_F(GLTest, EachDrawWorksOutOnlyTheLampsThatReachItFrameByFrame) {
    struct Face {
        float x, width;
    };
    struct Case {
        const char* name;
        std::vector<Face> faces;
        dg::Color lamps[3]; // at x = -2.4, 0, 2.4
    };
    const dg::Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    const std::vector<Face> three = {{-2.4f, 1.2f}, {0.f, 1.2f}, {2.4f, 1.2f}};
    const Case cases[] = {
        {"a face under each lamp", three, {red, green, blue}},
        {"the same faces, the lamps' colours turned", three, {green, blue, red}},
        {"one wide face under all three", {{0.f, 8.f}}, {red, green, blue}},
        {"a face under two lamps", {{-1.2f, 3.6f}}, {blue, red, green}},
    };
    const float lampX[3] = {-2.4f, 0.f, 2.4f};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::QualitySettings::SetQualityLevel(5);
        dg::Camera* cam = PlainCamera();
        dg::RenderSettings::ambientLight = dg::Color::black();
        dg::Light* lamps[3];
        for (int i = 0; i < 3; ++i) lamps[i] = PointLamp({lampX[i], 0, 4}, 2.f, c.lamps[i]);
        auto material = std::make_shared<dg::Material>("Standard");
        for (const Face& f : c.faces) QuadAt({f.x, 0, 5}, material)->transform()->set_localScale({f.width, 1.2f, 1});
        for (int frame = 0; frame < 2; ++frame) {
            // The second frame with the end lamps' colours swapped: every list must follow.
            if (frame == 1) std::swap(lamps[0]->color, lamps[2]->color);
            dg::Engine::Step();
            Picture pic = Grab();
            for (int i = 0; i < 3; ++i) {
                bool faceThere = false;
                for (const Face& f : c.faces) faceThere = faceThere || std::fabs(lampX[i] - f.x) < f.width / 2.f;
                // Range 2 at 1 m: (1 - 1/2)^2 = 0.25 of the lamp's colour. A face 1.2 m wide under one lamp is
                // out of the next lamp's range; lit per vertex its corners would give its middle half as much.
                const dg::Color l = lamps[i]->color;
                auto quarter = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 64.f)); };
                const dg::Color32 want = faceThere ? dg::Color32(quarter(l.r), quarter(l.g), quarter(l.b), 255)
                                                   : dg::Color32(0, 0, 0, 255);
                EXPECT_TRUE(Near(pic.AtWorld(*cam, {lampX[i], 0, 5}), want, 4))
                    << c.name << ", frame " << frame << ", lamp " << i;
            }
        }
    }
}

// The frame's clear to black is left to a first camera that clears the whole window itself; a camera that
// leaves part of the window, or clears only depth, has the frame cleared first, and what it leaves is black.
TEST_F(GLTest, TheFrameIsClearedOnceWhenItsFirstCameraClearsTheWholeWindow) {
    struct Case {
        const char* name;
        dg::Rect rect;
        dg::CameraClearFlags flags;
        int clears;
    };
    const Case cases[] = {{"whole window", {0, 0, 1, 1}, dg::CameraClearFlags::SolidColor, 1},
                          {"left half", {0, 0, 0.5f, 1}, dg::CameraClearFlags::SolidColor, 2},
                          {"depth only", {0, 0, 1, 1}, dg::CameraClearFlags::Depth, 2}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::Camera* cam = PlainCamera();
        // Red frames first: what they left in the buffers must not show through.
        cam->backgroundColor = dg::Color(1, 0, 0, 1);
        for (int i = 0; i < 2; ++i) {
            dg::Engine::Step();
            Grab();
        }
        cam->backgroundColor = dg::Color(0, 0, 1, 1);
        cam->clearFlags = c.flags;
        cam->rect = c.rect;
        dg::Engine::Step();
        Picture pic = Grab();
        EXPECT_EQ(renderer->lastFrameStats().clears, c.clears) << c.name;
        const bool blue = c.flags == dg::CameraClearFlags::SolidColor;
        EXPECT_TRUE(Near(pic.At(kWidth / 4, kHeight / 2), blue ? dg::Color32(0, 0, 255, 255) : dg::Color32(0, 0, 0, 255), 2)) << c.name;
        const bool rightCovered = c.rect.width >= 1.f && blue;
        EXPECT_TRUE(Near(pic.At(kWidth * 3 / 4, kHeight / 2), rightCovered ? dg::Color32(0, 0, 255, 255) : dg::Color32(0, 0, 0, 255), 2))
            << c.name << ", right half";
    }
}

// A big mesh whose vertices change every frame (a skinned body) sends its vertices each frame and its triangles
// once; new triangles are sent and drawn, not the old ones.
TEST_F(GLTest, ABigMeshSendsItsTrianglesAgainOnlyWhenTheyChange) {
    dg::Camera* cam = PlainCamera();
    auto grid = Grid(24);
    const std::vector<dg::Vector3> rest = grid->vertices();
    auto* quad = QuadAt({0, 0, 5}, std::make_shared<dg::Material>("Unlit/Color"), 4.f);
    quad->GetComponent<dg::MeshFilter>()->set_sharedMesh(grid);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<dg::Vector3> v = rest;
        for (auto& p : v) p.y += 0.01f * static_cast<float>(frame);
        grid->set_vertices(std::move(v));
        dg::Engine::Step();
        Grab();
        EXPECT_EQ(renderer->lastFrameStats().meshUploads, 1) << frame;
        EXPECT_EQ(renderer->lastFrameStats().indexUploads, frame == 0 ? 1 : 0) << frame;
    }
    // Only the left half's triangles from now on: the right half goes dark.
    std::vector<int> left;
    const auto& all = grid->GetTriangles(0);
    for (std::size_t t = 0; t + 2 < all.size(); t += 3)
        if (rest[static_cast<std::size_t>(all[t])].x < 0.f && rest[static_cast<std::size_t>(all[t + 1])].x <= 0.f &&
            rest[static_cast<std::size_t>(all[t + 2])].x <= 0.f) {
            left.insert(left.end(), {all[t], all[t + 1], all[t + 2]});
        }
    grid->SetTriangles(left, 0);
    dg::Engine::Step();
    Picture pic = Grab();
    EXPECT_EQ(renderer->lastFrameStats().indexUploads, 1);
    const dg::Color32 white(255, 255, 255, 255), black(0, 0, 0, 255);
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-1.f, 0.f, 5.f}), white, 2)) << "left half";
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {1.f, 0.f, 5.f}), black, 2)) << "right half";
}

// In a window, realtimeSinceStartup is the wall clock: time that no frame measured (a frame handed 0 s, a
// minimised spell) still counts, while the game's clocks take only what the frames were given.
TEST_F(GLTest, AWindowedFrameReadsRealTimeFromTheWallClock) {
    dg::Engine::RunFrame(0.f);
    const double before = dg::Time::realtimeSinceStartupAsDouble();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    dg::Engine::RunFrame(0.f);
    EXPECT_GE(dg::Time::realtimeSinceStartupAsDouble() - before, 0.05);
    EXPECT_FLOAT_EQ(dg::Time::unscaledTime(), 0.f);
}

// The picture `deadgaze --screenshot` wrote (tests/screenshot_check.sh passes its path): the same checks, on the
// program's own output. Needs no display; skips when no file is given.
// A PNG the program wrote, decoded into `tex`; false when it cannot be read.
bool LoadScreenshot(const char* file, dg::Texture2D& tex) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tex.LoadImage(bytes);
}

// A frame of the hospital battle as the program drew it (tests/screenshot_check.sh): a textured, lamp-lit ward
// has thousands of distinct colours; the untextured room of flat boxes under one light had a few hundred (the
// HUD's glyphs and the gun included), so a lost texture or a dark frame falls far below the bar.
TEST(ProgramScreenshot, TheMapAndEveryBattleSceneShowATexturedPlace) {
    // A list of pictures (the map, then one per battle scene), separated by colons.
    const char* files = std::getenv("DEADGAZE_BATTLE_SCREENSHOT_FILE");
    if (!files || !*files) GTEST_SKIP() << "DEADGAZE_BATTLE_SCREENSHOT_FILE not set";
    std::stringstream list(files);
    std::string file;
    int pictures = 0;
    while (std::getline(list, file, ':')) {
        if (file.empty()) continue;
        ++pictures;
        dg::Texture2D tex(1, 1);
        ASSERT_TRUE(LoadScreenshot(file.c_str(), tex)) << file;
        std::set<std::uint32_t> colours;
        for (const dg::Color32& c : tex.GetPixels32())
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
        EXPECT_GE(colours.size(), static_cast<std::size_t>(kTexturedBattleColours)) << file;
    }
    EXPECT_GT(pictures, 0) << files;
}

TEST(ProgramScreenshot, ShowsTheTestScene) {
    const char* file = std::getenv("DEADGAZE_SCREENSHOT_FILE");
    if (!file || !*file) GTEST_SKIP() << "DEADGAZE_SCREENSHOT_FILE not set";
    dg::Texture2D tex(1, 1);
    ASSERT_TRUE(LoadScreenshot(file, tex)) << file;
    Picture pic;
    pic.width = tex.width();
    pic.height = tex.height();
    for (int y = pic.height - 1; y >= 0; --y) // texture rows run from the bottom
        for (int x = 0; x < pic.width; ++x) {
            dg::Color32 c = tex.GetPixel32(x, y);
            pic.rgba.insert(pic.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Screen::SetResolution(pic.width, pic.height);
    dg::Resources::SetAssetRoot(kData);
    dg::SceneManager::ReloadBuildList();
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    ASSERT_TRUE(dg::Camera::main());
    CheckRenderTestPicture(pic, *dg::Camera::main());
    dg::Engine::Reset();
    dg::Screen::ResetToDefaults();
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::SceneManager::ReloadBuildList();
    dg::Debug::SetEchoToStderr(true);
}

} // namespace
