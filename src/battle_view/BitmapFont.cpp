/*
 * Loads bitmap fonts from JSON and turns text into a mesh of textured quads. A font that parses is
 * cached by path and shared; its lookup maps must be built by SetupMap before Character and
 * Kerning can find anything, which the helper's constructor sees to. The component makes its
 * helper in Awake and builds the mesh in Start, after Utf16Codes has turned the UTF-8 text into
 * character codes.
 */
#include "battle_view/BitmapFont.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/util/Text.h"

namespace KelProject {

void BitmapFontRendererBehaviour::Describe(dg::Fields& f) {
    f.Field("fontData", &BitmapFontRendererBehaviour::fontData)
     .Field("color",    &BitmapFontRendererBehaviour::color)
     .Field("text",     &BitmapFontRendererBehaviour::text)
     .Field("hAlign",   &BitmapFontRendererBehaviour::hAlign)
     .Field("vAlign",   &BitmapFontRendererBehaviour::vAlign);
}

DG_REGISTER_COMPONENT(BitmapFontRendererBehaviour);

namespace {

// A missing key reads as 0 without complaint, while a value that fails a check gives 0 and leaves
// a message in bad. Callers read a run of keys and test bad once, so the last faulty key is the
// one reported.
std::int32_t Int(const nlohmann::json& j, const char* key, std::string& bad) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (!it->is_number_integer()) {
        bad = std::string("\"") + key + "\" is not a whole number";
        return 0;
    }
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
        bad = std::string("\"") + key + "\" is out of range";
        return 0;
    }
    return static_cast<std::int32_t>(v);
}

} // namespace

std::shared_ptr<BitmapFontData> BitmapFontData::FromJson(const nlohmann::json& j, std::string_view where) {
    // One faulty entry refuses the whole asset: the font built so far is dropped and the caller
    // gets null, not a partial font.
    auto fail = [&](const std::string& why) {
        dg::Debug::LogError("Bitmap font " + std::string(where) + ": " + why);
        return std::shared_ptr<BitmapFontData>();
    };
    if (!j.is_object()) return fail("expected an object");
    auto font = std::make_shared<BitmapFontData>();
    font->name = std::string(where);
    std::string bad;
    font->lineHeight = Int(j, "lineHeight", bad);
    font->baseHeight = Int(j, "baseHeight", bad);
    // When left out of the asset, either size reads as 0, not as the field's default of 1, and is
    // refused below.
    font->textureW = Int(j, "textureW", bad);
    font->textureH = Int(j, "textureH", bad);
    if (!bad.empty()) return fail(bad);
    // Texture coordinates divide by these.
    if (font->textureW <= 0 || font->textureH <= 0) return fail("the texture size must be above 0");
    if (auto it = j.find("characters"); it != j.end()) {
        if (!it->is_array()) return fail("\"characters\" is not a list");
        for (const auto& c : *it) {
            if (!c.is_object()) return fail("a character is not an object");
            BitmapFontCharacterData d;
            d.id = Int(c, "id", bad);
            d.x = Int(c, "x", bad);
            d.y = Int(c, "y", bad);
            d.width = Int(c, "width", bad);
            d.height = Int(c, "height", bad);
            d.xoffset = Int(c, "xoffset", bad);
            d.yoffset = Int(c, "yoffset", bad);
            d.xadvance = Int(c, "xadvance", bad);
            if (!bad.empty()) return fail("character: " + bad);
            font->characters.push_back(d);
        }
    }
    if (auto it = j.find("kernings"); it != j.end()) {
        if (!it->is_array()) return fail("\"kernings\" is not a list");
        for (const auto& k : *it) {
            if (!k.is_object()) return fail("a kerning is not an object");
            BitmapFontKerningData d{Int(k, "first", bad), Int(k, "second", bad), Int(k, "amount", bad)};
            if (!bad.empty()) return fail("kerning: " + bad);
            font->kernings.push_back(d);
        }
    }
    return font;
}

std::shared_ptr<BitmapFontData> BitmapFontData::Load(std::string_view path) {
    // Allocated once and never deleted, so fonts can still be looked up while other statics are
    // being destroyed at exit. std::less<> lets find take the string_view without building a
    // string.
    static auto* cache = new std::map<std::string, std::shared_ptr<BitmapFontData>, std::less<>>();
    if (auto it = cache->find(path); it != cache->end()) return it->second;
    auto text = dg::Resources::LoadText(path);
    if (!text) {
        dg::Debug::LogError("Bitmap font " + dg::Printable(path) + ": not found");
        return nullptr;
    }
    // With the last argument false, bad JSON gives a discarded value instead of an exception.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        dg::Debug::LogError("Bitmap font " + dg::Printable(path) + ": not JSON");
        return nullptr;
    }
    auto font = FromJson(j, path);
    // Only a good font is stored, so a path that failed is read again, and logged again, on the
    // next call.
    if (font) (*cache)[std::string(path)] = font;
    return font;
}

// The optional marks a map as built even when it is empty, so a font without kernings is not
// scanned each time. Entries added to the vectors after the first call do not reach the maps.
void BitmapFontData::SetupMap() {
    if (!characterMap) {
        characterMap.emplace();
        for (const auto& c : characters)
            if (!characterMap->emplace(c.id, c).second)
                dg::Debug::LogError("Bitmap font " + name + ": character " + std::to_string(c.id) +
                                    " given twice; the first is kept");
    }
    if (!kerningMap) {
        kerningMap.emplace();
        for (const auto& k : kernings)
            if (!kerningMap->emplace(std::pair(k.first, k.second), k).second)
                dg::Debug::LogError("Bitmap font " + name + ": kerning " + std::to_string(k.first) + "," +
                                    std::to_string(k.second) + " given twice; the first is kept");
    }
}

// Before SetupMap has run this answers null, just as for a code the font lacks. The pointer leads
// into the font's own map, so it must not outlive the font.
const BitmapFontCharacterData* BitmapFontData::Character(std::int32_t code) const {
    if (!characterMap) return nullptr;
    auto it = characterMap->find(code);
    return it == characterMap->end() ? nullptr : &it->second;
}

// The pair is ordered: an entry for 49 then 50 does not answer for 50 then 49.
std::int32_t BitmapFontData::Kerning(std::int32_t first, std::int32_t second) const {
    if (!kerningMap) return 0;
    auto it = kerningMap->find(std::pair(first, second));
    return it == kerningMap->end() ? 0 : it->second.amount;
}

// The mesh is made even without a filter, so Setup can run in either case. The font parameter has
// been moved from by the time the body runs, hence the use of the member there.
BitmapFontRendererHelper::BitmapFontRendererHelper(dg::MeshFilter* filter, std::shared_ptr<BitmapFontData> font,
                                                   bool kerning)
    : fontData(std::move(font)), useKerning(kerning), mesh(std::make_shared<dg::Mesh>()) {
    if (filter) {
        meshFilter = dg::Ref<dg::MeshFilter>(filter);
        filter->set_mesh(mesh);
    }
    if (fontData) fontData->SetupMap();
}

// Moves a pen along the codes, adds a quad for each one that has a glyph, then shifts the finished
// row for the horizontal alignment and uploads it. Without a font, or with an empty range, the
// mesh ends up empty.
void BitmapFontRendererHelper::Setup(const std::vector<std::int32_t>& codes, std::size_t start, std::size_t end,
                                     dg::Color color, BitmapFontVAlign vAlign, BitmapFontHAlign hAlign) {
    vertices.clear();
    uvs.clear();
    colors.clear();
    triangles.clear();
    numVertices = 0;
    end = std::min(end, codes.size());
    float pen = 0.f;
    if (fontData) {
        const BitmapFontData& f = *fontData;
        float v = 0.f;
        // v is the height of the line's top edge, with y pointing up. For lineHeight 36,
        // baseHeight 28 and a glyph 28 high with yoffset 4, BOTTOM puts the glyph at 4 to 32,
        // CENTER at -14 to 14 and BASELINE at -4 to 24.
        switch (vAlign) {
        case BitmapFontVAlign::TOP: v = 0.f; break;
        case BitmapFontVAlign::BOTTOM: v = static_cast<float>(f.lineHeight); break;
        case BitmapFontVAlign::CENTER: v = static_cast<float>(f.lineHeight) * 0.5f; break;
        case BitmapFontVAlign::BASELINE: v = static_cast<float>(f.baseHeight); break;
        }
        const float tw = static_cast<float>(f.textureW), th = static_cast<float>(f.textureH);
        std::int32_t previous = 0;
        for (std::size_t i = start; i < end; ++i) {
            const std::int32_t c = codes[i];
            const BitmapFontCharacterData* g = f.Character(c);
            if (g) {
                const float k = useKerning && i > 0 ? static_cast<float>(f.Kerning(previous, c)) : 0.f;
                const float x0 = pen + static_cast<float>(g->xoffset) + k, x1 = x0 + static_cast<float>(g->width);
                const float y0 = v - static_cast<float>(g->height) - static_cast<float>(g->yoffset);
                const float y1 = y0 + static_cast<float>(g->height);
                vertices.insert(vertices.end(), {{x0, y0, 0.f}, {x1, y0, 0.f}, {x1, y1, 0.f}, {x0, y1, 0.f}});
                const float u0 = static_cast<float>(g->x) / tw, u1 = u0 + static_cast<float>(g->width) / tw;
                // The asset counts y from the top of the texture, while texture coordinates count
                // from the bottom, hence the flip. A glyph at y 0 with height 28 in a texture 64
                // high runs from 1 down to 0.5625.
                const float vtop = 1.f - static_cast<float>(g->y) / th;
                const float vbottom = vtop - static_cast<float>(g->height) / th;
                uvs.insert(uvs.end(), {{u0, vbottom}, {u1, vbottom}, {u1, vtop}, {u0, vtop}});
                colors.insert(colors.end(), 4, color);
                // The corners go bottom left, bottom right, top right, top left, in the same order
                // as their texture coordinates. The two triangles share the diagonal from n to n +
                // 2; for the second glyph they are 4, 5, 6 and 4, 6, 7.
                const int n = numVertices;
                triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
                numVertices += 4;
                // The kerning moves the glyph and everything after it. With an advance of 24 and a
                // kerning of -2, the second glyph starts from 22 and the pen ends at 46.
                pen += k + static_cast<float>(g->xadvance);
            }
            // Set even when the code has no glyph: such a code takes no width, but the next one is
            // still kerned against its true neighbour.
            previous = c;
        }
    }
    // pen now holds the sum of advances and kernings, so alignment goes by advance width and not
    // by the visible edges. A row of 46 moves by -46 for RIGHT and by -23 for CENTER.
    const float shift = hAlign == BitmapFontHAlign::RIGHT ? -pen : hAlign == BitmapFontHAlign::CENTER ? -pen / 2.f : 0.f;
    if (shift != 0.f)
        for (auto& p : vertices) p.x += shift;
    // Cleared first so that no triangle of a longer earlier text can point past the new vertices;
    // the triangles go in last, once the vertices they index are there.
    mesh->Clear();
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_colors(colors);
    mesh->SetTriangles(triangles, 0);
}

// Changes the colours in the mesh only and leaves the shape alone. Before the first Setup
// numVertices is 0 and nothing is recoloured; a later Setup paints with its own colour argument.
void BitmapFontRendererHelper::SetColor(dg::Color color) {
    std::vector<dg::Color> c = mesh->colors();
    const std::size_t n = std::min(static_cast<std::size_t>(numVertices), c.size());
    for (std::size_t i = 0; i < n; ++i) c[i] = color;
    mesh->set_colors(std::move(c));
}

void BitmapFontRendererBehaviour::Awake() {
    fontRendererHelper = std::make_unique<BitmapFontRendererHelper>(GetComponent<dg::MeshFilter>(), fontData, true);
}

// Text, colour and alignment are read once here; changing the fields later does not rebuild the
// mesh.
void BitmapFontRendererBehaviour::Start() {
    if (!fontRendererHelper) return;
    const auto codes = Utf16Codes(text);
    fontRendererHelper->Setup(codes, 0, codes.size(), color, vAlign, hAlign);
}

// Decodes by lead byte, which gives the length and the top bits, then adds six bits per
// continuation byte. For example C3 A9 gives 3 shifted by six, or 0x29, which is 0xE9.
std::vector<std::int32_t> Utf16Codes(std::string_view s) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = b;
        std::size_t len = 1;
        if (b >= 0xF8) { len = 1; }
        else if (b >= 0xF0) { cp = b & 0x07u; len = 4; }
        else if (b >= 0xE0) { cp = b & 0x0Fu; len = 3; }
        else if (b >= 0xC0) { cp = b & 0x1Fu; len = 2; }
        // Length 1 is valid for ASCII only, so stray continuation bytes and bytes from 0xF8 up are
        // refused. A longer sequence must fit in the rest of the text, or the loop would read past
        // its end.
        bool ok = len == 1 ? b < 0x80 : i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0u) != 0x80u) ok = false;
            else cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) { // a broken byte stands for itself, as the text helpers count it
            out.push_back(b);
            ++i;
            continue;
        }
        // Codes above 0xFFFF become a surrogate pair, two entries in the result: 0x1F600 leaves
        // 0xF600, which splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<std::int32_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<std::int32_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::int32_t>(cp));
        }
        i += len;
    }
    return out;
}

} // namespace KelProject

// Null clears the font and a string loads it through the shared cache. A value of another type
// leaves the field as it was, while a failed load leaves it null; both are reported to the reader.
void dg::FieldCodec<std::shared_ptr<KelProject::BitmapFontData>>::Read(
    const nlohmann::json& v, std::shared_ptr<KelProject::BitmapFontData>& o, FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    if (!v.is_string()) { r.Error("expected a bitmap font path"); return; }
    o = KelProject::BitmapFontData::Load(v.get<std::string>());
    if (!o) r.Error("bitmap font \"" + v.get<std::string>() + "\" could not be loaded");
}
