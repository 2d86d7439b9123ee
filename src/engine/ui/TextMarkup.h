#pragma once
// Colour marks inside label text. The 2D kit writes "[ff0000]red[-]": six hex digits push a colour (eight add
// an alpha), "[-]" goes back to the previous one, and the style marks [b] [i] [u] [s] [sub] [sup] [c] [url=...]
// and their closing forms are taken out (drawn plain). The canvas kit writes rich text: <color=#ff0000> or
// <color=red> ... </color>, with <b>, <i> and <size=n> and their closings taken out. Anything that is not a
// well-formed mark stays as text, so "[x]" and "a < b" read as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace dg {

enum class MarkupStyle { None, Brackets, RichText };

struct MarkedText {
    std::u32string chars;
    std::vector<Color> colors; // one per character: the marks' colour (white when none)
};

MarkedText ParseMarkup(std::string_view utf8, MarkupStyle style);
// The same into `out`, keeping its storage (labels that change every frame parse into the same buffers).
void ParseMarkup(std::string_view utf8, MarkupStyle style, MarkedText& out);
// The text without its marks.
std::string StripMarkup(std::string_view utf8, MarkupStyle style);

} // namespace dg
