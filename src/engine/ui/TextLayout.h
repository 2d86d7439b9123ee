#pragma once
// Lays marked text out as glyph quads in a rectangle, for the kit's labels and the canvas's texts alike: lines
// broken at "\n" and, when wrapping, at the last space that fits (a word longer than the width breaks where
// it must); each line aligned left, centred or right; the block placed at the top, middle or bottom. Glyphs
// come from a Font baked at its own size and scaled to the wanted pixel size.
#include <memory>

#include "engine/ui/TextMarkup.h"
#include "engine/ui/UIBehaviour.h"

namespace dg {

class Font;

struct TextSettings {
    float fontSize = 16.f;   // line height basis, in the widget's units
    float lineSpacing = 1.f; // multiplier of the font's line height
    float spacingX = 0.f;    // extra advance per character
    int alignH = 0;          // 0 left, 1 centre, 2 right
    int alignV = 0;          // 0 top, 1 middle, 2 bottom
    bool wrap = true;        // break lines at the rectangle's width
    bool clampLines = false; // drop lines that do not fit in the rectangle's height
    int maxLines = 0;        // 0: any number
    Color tint = Color::white();
};

struct TextPrinted {
    Vector2 size; // width of the widest line and height of the block, in the widget's units
    int lines = 0;
    bool fits = true; // every character found a place (no line was dropped)
};

// Appends the glyphs of `text` laid out in `rect`; returns what was printed.
TextPrinted LayoutText(Font& font, const MarkedText& text, Rect rect, const TextSettings& s, UIGeometry* out);

} // namespace dg
