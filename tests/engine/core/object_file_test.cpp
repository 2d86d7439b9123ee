// Scene and template files nested too deeply to build: refused whole, before anything is built from them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

namespace {

// An object whose children nest `levels` objects deep (each level is an object and its "children" list).
std::string NestedChildren(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// An object with one component whose field holds lists nested `levels` deep.
std::string NestedField(int levels) {
    return R"({"name": "n", "components": [{"type": "Transform", "deep": )" + std::string(levels, '[') +
           std::string(levels, ']') + "}]}";
}

struct DepthCase {
    const char* name;
    // Used bare as a template and wrapped in {"objects": [...]} as a scene, which adds two levels.
    // Each row's verdict must hold for both.
    std::string object; // the template's object, or the scene's only root
    bool refused;
};

// With a limit of 256, half of it is 128 levels and nests 2 * 128 + 1 = 257 deep, one too many.
// 100 levels nest 201 deep, or 203 inside a scene, and pass. The refused rows must stay ahead of
// the accepted ones, because the template test counts live objects without resetting the world.
std::vector<DepthCase> DepthCases() {
    return {
        {"children 20,000 levels deep", NestedChildren(20000), true},
        {"lists 30,000 levels deep in a field", NestedField(30000), true},
        {"children one level past the limit", NestedChildren(static_cast<int>(dg::kMaxObjectFileNesting) / 2), true},
        {"children 100 levels deep", NestedChildren(100), false},
        // Brackets inside a string are text, not nesting.
        {"brackets inside a name", R"({"name": ")" + std::string(5000, '[') + R"(\"{"})", false},
    };
}

class ObjectFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(dir.path());
        dg::SceneManager::ReloadBuildList();
    }
    // Counts by IsAlive and not by the size of the list, so an entry that is already dead does not
    // add to the number.
    std::size_t LiveObjects() const {
        std::size_t n = 0;
        for (auto& g : dg::World::Get().objects) n += g->IsAlive() ? 1 : 0;
        return n;
    }
    testing_support::TempDir dir;
};

TEST_F(ObjectFileTest, NestingIsMeasuredOutsideStringsAndTheScanStopsPastTheLimit) {
    struct Case { const char* text; std::size_t limit; std::size_t expected; };
    // In the second row the object, two lists, inner object and empty list make 5. Six open
    // brackets with a limit of 3 return 4, so a result above the limit means "too deep" and not
    // the real depth.
    const Case cases[] = {
        {"{}", 10, 1},
        {R"({"a": [1, [2, {"b": []}]]})", 10, 5},
        {R"({"a": "[[[[\"[[["})", 10, 1},
        {R"(["\\", []])", 10, 2}, // an escaped backslash does not escape the closing quote
        {"[[[[[[", 3, 4},         // past the limit: limit + 1, however deep the text goes
        {"not json", 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(dg::JsonNesting(c.text, c.limit), c.expected) << c.text;
}

TEST_F(ObjectFileTest, ATemplateNestedTooDeeplyIsRefusedBeforeAnythingIsBuilt) {
    for (const DepthCase& c : DepthCases()) {
        // All rows use the same template path, so a cached copy would be returned in place of the
        // file just written.
        dg::Template::ClearCache();
        dir.Write("Prefab/Deep.json", c.object);
        // The refusal text is the same for each refused row, so an old line would satisfy the
        // check below.
        log.Clear();
        auto t = dg::Template::Load("Prefab/Deep");
        if (!c.refused) {
            ASSERT_TRUE(t) << c.name;
            EXPECT_NE(dg::Instantiate(t), nullptr) << c.name;
            continue;
        }
        EXPECT_FALSE(t) << c.name;
        EXPECT_TRUE(log.Contains("Template Prefab/Deep is nested deeper than 256 levels")) << c.name;
        EXPECT_EQ(LiveObjects(), 0u) << c.name;
    }
}

TEST_F(ObjectFileTest, ASceneNestedTooDeeplyIsRefusedAndTheSceneOnShowStays) {
    dir.Write("Scenes/Calm.json", R"({"objects": [{"name": "calm"}]})");
    for (const DepthCase& c : DepthCases()) {
        dg::Engine::Reset();
        dir.Write("Scenes/build.json", R"({"scenes": ["Calm", "Deep"]})");
        // The wrapper puts the row's object in as the only root of the scene.
        dir.Write("Scenes/Deep.json", R"({"objects": [)" + c.object + "]}");
        dg::SceneManager::ReloadBuildList();
        ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0)) << c.name;
        log.Clear();
        EXPECT_EQ(dg::SceneManager::LoadSceneImmediate(1), !c.refused) << c.name;
        // The file check has to agree with the load: no errors for an accepted scene, at least one
        // for a refused one.
        EXPECT_EQ(dg::SceneManager::CheckSceneFile(1).empty(), !c.refused) << c.name;
        if (!c.refused) continue;
        EXPECT_TRUE(log.Contains("Scene file Scenes/Deep.json is nested deeper than 256 levels")) << c.name;
        EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, 0) << c.name;
        EXPECT_NE(dg::GameObject::Find("calm"), nullptr) << c.name;
        // The one live object is "calm": the refused load has neither removed it nor left a
        // half-built object behind.
        EXPECT_EQ(LiveObjects(), 1u) << c.name;
    }
}

TEST_F(ObjectFileTest, AFirstSceneThatCannotBeReadIsReportedAsAFailedLoad) {
    struct Case { const char* name; const char* text; };
    // A null text means that no file is written, which makes the scene listed but missing.
    const Case cases[] = {{"missing", nullptr}, {"not JSON", "{\"objects\": ["}, {"a list, not an object", "[]"}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        std::filesystem::remove(dir.path() / "Scenes/First.json");
        dir.Write("Scenes/build.json", R"({"scenes": ["First"]})");
        if (c.text) dir.Write("Scenes/First.json", c.text);
        dg::SceneManager::ReloadBuildList();
        EXPECT_FALSE(dg::SceneManager::LoadSceneImmediate(0)) << c.name;
        // With no earlier scene to fall back on, a failed load must leave no valid active scene.
        EXPECT_FALSE(dg::SceneManager::GetActiveScene().IsValid()) << c.name;
    }
}

} // namespace
