// The promise that lets every game test run without a display: each render component can be made, authored,
// drawn and destroyed through the null back end, and only the GL back end ever sees GL or SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Registry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "RenderFixture.h"

namespace {

using render_test::RenderTest;

TEST_F(RenderTest, EveryRenderComponentLivesAFrameWithTheNullBackEnd) {
    dg::Graphics::SetBackend(nullptr); // the back end every game test gets
    MakeCamera();
    const char* const names[] = {"Camera", "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer",
                                 "TextMesh", "LineRenderer", "TrailRenderer", "ParticleSystem",
                                 "ParticleSystemRenderer", "Light", "LODGroup"};
    for (const char* name : names) {
        const dg::ComponentType* type = dg::ComponentRegistry::Find(name);
        ASSERT_TRUE(type && type->factory) << name << " is not registered for scene files";
        auto* go = dg::GameObject::Create(name);
        ASSERT_TRUE(go->AddComponent(*type)) << name;
    }
    dg::Engine::Step(3);
    EXPECT_EQ(dg::Graphics::lastFrameStats().views, 2) << "two cameras drew";
    for (const char* name : names) dg::Destroy(dg::GameObject::Find(name));
    dg::Engine::Step(2); // destroyed at the end of the first
    EXPECT_EQ(dg::Graphics::lastFrameStats().views, 1);
    EXPECT_EQ(dg::Graphics::lastFrameStats().items, 0);
    EXPECT_FALSE(log.Contains("rror")) << "no component failed";
}

// Nothing drawn, nothing collected: with no back end attached the walk still runs the cameras (their listeners
// hear every render) but asks no renderer for geometry; any back end, even one that draws nothing itself, gets
// the full plan.
TEST_F(RenderTest, WithoutABackEndTheWalkCollectsNothing) {
    struct Listener : dg::Component, dg::CameraEvents {
        int renders = 0;
        void OnPreRender() override { ++renders; }
    };
    dg::Camera* cam = MakeCamera();
    auto* listener = cam->gameObject()->AddComponent<Listener>();
    auto* cube = dg::GameObject::Create("cube");
    cube->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Cube));
    auto* r = cube->AddComponent<dg::MeshRenderer>();
    struct Case {
        const char* name;
        std::shared_ptr<dg::RenderBackend> backend;
        int items;
    };
    const Case cases[] = {
        {"no back end", nullptr, 0},
        {"a back end that draws nothing", std::make_shared<dg::RenderBackend>(), 1},
        {"the recording back end", backend, 1},
    };
    for (const Case& c : cases) {
        dg::Graphics::SetBackend(c.backend);
        const int before = listener->renders;
        dg::Engine::Step();
        EXPECT_EQ(dg::Graphics::lastFrameStats().views, 1) << c.name;
        EXPECT_EQ(dg::Graphics::lastFrameStats().items, c.items) << c.name;
        EXPECT_EQ(listener->renders, before + 1) << c.name;
        EXPECT_EQ(r->isVisible(), c.items > 0) << c.name << ": visible means drawn";
    }
    EXPECT_EQ(backend->views.size(), 1u);
    EXPECT_TRUE(backend->Drew(r));
}

// Only src/engine/gl may include GL, SDL or a GL loader; everything else reaches the window and the GPU
// through its headers.
TEST(BackEndSeam, NothingOutsideTheGlBackEndIncludesGlOrSdl) {
    namespace fs = std::filesystem;
    const std::regex include(R"(#\s*include\s*[<"](SDL|SDL2/|GL/|GLES|EGL/|KHR/|glad|epoxy|GLFW))");
    const fs::path root = DEADGAZE_SOURCE_DIR;
    const fs::path backEnd = root / "src/engine/gl";
    int scanned = 0;
    for (const char* top : {"src", "tests", "bench", "tools"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
            auto rel = p.lexically_relative(backEnd);
            if (!rel.empty() && *rel.begin() != "..") continue; // inside the back end
            std::ifstream in(p);
            std::stringstream text;
            text << in.rdbuf();
            ++scanned;
            EXPECT_FALSE(std::regex_search(text.str(), include)) << p.lexically_relative(root).string();
        }
    }
    EXPECT_GT(scanned, 50);
}

} // namespace
