// Layer names, masks and the collision matrix from Settings/physics.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "PhysicsFixture.h"

namespace {

// Checks how layer names, masks and the collision matrix are read from the settings, and how masks
// are read from scene templates. The tests are mostly tables of cases, each giving an input, the
// expected value and, where input is bad, a part of the expected message. Layer settings and the
// asset root are shared by the whole process, so a test that changes them must put them back.
// Engine::Reset drops run-time matrix changes and has the settings read again from the current
// asset root.
class LayersTest : public physics_test::PhysicsTest {};

TEST_F(LayersTest, TheGameLayersHaveTheirNumbers) {
    struct Case {
        const char* name;
        int layer;
    };
    // The last three rows are misses and give -1: an unknown name, an empty one, and "zombie",
    // since lookup is case-sensitive.
    const Case cases[] = {
        {"Default", 0},     {"Ignore Raycast", 2}, {"UI", 8},        {"StaticObject", 9}, {"DynamicObject", 10},
        {"Fence", 11},      {"Zombie", 12},        {"Bullet", 13},   {"Ground", 14},      {"Equipment", 15},
        {"Bip", 16},        {"ZombiePart", 17},    {"Consumable", 18}, {"Roof", 25},      {"UILoading", 31},
        {"NoSuchLayer", -1}, {"", -1},             {"zombie", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dg::LayerMask::NameToLayer(c.name), c.layer) << c.name;
        if (c.layer >= 0) {
            EXPECT_EQ(dg::LayerMask::LayerToName(c.layer), c.name) << c.name;
        }
    }
    // Layer 3 is in range but has no name, while -1 and 32 lie just outside 0..31; all three give
    // an empty string.
    EXPECT_EQ(dg::LayerMask::LayerToName(3), "");
    EXPECT_EQ(dg::LayerMask::LayerToName(-1), "");
    EXPECT_EQ(dg::LayerMask::LayerToName(32), "");
}

TEST_F(LayersTest, MasksByNameMatchTheGameConstants) {
    // Each layer sets the bit of its number: Zombie is 12 and Equipment 15, so 4096 + 32768 =
    // 36864.
    EXPECT_EQ(dg::LayerMask::GetMask({"Zombie", "Equipment"}), 36864);
    EXPECT_EQ(dg::LayerMask::GetMask({"DynamicObject", "Zombie", "Ground", "Equipment", "Roof"}), 33608704);
    EXPECT_EQ(dg::LayerMask::GetMask({"DynamicObject", "Fence", "Ground", "Roof"}), 33573888);
    // Layer 31 is the sign bit, so this mask is negative as an int.
    EXPECT_EQ(dg::LayerMask::GetMask({"UILoading"}), static_cast<int>(0x80000000u));
    // An unknown name adds no bit and leaves the others in place.
    EXPECT_EQ(dg::LayerMask::GetMask({"Zombie", "Nope"}), 1 << 12);
    EXPECT_EQ(dg::LayerMask::GetMask(std::vector<std::string>{"Ground"}), 1 << 14);
}

TEST_F(LayersTest, TheCollisionMatrixComesFromTheSettingsAndIsSymmetric) {
    auto layer = [](const char* n) { return dg::LayerMask::NameToLayer(n); };
    struct Case {
        const char* a;
        const char* b;
        bool ignored;
    };
    const Case cases[] = {
        {"Zombie", "Zombie", true}, {"Zombie", "Bip", true},       {"Zombie", "Ground", false},
        {"UI", "Default", true},    {"UILoading", "UILoading", true}, {"Bip", "Ground", false},
        {"Consumable", "Zombie", false}, {"Default", "Default", false},
    };
    // Asks in both orders, as a pair stored one way round would pass half of the checks.
    for (const Case& c : cases) {
        EXPECT_EQ(dg::Physics::GetIgnoreLayerCollision(layer(c.a), layer(c.b)), c.ignored) << c.a << "/" << c.b;
        EXPECT_EQ(dg::Physics::GetIgnoreLayerCollision(layer(c.b), layer(c.a)), c.ignored) << c.b << "/" << c.a;
    }
    dg::Physics::IgnoreLayerCollision(0, 14);
    EXPECT_TRUE(dg::Physics::GetIgnoreLayerCollision(14, 0));
    dg::Physics::IgnoreLayerCollision(0, 14, false);
    EXPECT_FALSE(dg::Physics::GetIgnoreLayerCollision(0, 14));
    // A reset reads the file again, dropping run-time changes.
    dg::Physics::IgnoreLayerCollision(0, 9);
    dg::Engine::Reset();
    EXPECT_FALSE(dg::Physics::GetIgnoreLayerCollision(0, 9));
}

TEST_F(LayersTest, ABadSettingsFileIsReportedAndFallsBackFieldByField) {
    struct Case {
        const char* name;
        const char* text; // null: no file at all
        const char* error;
        int zombieLayer;
        bool zombiesCollide;
        float gravityY;
    };
    // One bad entry must not spoil the rest: layer 40 is refused but Zombie keeps 12, and the pair
    // before "Ghost" still applies. In the last row the file has no layers at all, and that isn't
    // reported.
    const Case cases[] = {
        {"no file", nullptr, "Settings/physics.json not found", -1, true, -9.81f},
        {"not json", "{nope", "is not a JSON object", -1, true, -9.81f},
        {"bad layer number", R"({"layers": {"12": "Zombie", "40": "Far"}})", "layer \"40\" needs a number 0..31", 12, true, -9.81f},
        {"unknown layer in a pair", R"({"layers": {"12": "Zombie"}, "ignoredCollisions": [["Zombie", "Zombie"], ["Ghost", "*"]]})",
         "unknown layer \"Ghost\"", 12, false, -9.81f},
        {"bad gravity", R"({"gravity": "down"})", "\"gravity\" must be [x, y, z]", -1, true, -9.81f},
        {"good gravity", R"({"gravity": [0, -3, 0]})", nullptr, -1, true, -3.f},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        if (c.text) dir.Write("Settings/physics.json", c.text);
        dg::Resources::SetAssetRoot(dir.path());
        dg::Engine::Reset();
        // The log is cleared after the reset, yet the errors are expected further down, so the
        // settings have to be read by the lookups that follow, not inside Reset.
        log.Clear();
        EXPECT_EQ(dg::LayerMask::NameToLayer("Zombie"), c.zombieLayer) << c.name;
        // Default is layer 0 even when the file is missing or doesn't name it.
        EXPECT_EQ(dg::LayerMask::NameToLayer("Default"), 0) << c.name;
        // Uses the number 12, because in several cases the name Zombie doesn't resolve.
        EXPECT_EQ(dg::Physics::GetIgnoreLayerCollision(12, 12), !c.zombiesCollide) << c.name;
        EXPECT_FLOAT_EQ(dg::Physics::gravity().y, c.gravityY) << c.name;
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error)) << c.name << ": " << (log.lines().empty() ? "" : log.lines().front());
        } else {
            // The streamed front() is evaluated only if the check fails, when there is at least
            // one line. The branch above can fail with an empty log, so it tests for that first.
            EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.lines().front();
        }
    }
    // The temporary directories went out of scope with the loop, so later tests need the real
    // assets back.
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::Engine::Reset();
}

TEST_F(LayersTest, SceneFilesAuthorMasksAsNumbersNamesOrLists) {
    struct Case {
        const char* name;
        const char* mask;
        int expected;
        const char* error;
    };
    // A bad list entry is dropped and the rest kept, so [40] gives 0, but a value unusable as a
    // whole gives -1, every layer. 4294967295 is 2^32 - 1, the same 32 bits as -1, while
    // 8589934592 is 2^33 and doesn't fit.
    const Case cases[] = {
        {"number", "36864", 36864, nullptr},
        {"one name", "\"Ground\"", 1 << 14, nullptr},
        {"names and numbers", "[\"Zombie\", 15]", 36864, nullptr},
        {"the sign bit", "-2147483648", static_cast<int>(0x80000000u), nullptr},
        {"all bits unsigned", "4294967295", -1, nullptr},
        {"unknown name", "[\"Zombie\", \"Nope\"]", 1 << 12, "unknown layer \"Nope\""},
        {"layer out of range", "[40]", 0, "layer number 40 outside 0..31"},
        {"too wide", "8589934592", -1, "does not fit 32 bits"},
        {"wrong kind", "true", -1, "expected a layer mask"},
    };
    for (const Case& c : cases) {
        // The mask is pasted in as raw JSON, which is why names in the table carry their own
        // quotes.
        std::string text = std::string(R"({"name": "Nav", "components": [{"type": "NavMeshSurface", "layerMask": )") +
                           c.mask + "}]}";
        auto t = dg::Template::FromJson(nlohmann::json::parse(text), "Prefab/Nav");
        dg::GameObject* g = dg::Instantiate(t);
        // A bad mask is reported but must not stop the object from being created.
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->GetComponent<dg::NavMeshSurface>()->layerMask.value, c.expected) << c.name;
        if (c.error) {
            // Must be an ASSERT, as front() on an empty list is undefined.
            ASSERT_FALSE(t->errors().empty()) << c.name;
            EXPECT_NE(t->errors().front().find(c.error), std::string::npos) << c.name << ": " << t->errors().front();
        } else {
            EXPECT_TRUE(t->errors().empty()) << c.name << ": " << t->errors().front();
        }
        dg::DestroyImmediate(g);
    }
}

} // namespace
