// Fonts baked from the system's TrueType files and text laid out as meshes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Template.h"
#include "RenderFixture.h"

namespace {

using render_test::RenderTest;
// Checks the way from bytes to drawn text: characters find a face and a place in the font's atlas,
// and TextMesh lays them out as a mesh that MeshRenderer draws. GeneratedMesh is the call that
// brings a mesh up to date, so the tests change a field and then ask for the mesh again. Most
// tests work with the shared default font; the one on atlas growth makes its own, so that glyphs
// loaded elsewhere cannot have grown the atlas beforehand.
class TextTest : public RenderTest {};

TEST_F(TextTest, LatinCjkAndThaiComeFromTheirOwnSystemFaces) {
    auto& font = *dg::Font::Default();
    struct Case {
        const char* name;
        char32_t c;
        const char* face; // fragment of the face file's path
    };
    const Case cases[] = {
        {"Latin", U'A', "DejaVu"},
        {"Cyrillic", U'Ж', "DejaVu"},
        {"CJK", U'好', "CJK"},
        {"kana", U'の', "CJK"},
        {"Thai consonant", U'ส', "tlwg"},
        {"Thai tone mark", U'่', "tlwg"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(font.FaceFileOf(c.c).find(c.face), std::string::npos) << c.name << ": " << font.FaceFileOf(c.c);
        dg::CharacterInfo info;
        ASSERT_TRUE(font.GetCharacterInfo(c.c, info)) << c.name;
        EXPECT_GT(info.maxY, info.minY) << c.name << " has ink";
        EXPECT_GE(info.uvBottomLeft.x, 0.f) << c.name;
        EXPECT_LE(info.uvTopRight.y, 1.f) << c.name;
    }
    dg::CharacterInfo info;
    EXPECT_FALSE(font.GetCharacterInfo(U'\U000F0000', info)) << "a private-use character no face has";
    // A space is found like a letter and moves the pen on, but its box has zero width; unlike the
    // private-use character above, it must not count as missing.
    EXPECT_TRUE(font.GetCharacterInfo(U' ', info));
    EXPECT_GT(info.advance, 0);
    EXPECT_EQ(info.maxX, info.minX) << "a space has no ink";
}

TEST_F(TextTest, Utf8DecodingNeverFaultsOnMalformedBytes) {
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
    };
    // Malformed input gives one U+FFFD for each bad byte, not one for the whole broken sequence:
    // the three bytes of the surrogate become three marks. Decoding picks up again at the next
    // good byte, as the z after the lone continuation shows.
    const Case cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80", U"é你😀"},
        {"lone continuation", "\x80z", U"\uFFFDz"},
        {"cut short", "\xE4\xBD", U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(dg::Font::DecodeUtf8(c.in), c.out) << c.name;
}

TEST_F(TextTest, AnchorsAlignmentAndSizePlaceTheLines) {
    auto* go = dg::GameObject::Create("Label");
    auto* text = go->AddComponent<dg::TextMesh>();
    ASSERT_TRUE(go->GetComponent<dg::MeshRenderer>()) << "a text mesh brings its renderer";
    text->text = "Wide line\nab";
    text->anchor = dg::TextAnchor::MiddleCenter;
    const dg::Mesh& m = text->GeneratedMesh();
    ASSERT_GT(m.vertexCount(), 0);
    dg::Bounds b = m.bounds();
    EXPECT_NEAR(b.center.x, 0.f, 0.08f) << "centred across";
    EXPECT_NEAR(b.center.y, 0.f, 0.25f) << "centred up and down";
    // Taken before characterSize is touched, as the base for the doubling check further down.
    float height = b.size().y;

    text->anchor = dg::TextAnchor::UpperLeft;
    b = text->GeneratedMesh().bounds();
    EXPECT_LE(b.max().y, 0.01f) << "hangs below the origin";
    EXPECT_GE(b.min().x, -0.01f) << "starts at the origin";
    text->anchor = dg::TextAnchor::LowerRight;
    b = text->GeneratedMesh().bounds();
    EXPECT_NEAR(b.max().x, 0.f, 0.1f);
    EXPECT_GE(b.min().y, -0.01f);

    // The second line is narrower: alignment moves it within the block.
    auto secondLineLeft = [&] {
        const auto& v = text->GeneratedMesh().vertices();
        // Vertices less than 0.5 above the lowest one are taken as the second line. That band
        // suits the character size in use here, so both calls come before the size is doubled.
        float lowest = 1e9f, left = 1e9f;
        for (const auto& p : v) lowest = std::fmin(lowest, p.y);
        for (const auto& p : v) if (p.y < lowest + 0.5f) left = std::fmin(left, p.x);
        return left;
    };
    // The anchor stays at UpperLeft for both measurements, so a shift of the second line can come
    // only from the alignment.
    text->anchor = dg::TextAnchor::UpperLeft;
    float leftAligned = secondLineLeft();
    text->alignment = dg::TextAlignment::Right;
    EXPECT_GT(secondLineLeft(), leftAligned + 1.f);

    text->characterSize = 2.f;
    text->anchor = dg::TextAnchor::MiddleCenter;
    EXPECT_NEAR(text->GeneratedMesh().bounds().size().y, height * 2.f, height * 0.05f);
    std::uint32_t v = text->GeneratedMesh().version();
    EXPECT_EQ(text->GeneratedMesh().version(), v) << "nothing changed: no rebuild";
    // These four bytes decode to U+F0000, the private-use character that the first test shows to
    // have no glyph.
    text->text = "\xF3\xB0\x80\x80";
    EXPECT_EQ(text->GeneratedMesh().vertexCount(), 0) << "characters no face has are skipped";
}

TEST_F(TextTest, AGrowingAtlasRebuildsTextWithCoordinatesInside) {
    auto font = std::make_shared<dg::Font>("Grow", dg::Font::FallbackFiles(), 48);
    auto* text = dg::GameObject::Create("Label")->AddComponent<dg::TextMesh>();
    text->set_font(font);
    text->text = "你好";
    // Called for its effect: it puts the two glyphs in the atlas before the version and width are
    // noted, so the growth below happens under a mesh already built.
    text->GeneratedMesh();
    std::uint32_t atlas = font->atlasVersion();
    int size = font->texture()->width();
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) { // enough CJK glyphs to outgrow the first atlas
        // Encodes the code point as three UTF-8 bytes and a terminating zero: U+4E00 becomes E4 B8
        // 80.
        char buf[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (c & 0x3F)), 0};
        many += buf;
    }
    font->RequestCharactersInTexture(many);
    EXPECT_GT(font->texture()->width(), size);
    EXPECT_NE(font->atlasVersion(), atlas);
    // Coordinates are fractions of the atlas width, so a mesh kept from before the growth would
    // point at the wrong glyphs. If the width doubles, the old glyphs must end at or before 0.5.
    const dg::Mesh& m = text->GeneratedMesh();
    for (const auto& uv : m.uv()) {
        EXPECT_GE(uv.x, 0.f);
        EXPECT_LE(uv.x, float(size) / float(font->texture()->width()) + 1e-6f) << "old glyphs stay in the old corner";
    }
}

TEST_F(TextTest, ScenesWriteTextAndItDrawsWithTheFontMaterial) {
    MakeCamera();
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Sign", "transform": {"position": [0, 0, 5]},
        "components": [{"type": "TextMesh", "text": "Exit ทางออก 出口", "anchor": "MiddleCenter",
                        "alignment": "Center", "color": "#FFCC00", "font": "Default", "characterSize": 0.5}]})"),
                                    "Prefab/Sign");
    dg::GameObject* g = dg::Instantiate(t);
    EXPECT_TRUE(t->errors().empty()) << t->errors().front();
    dg::Engine::Step();
    ASSERT_EQ(backend->views.size(), 1u);
    const auto& items = backend->views[0].plan.transparent;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].material, dg::Font::Default()->material().get());
    // The template names only a TextMesh, so this renderer is the one the component brought with
    // it.
    EXPECT_EQ(items[0].renderer, g->GetComponent<dg::MeshRenderer>());
    // CC is 204, and 204 / 255 is 0.8; with no alpha digits in the string, alpha is 1.
    EXPECT_EQ(items[0].mesh->colors()[0], dg::Color(1.f, 0.8f, 0.f, 1.f));
}

} // namespace
