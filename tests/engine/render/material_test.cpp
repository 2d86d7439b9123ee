// Materials: what a shader name means, named values, instance copies, property blocks, textures, sprites and
// the forms scene files write them in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

namespace {

// Sets values on materials, textures and sprites and reads them back, without running a frame.
// Data comes in by two roads: direct calls on the objects, and JSON or PNG files below the asset
// root, which is global and must be set before the first load. Files are read through Load, or
// through a Template that is instantiated so its renderers can be inspected. Several checks
// compare pointers rather than contents, because sharing one object is part of what is tested. Bad
// data is expected to give a log line, a template error or a false result while the test carries
// on.
class MaterialTest : public testing_support::EngineTest {};

TEST_F(MaterialTest, ShaderNamesChooseLightingBlendingCullingAndQueue) {
    struct Case {
        const char* shader;
        bool lit;
        dg::BlendMode blend;
        bool dissolve, cullBack;
        int queue;
    };
    using B = dg::BlendMode;
    // An empty name acts as Standard. Cutout wins when a name also says Transparent, so those rows
    // get queue 2450 and keep back-face culling. Rows that blend, by alpha or additively, drop the
    // culling and go to 3000. The dissolve row is opaque in blend mode yet still queued at 2450.
    const Case cases[] = {
        {"Standard", true, B::Opaque, false, true, 2000},
        {"", true, B::Opaque, false, true, 2000},
        {"Mobile/Diffuse", true, B::Opaque, false, true, 2000},
        {"Unlit/Color", false, B::Opaque, false, true, 2000},
        {"Unlit/Texture", false, B::Opaque, false, true, 2000},
        {"Legacy Shaders/Transparent/Cutout/Diffuse", true, B::Cutout, false, true, 2450},
        {"Unlit/Transparent Cutout", false, B::Cutout, false, true, 2450},
        {"Legacy Shaders/Transparent/Diffuse", true, B::AlphaBlend, false, false, 3000},
        {"Unlit/Transparent", false, B::AlphaBlend, false, false, 3000},
        {"Particles/Additive", false, B::Additive, false, false, 3000},
        {"Mobile/Particles/Alpha Blended", false, B::AlphaBlend, false, false, 3000},
        {"Sprites/Default", false, B::AlphaBlend, false, false, 3000},
        {"GUI/Text Shader", false, B::AlphaBlend, false, false, 3000},
        {"Custom/Dissolve_TexturCoords", true, B::Opaque, true, true, 2450},
    };
    for (const Case& c : cases) {
        dg::ShaderInfo s = dg::ShaderInfo::For(c.shader);
        EXPECT_EQ(s.lit, c.lit) << c.shader;
        EXPECT_EQ(s.blend, c.blend) << c.shader;
        EXPECT_EQ(s.dissolve, c.dissolve) << c.shader;
        EXPECT_EQ(s.cullBack, c.cullBack) << c.shader;
        EXPECT_EQ(s.renderQueue, c.queue) << c.shader;
    }
}

// A name holds one value of one kind. Asking for another kind, or for a name that was not set,
// returns a default instead of converting.
TEST_F(MaterialTest, NamedValuesReadBackByKindAndFallBackOtherwise) {
    dg::Material m("Standard");
    // White is the default of color() on a fresh material; GetColor on an unset name gives clear
    // instead.
    EXPECT_EQ(m.color(), dg::Color::white());
    m.SetFloat("_Cutoff", 0.3f);
    m.SetColor("_Color", {1, 0, 0, 1});
    // x and y are the texture scale, z and w its offset.
    m.SetVector("_MainTex_ST", {0.5f, 1, 0.5f, 0});
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.3f);
    EXPECT_EQ(m.color(), dg::Color(1, 0, 0, 1));
    EXPECT_EQ(m.mainTextureScale(), dg::Vector2(0.5f, 1));
    EXPECT_EQ(m.mainTextureOffset(), dg::Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(m.GetFloat("_Color"), 0.f) << "a colour read as a float";
    EXPECT_EQ(m.GetColor("_Missing"), dg::Color::clear());
    // Storing the float discards the colour, so the read below gives clear and not the earlier
    // red.
    m.SetFloat("_Color", 2.f); // the name now holds a float
    EXPECT_EQ(m.GetColor("_Color"), dg::Color::clear());
    EXPECT_EQ(m.renderQueue(), 2000);
    m.set_renderQueue(2900);
    EXPECT_EQ(m.renderQueue(), 2900);
    // -1 removes the override, and the queue comes from the shader again.
    m.set_renderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000);
    // Casting an out-of-range float to int is undefined in C++, so the value has to be limited
    // first. 2147483520 is 2^31 - 128, the largest float that still fits an int.
    m.SetFloat("_Huge", 1e30f);
    EXPECT_EQ(m.GetInt("_Huge"), 2147483520) << "float to int saturates";
}

// Renderer a goes through material() and b stays on the shared one, so a change leaking from one
// to the other would show.
TEST_F(MaterialTest, RendererMaterialIsAnOwnCopyMadeOnceAndBlocksAreCopiedIn) {
    auto shared = std::make_shared<dg::Material>("Unlit/Color");
    shared->name = "Red";
    auto* a = dg::GameObject::Create("a")->AddComponent<dg::MeshRenderer>();
    auto* b = dg::GameObject::Create("b")->AddComponent<dg::MeshRenderer>();
    a->set_sharedMaterial(shared);
    b->set_sharedMaterial(shared);
    // The first call clones the shared material; later calls return that same clone, so edits made
    // through this pointer last.
    dg::Material* own = a->material();
    own->set_color({0, 1, 0, 1});
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(own->name, "Red (Instance)");
    EXPECT_EQ(shared->color(), dg::Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);

    dg::MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 1, 1, 0.25f});
    block.SetVector("_MainTex_ST", {0.5f, 1, 0.5f, 0});
    b->SetPropertyBlock(block);
    block.Clear(); // the renderer kept its own copy
    dg::MaterialPropertyBlock out;
    // The alpha of 0.25 comes back although the source block is empty by now.
    b->GetPropertyBlock(out);
    EXPECT_FLOAT_EQ(out.GetColor("_Color").a, 0.25f);
    EXPECT_TRUE(b->HasPropertyBlock());
    // The block has been empty since Clear, and setting an empty block removes the renderer's
    // block instead of storing an empty one.
    b->SetPropertyBlock(block);
    EXPECT_FALSE(b->HasPropertyBlock());
}

TEST_F(MaterialTest, FilesWriteMaterialsInlineOrByPathAndIdenticalInlineOnesAreShared) {
    testing_support::TempDir dir;
    // The last two hex digits of the colour are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    // Queue 2460 matches no row of the shader table, so reading it back shows the file's value was
    // used.
    dir.Write("Materials/Dissolve.json", R"({"shader": "Custom/Dissolve", "color": "#FF000080",
        "floats": {"_Amount": 0.25}, "colors": {"_BColor": [1, 0.5, 0, 1]}, "renderQueue": 2460})");
    // Two separate faults: text where a float belongs, and a key that materials don't have.
    dir.Write("Materials/Broken.json", R"({"shader": "Standard", "floats": {"_Cutoff": "high"}, "glow": 1})");
    dg::Resources::SetAssetRoot(dir.path());
    // Loaded materials are kept between calls, so older entries are dropped before the new files
    // are read.
    dg::Material::ClearCache();

    auto m = dg::Material::Load("Materials/Dissolve");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->shaderInfo().dissolve);
    EXPECT_FLOAT_EQ(m->GetFloat("_Amount"), 0.25f);
    EXPECT_EQ(m->GetColor("_BColor"), dg::Color(1, 0.5f, 0, 1));
    EXPECT_NEAR(m->color().a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(m->renderQueue(), 2460);
    EXPECT_EQ(dg::Material::Load("Materials/Dissolve"), m);

    log.Clear();
    auto broken = dg::Material::Load("Materials/Broken");
    ASSERT_TRUE(broken) << "a material with bad entries still draws";
    EXPECT_TRUE(log.Contains("Materials/Broken.json")) << log.lines().front();
    EXPECT_TRUE(log.Contains("unknown material key"));

    // A and B repeat the same inline material, C mixes a path and an inline one in a list, and D
    // names a file that doesn't exist.
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Pair", "children": [
        {"name": "A", "components": [{"type": "MeshRenderer", "material": {"shader": "Unlit/Color", "color": "#00FF00"}}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": {"shader": "Unlit/Color", "color": "#00FF00"}}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "materials": ["Materials/Dissolve", {"shader": "Standard"}]}]},
        {"name": "D", "components": [{"type": "MeshRenderer", "material": "Materials/Nowhere"}]}]})"),
                                    "Prefab/Pair");
    dg::GameObject* g = dg::Instantiate(t);
    auto* a = g->transform()->Find("A")->gameObject()->GetComponent<dg::MeshRenderer>();
    auto* b = g->transform()->Find("B")->gameObject()->GetComponent<dg::MeshRenderer>();
    auto* c = g->transform()->Find("C")->gameObject()->GetComponent<dg::MeshRenderer>();
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial()->color(), dg::Color(0, 1, 0, 1));
    ASSERT_EQ(c->sharedMaterials().size(), 2u);
    // A path inside a prefab leads to the very object that Load returned above, not to an equal
    // copy.
    EXPECT_EQ(c->sharedMaterials()[0], m);
    // Only D is reported. The message must carry both the object's path and the missing name, so
    // the faulty entry can be found in a large prefab.
    ASSERT_EQ(t->errors().size(), 1u);
    EXPECT_NE(t->errors()[0].find("\"Pair/D\""), std::string::npos) << t->errors()[0];
    EXPECT_NE(t->errors()[0].find("no material \"Materials/Nowhere\""), std::string::npos) << t->errors()[0];
}

TEST_F(MaterialTest, TexturesLoadFromPngsAndRefuseBadData) {
    testing_support::TempDir dir;
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/tests/engine/gl/data");
    auto checker = dg::Texture2D::Load("Textures/Checker");
    ASSERT_TRUE(checker);
    EXPECT_EQ(checker->width(), 64);
    // Rows are kept from the bottom: the lower-left cell is red, the one above it blue.
    EXPECT_EQ(checker->GetPixel32(5, 5), dg::Color32(255, 0, 0, 255));
    // Going from 5 to 40 along either axis crosses into the neighbouring cell.
    EXPECT_EQ(checker->GetPixel32(5, 40), dg::Color32(0, 0, 255, 255));
    EXPECT_EQ(checker->GetPixel32(40, 5), dg::Color32(0, 0, 255, 255));
    checker->wrapMode = dg::TextureWrapMode::Repeat;
    // 69 - 64 = 5 and -59 + 64 = 5. The negative case matters because the C++ remainder of -59 by
    // 64 is -59, which is no valid row.
    EXPECT_EQ(checker->GetPixel32(64 + 5, -59), checker->GetPixel32(5, 5));
    checker->wrapMode = dg::TextureWrapMode::Clamp;
    // -100 is held at column 0 and 1000 at row 63, the last one.
    EXPECT_EQ(checker->GetPixel32(-100, 1000), checker->GetPixel32(0, 63));
    // Comparisons with NaN are false, so an ordinary range check can let it through to an index;
    // here it must give the pixel at (0, 0).
    EXPECT_EQ(checker->GetPixelBilinear(NAN, 0.5f), checker->GetPixel(0, 0));

    dg::Texture2D t(2, 2);
    // Starts like a PNG and then breaks off. The failed load must leave the 2x2 texture as it was.
    std::vector<std::uint8_t> junk{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_EQ(t.width(), 2);
    log.Clear();
    t.SetPixels32(std::vector<dg::Color32>(3));
    EXPECT_TRUE(log.Contains("3 pixels given for a 2x2 picture"));
    t.SetPixel(7, 7, dg::Color::red()); // outside: ignored
    log.Clear();
    dg::Resources::SetAssetRoot(dir.path());
    dir.Write("Textures/Fake.png", "not a picture");
    EXPECT_FALSE(dg::Texture2D::Load("Textures/Fake"));
    EXPECT_TRUE(log.Contains("Textures/Fake is not a readable PNG"));
}

TEST_F(MaterialTest, SpritesCutRectanglesFromTexturesAndRenderersTakeThemFromFiles) {
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/tests/engine/gl/data");
    auto tex = dg::Texture2D::Load("Textures/Checker");
    // The rect is in pixels of a 64x64 texture, so u runs from 32 / 64 = 0.5 to 1. At 32 pixels
    // per unit the size is 32 / 32 = 1 by 64 / 32 = 2.
    auto s = dg::Sprite::Create(tex, {32, 0, 32, 64}, {0.5f, 0.f}, 32.f, {1, 2, 3, 4});
    EXPECT_EQ(s->uvMin(), dg::Vector2(0.5f, 0.f));
    EXPECT_EQ(s->uvMax(), dg::Vector2(1.f, 1.f));
    EXPECT_EQ(s->bounds().size(), dg::Vector3(1, 2, 0));
    // Bounds are measured from the pivot, so a sprite 2 units high standing on it has its centre
    // at y 1.
    EXPECT_EQ(s->bounds().center, dg::Vector3(0, 1, 0)) << "pivot at the bottom centre";
    // Create takes the pivot as a fraction of the rect, but pivot() answers in pixels: 0.5 * 32 =
    // 16.
    EXPECT_EQ(s->pivot(), dg::Vector2(16, 0));
    // The rect is cut to the texture: x starts at 0, the width stops at 64, and from y 50 only 64
    // - 50 = 14 rows are left.
    auto clamped = dg::Sprite::Create(tex, {-10, 50, 1000, 1000});
    EXPECT_EQ(clamped->rect(), dg::Rect(0, 50, 64, 14));

    // A bare path means the whole picture; an object picks a rect and scale. Cell and Again are
    // written alike on purpose, for the sharing check at the end.
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Icons", "children": [
        {"name": "Whole", "components": [{"type": "SpriteRenderer", "sprite": "Textures/Checker", "color": "#FF000080"}]},
        {"name": "Cell", "components": [{"type": "SpriteRenderer",
            "sprite": {"texture": "Textures/Checker", "rect": [0, 0, 32, 32], "pixelsPerUnit": 32}}]},
        {"name": "Again", "components": [{"type": "SpriteRenderer",
            "sprite": {"texture": "Textures/Checker", "rect": [0, 0, 32, 32], "pixelsPerUnit": 32}}]}]})"),
                                    "Prefab/Icons");
    dg::GameObject* g = dg::Instantiate(t);
    EXPECT_TRUE(t->errors().empty()) << t->errors().front();
    auto* whole = g->transform()->Find("Whole")->gameObject()->GetComponent<dg::SpriteRenderer>();
    auto* cell = g->transform()->Find("Cell")->gameObject()->GetComponent<dg::SpriteRenderer>();
    auto* again = g->transform()->Find("Again")->gameObject()->GetComponent<dg::SpriteRenderer>();
    EXPECT_EQ(whole->sprite->rect(), dg::Rect(0, 0, 64, 64));
    EXPECT_EQ(cell->sprite->bounds().size(), dg::Vector3(1, 1, 0));
    EXPECT_EQ(cell->sprite, again->sprite) << "the same written sprite is one sprite";
}

} // namespace
