#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

namespace dg {
namespace {

struct Glyph {
    std::size_t index; // into the marked text
    float x;           // pen position on its line
    CharacterInfo info;
};

struct Line {
    std::size_t first = 0, count = 0; // range of glyphs
    float width = 0.f;
};

// Glyph boxes of the common characters and kerning pairs, per font atlas: labels that change their text every
// frame lay out the same few characters again and again, and the font's own look-ups (a map, then the face's
// kerning table) cost more than the layout. Keyed by the atlas texture's id, unique for the run; the glyph
// boxes are dropped whenever the atlas grows (their texture coordinates move).
struct GlyphCache {
    std::uint32_t atlasVersion = ~0u;
    std::array<CharacterInfo, 128> ascii;
    std::array<std::int8_t, 128> state{}; // 0 not looked up, 1 found, -1 no face has it
    std::vector<std::int16_t> asciiKerning; // 128 x 128 pairs, kUnknown until asked
    std::unordered_map<std::uint64_t, int> kerning;
};
constexpr std::int16_t kUnknown = std::numeric_limits<std::int16_t>::min();

GlyphCache& CacheFor(Font& f) {
    static auto* caches = new std::unordered_map<std::uint64_t, GlyphCache>();
    GlyphCache& c = (*caches)[f.texture()->uid()];
    if (c.atlasVersion != f.atlasVersion()) {
        c.state.fill(0);
        c.atlasVersion = f.atlasVersion();
    }
    return c;
}

bool GlyphOf(Font& f, GlyphCache& cache, char32_t ch, CharacterInfo& out) {
    if (ch >= 128) return f.GetCharacterInfo(ch, out);
    auto i = static_cast<std::size_t>(ch);
    if (cache.state[i] == 0) {
        bool found = f.GetCharacterInfo(ch, cache.ascii[i]);
        if (f.atlasVersion() != cache.atlasVersion) { // baking it grew the atlas: every box moved
            cache.state.fill(0);
            cache.atlasVersion = f.atlasVersion();
            found = f.GetCharacterInfo(ch, cache.ascii[i]);
        }
        cache.state[i] = found ? 1 : -1;
    }
    if (cache.state[i] < 0) return false;
    out = cache.ascii[i];
    return true;
}

int KerningOf(Font& f, GlyphCache& cache, char32_t a, char32_t b) {
    if (a < 128 && b < 128) {
        if (cache.asciiKerning.empty()) cache.asciiKerning.assign(128 * 128, kUnknown);
        std::int16_t& k = cache.asciiKerning[static_cast<std::size_t>(a) * 128 + static_cast<std::size_t>(b)];
        if (k == kUnknown) k = static_cast<std::int16_t>(std::clamp(f.GetKerning(a, b), -32767, 32767));
        return k;
    }
    std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
    auto it = cache.kerning.find(key);
    if (it != cache.kerning.end()) return it->second;
    int k = f.GetKerning(a, b);
    cache.kerning.emplace(key, k);
    return k;
}

} // namespace

TextPrinted LayoutText(Font& font, const MarkedText& text, Rect rect, const TextSettings& s, UIGeometry* out) {
    TextPrinted printed;
    GlyphCache& cache = CacheFor(font);
    float bake = static_cast<float>(std::max(1, font.fontSize()));
    float size = std::isfinite(s.fontSize) && s.fontSize > 0.f ? s.fontSize : bake;
    float scale = size / bake;
    float lineStep = static_cast<float>(font.lineHeight()) * scale * (std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.f);
    float maxWidth = s.wrap && rect.width > 0.f ? rect.width : std::numeric_limits<float>::infinity();

    // Place glyphs line by line.
    // Kept from call to call: a HUD lays out a hundred labels a frame.
    static std::vector<Glyph> glyphs;
    static std::vector<Line> lines;
    glyphs.clear();
    lines.assign(1, Line{});
    std::uint32_t version = font.atlasVersion();
    std::size_t firstVertex = out ? out->vertices.size() : 0, firstIndex = out ? out->indices.size() : 0;
    float pen = 0.f;
    char32_t prev = 0;
    std::size_t lastSpace = std::string::npos; // glyph index of the last space on the current line
    auto newLine = [&] {
        lines.back().count = glyphs.size() - lines.back().first;
        lines.push_back(Line{glyphs.size(), 0, 0.f});
        pen = 0.f;
        prev = 0;
        lastSpace = std::string::npos;
    };
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        char32_t c = text.chars[i];
        if (c == U'\n') { lines.back().width = pen; newLine(); continue; }
        if (c == U'\r') continue;
        CharacterInfo info;
        if (!GlyphOf(font, cache, c, info)) continue;
        float kern = prev ? static_cast<float>(KerningOf(font, cache, prev, c)) * scale : 0.f;
        float advance = static_cast<float>(info.advance) * scale + s.spacingX;
        if (c != U' ' && pen + kern + advance > maxWidth && glyphs.size() > lines.back().first) {
            if (lastSpace != std::string::npos) {
                // Move the word after the last space to a new line; the space itself is dropped.
                float lineWidth = glyphs[lastSpace].x, oldPen = pen;
                std::vector<Glyph> word(glyphs.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, glyphs.end());
                glyphs.resize(lastSpace);
                lines.back().width = lineWidth;
                newLine();
                float shift = word.empty() ? oldPen : word.front().x;
                for (Glyph& g : word) { g.x -= shift; glyphs.push_back(g); }
                pen = oldPen - shift;
                prev = word.empty() ? 0 : text.chars[word.back().index];
                kern = prev ? static_cast<float>(KerningOf(font, cache, prev, c)) * scale : 0.f;
            } else {
                lines.back().width = pen;
                newLine();
                kern = 0.f;
            }
        }
        pen += kern;
        if (c == U' ') lastSpace = glyphs.size();
        glyphs.push_back(Glyph{i, pen, info});
        pen += advance;
        lines.back().width = pen;
        prev = c;
    }
    lines.back().count = glyphs.size() - lines.back().first;

    // Lines that fit.
    std::size_t keep = lines.size();
    if (s.maxLines > 0 && keep > static_cast<std::size_t>(s.maxLines)) keep = static_cast<std::size_t>(s.maxLines);
    float ascent = static_cast<float>(font.ascent()) * scale, descent = static_cast<float>(font.descent()) * scale;
    auto blockHeight = [&](std::size_t n) { return (ascent - descent) + static_cast<float>(n - 1) * lineStep; };
    if (s.clampLines && rect.height > 0.f)
        while (keep > 1 && blockHeight(keep) > rect.height + 0.01f) --keep;
    printed.fits = keep == lines.size();
    printed.lines = static_cast<int>(keep);
    for (std::size_t l = 0; l < keep; ++l) printed.size.x = std::fmax(printed.size.x, lines[l].width);
    printed.size.y = blockHeight(keep);
    if (!out) return printed;

    float top;
    if (s.alignV == 0) top = rect.yMax();
    else if (s.alignV == 1) top = rect.y + (rect.height + printed.size.y) * 0.5f;
    else top = rect.y + printed.size.y;
    for (std::size_t l = 0; l < keep; ++l) {
        const Line& line = lines[l];
        float ox = rect.x;
        if (s.alignH == 1) ox = rect.x + (rect.width - line.width) * 0.5f;
        else if (s.alignH == 2) ox = rect.xMax() - line.width;
        float baseline = top - ascent - static_cast<float>(l) * lineStep;
        for (std::size_t k = line.first; k < line.first + line.count; ++k) {
            const Glyph& g = glyphs[k];
            if (g.info.maxX <= g.info.minX || g.info.maxY <= g.info.minY) continue;
            float x0 = ox + g.x + static_cast<float>(g.info.minX) * scale, x1 = ox + g.x + static_cast<float>(g.info.maxX) * scale;
            float y0 = baseline + static_cast<float>(g.info.minY) * scale, y1 = baseline + static_cast<float>(g.info.maxY) * scale;
            Color c = text.colors[g.index] * s.tint;
            out->AddRect({x0, y0, x1 - x0, y1 - y0}, g.info.uvBottomLeft, g.info.uvTopRight, c);
        }
    }
    if (font.atlasVersion() != version) {
        // A glyph baked on the way grew the atlas, so the boxes taken before it moved: once more, all baked now.
        out->vertices.resize(firstVertex);
        out->indices.resize(firstIndex);
        return LayoutText(font, text, rect, s, out);
    }
    return printed;
}

} // namespace dg
