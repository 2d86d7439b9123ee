/*
 * Lays out marked-up text into cached glyph quads and appends them, tinted, to the geometry being
 * drawn. Fill and printedSize both go through Rebuild, which returns at once while the text and a
 * hash of the other layout inputs are unchanged. Some overflow modes change the widget's own width
 * or height during a rebuild, so the size can be out of date until one of those two has run. The
 * label's colour is left out of the hash because Fill applies it afresh.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/util/Numbers.h"

namespace dg {

void UILabel::Describe(Fields& f) {
    UIWidget::Describe(f);
    f.Field("text", &UILabel::text);
    f.Field("font", &UILabel::font_);
    f.Field("fontSize", &UILabel::fontSize);
    f.Field("alignment", &UILabel::alignment);
    f.Field("overflowMethod", &UILabel::overflowMethod);
    f.Field("supportEncoding", &UILabel::supportEncoding);
    f.Field("spacingX", &UILabel::spacingX);
    f.Field("spacingY", &UILabel::spacingY);
    f.Field("maxLineCount", &UILabel::maxLineCount);
}
DG_REGISTER_COMPONENT(UILabel);

// Falls back to the default font on each call without storing it, so font_ stays unset.
const std::shared_ptr<Font>& UILabel::font() const { return font_ ? font_ : Font::Default(); }

const Texture2D* UILabel::mainTexture() const { return font()->texture().get(); }

std::string UILabel::processedText() const {
    return StripMarkup(text, supportEncoding ? MarkupStyle::Brackets : MarkupStyle::None);
}

namespace {
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }
} // namespace

// Folds the values in one after another. A new field that affects layout must be added here, or
// changing it would leave the old glyphs in place. The atlas version is included because glyphs
// hold texture coordinates into that atlas, and the pivot because it steers alignment.
std::uint64_t UILabel::LayoutKey(const Font& f) const {
    std::uint64_t key = 1469598103934665603ull;
    for (std::uint64_t v : {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&f)),
                            static_cast<std::uint64_t>(f.atlasVersion()), static_cast<std::uint64_t>(fontSize),
                            static_cast<std::uint64_t>(alignment), static_cast<std::uint64_t>(overflowMethod),
                            static_cast<std::uint64_t>(supportEncoding), static_cast<std::uint64_t>(spacingX),
                            static_cast<std::uint64_t>(spacingY), static_cast<std::uint64_t>(maxLineCount),
                            static_cast<std::uint64_t>(pivot), static_cast<std::uint64_t>(width),
                            static_cast<std::uint64_t>(height), static_cast<std::uint64_t>(changeStamp())})
        key = Mix(key, v);
    return key;
}

void UILabel::Rebuild() {
    Font& f = *font();
    // Everything but the text that decides the glyphs; the text is compared as it is.
    std::uint64_t key = LayoutKey(f);
    if (key == builtKey_ && text == builtText_) return;

    // One parse buffer shared by all labels; its content holds only until the next label rebuilds.
    static MarkedText marked;
    ParseMarkup(text, supportEncoding ? MarkupStyle::Brackets : MarkupStyle::None, marked);
    TextSettings s;
    s.fontSize = static_cast<float>(std::max(1, fontSize));
    s.spacingX = static_cast<float>(spacingX);
    float lineHeight = static_cast<float>(std::max(1, f.lineHeight()));
    // Turns spacingY from pixels into a factor of the line height at this size. With a font of
    // line height 20 at size 16, a label of size 32 has 40-pixel lines; spacingY 4 gives 1 + 4 /
    // 20 * 16 / 32 = 1.1, or 44 pixels.
    s.lineSpacing = 1.f + static_cast<float>(spacingY) / lineHeight * static_cast<float>(std::max(1, f.fontSize())) / s.fontSize;
    Vector2 p = pivotOffset();
    // Columns are 0 left, 1 centre, 2 right. Automatic reads them from the pivot, and an explicit
    // alignment is its enum value less one, since Automatic comes first.
    int col = alignment == Alignment::Automatic ? (p.x == 0.f ? 0 : p.x == 1.f ? 2 : 1) : static_cast<int>(alignment) - 1;
    s.alignH = col;
    // A pivot at the top (y 1) gives row 0, at the bottom row 2, and anything between the middle.
    s.alignV = p.y == 1.f ? 0 : p.y == 0.f ? 2 : 1;
    s.maxLines = std::max(0, maxLineCount);
    s.wrap = overflowMethod != Overflow::ResizeFreely;
    s.clampLines = overflowMethod == Overflow::ClampContent || overflowMethod == Overflow::ShrinkContent;

    if (overflowMethod == Overflow::ResizeFreely || overflowMethod == Overflow::ResizeHeight) {
        // Measures without output first, because the real pass below needs localRect to reflect
        // the new size.
        TextPrinted m = LayoutText(f, marked, localRect(), s, nullptr);
        // Rounded up so that the text still fits: 83.2 becomes 84.
        if (overflowMethod == Overflow::ResizeFreely) width = std::max(1, FloatToIntTrunc(std::ceil(m.size.x)));
        height = std::max(1, FloatToIntTrunc(std::ceil(m.size.y)));
    }
    glyphs_.Clear();
    TextPrinted printed = LayoutText(f, marked, localRect(), s, &glyphs_);
    // The small allowance keeps rounding error from shrinking text that fits exactly.
    auto fits = [&](const TextPrinted& m) { return m.fits && m.size.y <= static_cast<float>(height) + 0.01f; };
    if (overflowMethod == Overflow::ShrinkContent && !fits(printed)) {
        // Smaller and smaller until every line fits, never below one pixel.
        for (int i = 0; i < 64 && s.fontSize > 1.f; ++i) {
            // Steps down by a tenth but at least one pixel: 30 goes to 27, then 24.3, while 8 goes
            // to 7.
            s.fontSize = std::max(1.f, s.fontSize - std::max(1.f, s.fontSize * 0.1f));
            if (fits(LayoutText(f, marked, localRect(), s, nullptr))) break;
        }
        // The trials wrote no glyphs, so the buffer still holds the oversized first layout.
        glyphs_.Clear();
        printed = LayoutText(f, marked, localRect(), s, &glyphs_);
    }
    printed_ = printed.size;
    builtText_ = text;
    // The key again: the widget's size may have changed just now, and the atlas may have grown.
    builtKey_ = LayoutKey(f);
}

Vector2 UILabel::printedSize() {
    Rebuild();
    return printed_;
}

void UILabel::Fill(UIGeometry& out) {
    Rebuild();
    // Cached indices count from 0, so they are shifted past the vertices already in the batch.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const UIVertex& v : glyphs_.vertices) out.vertices.push_back({v.position, v.uv, v.color * color});
    for (std::uint32_t i : glyphs_.indices) out.indices.push_back(base + i);
}

} // namespace dg
