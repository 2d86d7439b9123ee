// Bitmap-font text and digit sprites: the compact number format, the glyph runs of the sequence renderer and
// the quads of the mesh text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "battle_view/BitmapFont.h"
#include "battle_view/BitmapFontSequenceSpriteRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/KelUtil.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;

// Digits are written as their own values 0 to 9, so the two extra glyphs need numbers outside that
// range.
constexpr int kDot = 12, kK = 13;

// Returns the glyph run for n. UpdateStringArray writes into a shared temporary array and reports
// the run through start and end, so the run is copied out before another call can overwrite it.
std::vector<int> Compact(int n) {
    std::int32_t start = -1, end = -1;
    UpdateStringArray(n, kDot, kK, start, end);
    // Runs are right-aligned: the end stays at 10 and only the start moves with the length. The
    // longest case here takes 8 places.
    EXPECT_EQ(end, 10);
    const auto& a = KelUtil::GetTempIntArray();
    return std::vector<int>(a.begin() + start, a.begin() + end);
}

TEST(CompactNumberTest, DigitsDotAndKByRange) {
    struct Case { int n; std::vector<int> glyphs; };
    // From 1000 up to 9999 one decimal is kept, so 1299 gives 1.2K; from 10000 on the dot goes and
    // only whole thousands remain. The lowest int has its own row because negating it would
    // overflow.
    const Case cases[] = {
        {0, {0}},
        {7, {7}},
        {999, {9, 9, 9}},
        {1000, {1, kDot, 0, kK}},
        {1099, {1, kDot, 0, kK}},
        {1299, {1, kDot, 2, kK}}, // the second digit is cut, not rounded
        {9999, {9, kDot, 9, kK}},
        {10000, {1, 0, kK}},
        {123456, {1, 2, 3, kK}},
        {1234567, {1, 2, 3, 4, kK}},
        {2147483647, {2, 1, 4, 7, 4, 8, 3, kK}},
        {-5, {0}},          // no minus glyph: a negative count shows as 0
        {-2147483647 - 1, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Compact(c.n), c.glyphs) << c.n;
}

// Fixture that cuts three glyph sprites of known size from one texture, so expected positions can
// be worked out by hand. Make builds a digit renderer over them; the mesh text tests use only the
// engine set-up and the log.
class DigitsTest : public testing_support::EngineTest {
protected:
    // Glyph sprites 20, 20 and 30 pixels wide (and 40, 40, 50 tall) on one texture.
    void SetUp() override {
        EngineTest::SetUp();
        auto tex = std::make_shared<dg::Texture2D>(128, 64);
        const int widths[] = {20, 20, 30};
        int x = 0;
        for (int i = 0; i < 3; ++i) {
            // Heights run 40, 45, 50, so the tallest glyph is the last one. The pivot at the
            // bottom centre makes a place's local x the middle of its glyph.
            sprites.push_back(dg::Sprite::Create(tex, dg::Rect(static_cast<float>(x), 0, static_cast<float>(widths[i]),
                                                               static_cast<float>(40 + 5 * i)), {0.5f, 0.f}));
            x += widths[i];
        }
    }
    // A renderer with `places` child sprite renderers and the three glyphs.
    BitmapFontSequenceSpriteRenderer* Make(int places) {
        dg::GameObject* go = dg::GameObject::Create("Digits");
        go->SetActive(false); // the glyph set is authored before the renderer wakes and counts it
        // The places are attached before the renderer wakes, and tests address them by this
        // creation order.
        for (int i = 0; i < places; ++i) {
            dg::GameObject* place = dg::GameObject::Create("P" + std::to_string(i));
            place->transform()->SetParent(go->transform(), false);
            place->AddComponent<dg::SpriteRenderer>();
        }
        auto* r = go->AddComponent<BitmapFontSequenceSpriteRenderer>();
        r->sprites = sprites;
        // Waking happens here, with both the places and the glyph set ready.
        go->SetActive(true);
        return r;
    }
    std::vector<std::shared_ptr<dg::Sprite>> sprites;
};

TEST_F(DigitsTest, PlacesSitSideBySideWithTheGapAndTheAlignment) {
    auto* r = Make(4);
    r->spriteSpacing = 10;
    const std::int32_t ids[] = {0, 1, 2};
    struct Case { BitmapFontHAlign h; BitmapFontVAlign v; float x[3]; float y; };
    // At 100 pixels per unit the widths are 0.2, 0.2 and 0.3 with gaps of 0.1, 0.9 in all. From
    // the left the middles are 0.1, 0.4 and 0.75; CENTER shifts them by -0.45 and RIGHT by -0.9.
    // The vertical shift uses the tallest glyph, 0.5, for every place.
    const Case cases[] = {
        {BitmapFontHAlign::CENTER, BitmapFontVAlign::BOTTOM, {-0.35f, -0.05f, 0.3f}, 0.f},
        {BitmapFontHAlign::LEFT, BitmapFontVAlign::TOP, {0.1f, 0.4f, 0.75f}, -0.5f},
        {BitmapFontHAlign::RIGHT, BitmapFontVAlign::CENTER, {-0.8f, -0.5f, -0.15f}, -0.25f},
    };
    for (const Case& c : cases) {
        r->hAlign = c.h;
        r->vAlign = c.v;
        // The same renderer is laid out again for each case, so a Setup must replace the earlier
        // positions completely.
        r->Setup(ids, 0, 3);
        for (int i = 0; i < 3; ++i) {
            const dg::Vector3 p = r->rendererTransforms[static_cast<std::size_t>(i)]->localPosition();
            EXPECT_NEAR(p.x, c.x[i], 1e-5f) << static_cast<int>(c.h) << " place " << i;
            EXPECT_NEAR(p.y, c.y, 1e-5f) << static_cast<int>(c.v);
            EXPECT_EQ(r->renderers[static_cast<std::size_t>(i)]->sprite, sprites[static_cast<std::size_t>(i)]);
        }
        EXPECT_FALSE(r->renderers[3]->enabled()) << "the spare place is off";
    }
}

TEST_F(DigitsTest, ALongRunIsCutAndUnknownGlyphsLeaveTheirPlaceEmpty) {
    auto* r = Make(3);
    // Five glyphs for three places: only 0, 7 and -1 are reached, which covers an index past the
    // set and one below it.
    const std::int32_t ids[] = {0, 7, -1, 1, 2};
    r->Setup(ids, 0, 5);
    EXPECT_EQ(r->shownPlaces(), 3);
    EXPECT_EQ(r->renderers[0]->sprite, sprites[0]);
    EXPECT_EQ(r->renderers[1]->sprite, nullptr) << "index 7 is past the three glyphs";
    EXPECT_EQ(r->renderers[2]->sprite, nullptr);
    EXPECT_TRUE(r->renderers[1]->enabled()) << "an empty place still takes its place";
    // A shorter set given later bounds nothing beyond itself.
    r->sprites = {sprites[0]};
    // Index 2 was valid for the three glyphs the renderer woke with; it must now be checked
    // against the set of one.
    const std::int32_t again[] = {2};
    r->Setup(again, 0, 1);
    EXPECT_EQ(r->renderers[0]->sprite, nullptr);
    r->Disable();
    for (auto& p : r->renderers) EXPECT_FALSE(p->enabled());
}

// A font of two glyphs: "A" (code 65) 10 wide advancing 12, "B" (66) 8 wide advancing 9, kerning A-B of -3.
std::shared_ptr<BitmapFontData> TwoGlyphFont() {
    auto j = nlohmann::json::parse(R"({"lineHeight": 20, "baseHeight": 16, "textureW": 64, "textureH": 32,
        "characters": [{"id": 65, "x": 0, "y": 0, "width": 10, "height": 14, "xoffset": 1, "yoffset": 2, "xadvance": 12},
                       {"id": 66, "x": 16, "y": 8, "width": 8, "height": 12, "xoffset": 0, "yoffset": 4, "xadvance": 9}],
        "kernings": [{"first": 65, "second": 66, "amount": -3}]})");
    return BitmapFontData::FromJson(j, "test");
}

TEST_F(DigitsTest, MeshTextQuadsFollowOffsetsKerningAndAlignment) {
    auto font = TwoGlyphFont();
    ASSERT_TRUE(font);
    auto* filter = dg::GameObject::Create("Text")->AddComponent<dg::MeshFilter>();
    BitmapFontRendererHelper helper(filter, font, true);
    const std::vector<std::int32_t> codes = {65, 66, 90, 65}; // Z is not in the font: nothing, no advance
    helper.Setup(codes, 0, codes.size(), dg::Color::white(), BitmapFontVAlign::TOP, BitmapFontHAlign::LEFT);
    // Three of the four codes are drawn, with four vertices each. Vertices 0, 4 and 8 are
    // therefore the first corners of the quads.
    ASSERT_EQ(helper.numVertices, 12);
    EXPECT_FLOAT_EQ(helper.vertices[0].x, 1.f) << "the first quad starts at its offset";
    // The first corner is a lower one: offset 2 plus height 14 puts it 16 below the top line.
    EXPECT_FLOAT_EQ(helper.vertices[0].y, -16.f) << "TOP: the glyph's top sits its offset below 0";
    EXPECT_FLOAT_EQ(helper.vertices[4].x, 12.f - 3.f) << "the kerning moves the second glyph";
    EXPECT_FLOAT_EQ(helper.vertices[8].x, 12.f - 3.f + 9.f + 1.f) << "and every glyph after it";
    // Texture coordinates are fractions of the sheet: x 16 of 64 is 0.25.
    EXPECT_FLOAT_EQ(helper.uvs[4].x, 0.25f);
    // The font counts y from the top and the texture from the bottom, so 8 of 32 becomes 0.75.
    EXPECT_FLOAT_EQ(helper.uvs[6].y, 1.f - 8.f / 32.f);
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 12);

    // The full advance is 30. The unknown code between B and the last A adds neither advance nor
    // kerning.
    const float pen = 12.f - 3.f + 9.f + 12.f;
    helper.Setup(codes, 0, codes.size(), dg::Color::white(), BitmapFontVAlign::BOTTOM, BitmapFontHAlign::RIGHT);
    EXPECT_FLOAT_EQ(helper.vertices[0].x, 1.f - pen) << "RIGHT: the pen ends at 0";
    // BOTTOM measures up from the foot of the line: line height 20 less height 14 and offset 2
    // leaves 4.
    EXPECT_FLOAT_EQ(helper.vertices[0].y, 20.f - 14.f - 2.f);
    helper.Setup(codes, 0, codes.size(), dg::Color::white(), BitmapFontVAlign::BASELINE, BitmapFontHAlign::CENTER);
    // Half of the advance is taken off, so the first quad starts at 1 - 15 = -14.
    EXPECT_FLOAT_EQ(helper.vertices[0].x, 1.f - pen / 2.f);
}

TEST_F(DigitsTest, AFontWithAGlyphTwiceKeepsTheFirstAndSaysSo) {
    auto j = nlohmann::json::parse(R"({"textureW": 8, "textureH": 8,
        "characters": [{"id": 48, "width": 2, "xadvance": 3}, {"id": 48, "width": 5, "xadvance": 6}]})");
    auto font = BitmapFontData::FromJson(j, "twice");
    ASSERT_TRUE(font);
    // Builds the lookup by character code that Character reads.
    font->SetupMap();
    ASSERT_NE(font->Character(48), nullptr);
    // A width of 5 would mean that the later entry had replaced the first.
    EXPECT_EQ(font->Character(48)->width, 2);
    EXPECT_TRUE(log.Contains("character 48 given twice"));
    // A texture without width gives no font at all; the coordinates would otherwise be divided by
    // zero.
    EXPECT_FALSE(BitmapFontData::FromJson(nlohmann::json::parse(R"({"textureW": 0, "textureH": 8})"), "flat"));
    // The result holds UTF-16 units, not characters: the two-byte sequence becomes one code, while
    // the four-byte one becomes a surrogate pair.
    EXPECT_EQ(Utf16Codes("A\xC3\xA9\xF0\x9F\x98\x80"), (std::vector<std::int32_t>{65, 0xE9, 0xD83D, 0xDE00}));
}

} // namespace
