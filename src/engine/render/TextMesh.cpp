/*
 * Lays text out into a mesh and keeps that mesh until something the layout depends on changes.
 * GeneratedMesh() compares a key made from the fields and the font, plus the font's atlas version,
 * and returns the stored mesh when both match. Otherwise it bakes the glyphs, places them in font
 * pixels, and applies alignment, anchor and scale once the line widths are known. An animated
 * colour reaches the mesh through the same key.
 */
#include "engine/render/TextMesh.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"

namespace dg {

void TextMesh::Describe(Fields& f) {
    f.Field("text", &TextMesh::text);
    f.Field("font", &TextMesh::font_);
    f.Field("fontSize", &TextMesh::fontSize);
    f.Field("characterSize", &TextMesh::characterSize);
    f.Field("lineSpacing", &TextMesh::lineSpacing);
    f.Field("anchor", &TextMesh::anchor);
    f.Field("alignment", &TextMesh::alignment);
    f.Field("color", &TextMesh::color);
    f.Field("offsetZ", &TextMesh::offsetZ);
    f.Field("tabSize", &TextMesh::tabSize);
}
DG_REGISTER_COMPONENT(TextMesh);

void TextMesh::Awake() {
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
}

void TextMesh::SetAnimatedFloat(std::string_view property, float value) {
    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
    if (int c = ColorChannel(property); c >= 0) *channels[c] = value;
}

const std::shared_ptr<Font>& TextMesh::font() const { return font_ ? font_ : Font::Default(); }

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

const Mesh& TextMesh::GeneratedMesh() {
    Font& f = *font();
    // Everything the layout depends on; the mesh is rebuilt only when it changes.
    std::string key = text;
    // Keeps the text apart from the numbers: without it, text "1" at size 23 and text "12" at size
    // 3 would both start the key with "123".
    key.push_back('\0');
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d|%g|%g|%d|%d|%g,%g,%g,%g|%g|%d|%p", fontSize, characterSize, lineSpacing,
                  static_cast<int>(anchor), static_cast<int>(alignment), color.r, color.g, color.b, color.a, offsetZ,
                  tabSize, static_cast<const void*>(&f));
    key += buf;
    if (key == builtKey_ && builtAtlas_ == f.atlasVersion()) return mesh_;

    std::u32string chars = Font::DecodeUtf8(text);
    // Bake first: baking may grow the atlas and move every texture coordinate.
    CharacterInfo info;
    for (char32_t c : chars) f.GetCharacterInfo(c, info);
    // Tabs are measured in spaces, so the space is baked even when the text holds none.
    f.GetCharacterInfo(U' ', info);
    // Read after baking, so that atlas growth caused by this very text does not force another
    // rebuild on the next call.
    builtAtlas_ = f.atlasVersion();

    int size = fontSize > 0 ? fontSize : 13;
    // Units per font pixel: characterSize 1 and size 13 with a font baked at 32 give 1.3 / 32,
    // about 0.041.
    float unit = Finite(characterSize, 1.f) * static_cast<float>(size) * 0.1f / static_cast<float>(f.fontSize());
    float lineStep = static_cast<float>(f.lineHeight()) * Finite(lineSpacing, 1.f);
    float spaceAdvance = f.GetCharacterInfo(U' ', info) ? static_cast<float>(info.advance) : f.fontSize() * 0.3f;

    struct Glyph { float x0, y0, x1, y1; Vector2 uv0, uv1; int line; };
    std::vector<Glyph> glyphs;
    std::vector<float> lineWidth(1, 0.f);
    float pen = 0.f;
    int line = 0;
    char32_t prev = 0;
    for (char32_t c : chars) {
        if (c == U'\n') {
            lineWidth[static_cast<std::size_t>(line)] = pen;
            lineWidth.push_back(0.f);
            ++line;
            pen = 0.f;
            // No kerning pair reaches across a line break.
            prev = 0;
            continue;
        }
        // Dropped, so "\r\n" breaks the line once.
        if (c == U'\r') continue;
        if (c == U'\t') {
            pen += spaceAdvance * static_cast<float>(tabSize < 0 ? 0 : tabSize);
            prev = 0;
            continue;
        }
        if (!f.GetCharacterInfo(c, info)) continue;
        if (prev) pen += static_cast<float>(f.GetKerning(prev, c));
        // Glyphs with an empty box get no quad but still move the pen.
        if (info.maxX > info.minX && info.maxY > info.minY) {
            float baseline = -static_cast<float>(line) * lineStep;
            glyphs.push_back({pen + info.minX, baseline + info.minY, pen + info.maxX, baseline + info.maxY,
                              info.uvBottomLeft, info.uvTopRight, line});
        }
        pen += static_cast<float>(info.advance);
        prev = c;
    }
    // The last line has no newline to store its width. Empty text ends here as one line of width
    // 0.
    lineWidth[static_cast<std::size_t>(line)] = pen;
    float widest = 0.f;
    for (float w : lineWidth) widest = std::fmax(widest, w);
    int lines = line + 1;

    // Anchor: where the block of lines sits around the object's origin.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // The enum order makes a 3x3 grid: MiddleRight is 5, so column 2 and row 1, which shifts the
    // block left by its full width.
    float ox = col == 0 ? 0.f : (col == 1 ? -widest * 0.5f : -widest);
    float top = static_cast<float>(f.ascent());
    // With ascent 24, descent -8, a line step of 40 and two lines this is 72. A lower anchor then
    // moves everything up by 48, which puts the last line's descent exactly at the origin.
    float blockHeight = static_cast<float>(f.ascent() - f.descent()) + static_cast<float>(lines - 1) * lineStep;
    float oy = row == 0 ? -top : (row == 1 ? -top + blockHeight * 0.5f : -top + blockHeight);

    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> tris;
    v.reserve(glyphs.size() * 4);
    for (const Glyph& g : glyphs) {
        float w = lineWidth[static_cast<std::size_t>(g.line)];
        float ax = alignment == TextAlignment::Left ? 0.f : (alignment == TextAlignment::Center ? (widest - w) * 0.5f : widest - w);
        float x0 = (g.x0 + ax + ox) * unit, x1 = (g.x1 + ax + ox) * unit;
        float y0 = (g.y0 + oy) * unit, y1 = (g.y1 + oy) * unit;
        int base = static_cast<int>(v.size());
        v.insert(v.end(), {{x0, y0, offsetZ}, {x1, y0, offsetZ}, {x0, y1, offsetZ}, {x1, y1, offsetZ}});
        uv.insert(uv.end(), {{g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv0.x, g.uv1.y}, {g.uv1.x, g.uv1.y}});
        for (int k = 0; k < 4; ++k) {
            n.push_back(Vector3::back());
            colors.push_back(color);
        }
        // Both triangles run clockwise as seen from -z, the side the normals face.
        tris.insert(tris.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    mesh_.Clear();
    mesh_.set_vertices(std::move(v));
    mesh_.set_normals(std::move(n));
    mesh_.set_uv(std::move(uv));
    mesh_.set_colors(std::move(colors));
    mesh_.SetTriangles(std::move(tris), 0, true);
    builtKey_ = std::move(key);
    return mesh_;
}

} // namespace dg
