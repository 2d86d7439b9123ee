/*
 * Turns UTF-8 label text into characters with one colour each, and back into UTF-8 with the marks
 * gone. ParseMarkup decodes first, so positions count code points rather than bytes. At an opening
 * bracket it asks BracketMark or RichMark for the length of the mark there, and a length of 0
 * leaves the bracket as text. Colour marks work on a stack whose top colours the next character,
 * while style marks are skipped without effect. StripMarkup runs the same parse, so it drops
 * exactly the marks that drawing drops.
 */
#include "engine/ui/TextMarkup.h"

#include <array>
#include <cctype>

#include "engine/render/Font.h"

namespace dg {
namespace {

// The digit's value, or -1 for anything else, which is how ParseHexColor tells "[abcdef]" from six
// letters of plain text such as "[screen]".
int Hex(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

// "rrggbb" or "rrggbbaa" from position i, n digits.
bool ParseHexColor(const std::u32string& s, std::size_t i, std::size_t n, Color& out) {
    if (n != 6 && n != 8) return false;
    // The alpha digits start as 15 and 15, so a six-digit colour gets 15 * 16 + 15 = 255, fully
    // opaque; eight digits overwrite them.
    int v[8] = {0, 0, 0, 0, 0, 0, 15, 15};
    for (std::size_t k = 0; k < n; ++k) {
        v[k] = Hex(s[i + k]);
        if (v[k] < 0) return false;
    }
    // Written only once every digit has been read, so a failed parse leaves `out` alone. "ff8000"
    // gives 255 / 255 = 1, 128 / 255 = about 0.5, and 0.
    out = Color((v[0] * 16 + v[1]) / 255.f, (v[2] * 16 + v[3]) / 255.f, (v[4] * 16 + v[5]) / 255.f, (v[6] * 16 + v[7]) / 255.f);
    return true;
}

// Ignores ASCII case in the text only, so `word` has to be lower case. Characters from 128 up are
// compared as 0, which keeps tolower within the range it accepts and matches no letter.
bool Equals(const std::u32string& s, std::size_t i, std::size_t n, std::string_view word) {
    if (n != word.size()) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<int>(s[i + k] < 128 ? s[i + k] : 0)) != word[k]) return false;
    return true;
}
bool StartsWith(const std::u32string& s, std::size_t i, std::size_t n, std::string_view word) {
    // The length test has to come first: without it Equals could read beyond the n characters of
    // the mark.
    return n >= word.size() && Equals(s, i, word.size(), word);
}

// Length of the bracket mark at i ('['), or 0 when it is not one. Colour marks set `push` or `pop`.
std::size_t BracketMark(const std::u32string& s, std::size_t i, Color& push, bool& isPush, bool& isPop) {
    // The nearest ']' ends the candidate. In "[[ff0000]" the first bracket encloses "[ff0000",
    // which is no mark, so it stays as text and the second bracket is then tried by itself.
    std::size_t close = s.find(U']', i + 1);
    if (close == std::u32string::npos) return 0;
    std::size_t b = i + 1, n = close - b;
    isPush = isPop = false;
    // n counts the inside alone, and the returned length adds both brackets: "[-]" is 1 + 2 = 3.
    if (n == 1 && s[b] == U'-') { isPop = true; return n + 2; }
    if (ParseHexColor(s, b, n, push)) { isPush = true; return n + 2; }
    static constexpr std::array<std::string_view, 15> styles = {"b", "/b", "i", "/i", "u", "/u", "s", "/s", "sub", "/sub",
                                                                 "sup", "/sup", "c", "/c", "/url"};
    for (std::string_view w : styles) if (Equals(s, b, n, w)) return n + 2;
    if (StartsWith(s, b, n, "url=")) return n + 2;
    return 0;
}

bool NamedColor(const std::u32string& s, std::size_t i, std::size_t n, Color& out) {
    struct Named { std::string_view name; Color c; };
    static const Named names[] = {{"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
                                  {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"yellow", {1, 1, 0, 1}},
                                  {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                  {"orange", {1, 0.647f, 0, 1}}};
    for (const Named& c : names) if (Equals(s, i, n, c.name)) { out = c.c; return true; }
    return false;
}

// Same contract as BracketMark: the length with both angle brackets, or 0 to keep the '<' as text.
std::size_t RichMark(const std::u32string& s, std::size_t i, Color& push, bool& isPush, bool& isPop) {
    std::size_t close = s.find(U'>', i + 1);
    if (close == std::u32string::npos) return 0;
    std::size_t b = i + 1, n = close - b;
    isPush = isPop = false;
    if (Equals(s, b, n, "/color")) { isPop = true; return n + 2; }
    if (StartsWith(s, b, n, "color=")) {
        // Steps over the six characters of "color=". For "color=#ff0000" n is 13, so vn is 7, and
        // the 6 left after the '#' are the digits.
        std::size_t vb = b + 6, vn = n - 6;
        if (vn > 0 && s[vb] == U'#' && ParseHexColor(s, vb + 1, vn - 1, push)) { isPush = true; return n + 2; }
        if (NamedColor(s, vb, vn, push)) { isPush = true; return n + 2; }
        return 0;
    }
    static constexpr std::array<std::string_view, 5> styles = {"b", "/b", "i", "/i", "/size"};
    for (std::string_view w : styles) if (Equals(s, b, n, w)) return n + 2;
    // Needs at least one digit and nothing but digits: "<size=12>" is taken out, while "<size=>"
    // and "<size=big>" stay as text.
    if (StartsWith(s, b, n, "size=") && n > 5) {
        for (std::size_t k = b + 5; k < close; ++k) if (s[k] < U'0' || s[k] > U'9') return 0;
        return n + 2;
    }
    return 0;
}

} // namespace

MarkedText ParseMarkup(std::string_view utf8, MarkupStyle style) {
    MarkedText out;
    ParseMarkup(utf8, style, out);
    return out;
}

void ParseMarkup(std::string_view utf8, MarkupStyle style, MarkedText& out) {
    out.chars.clear();
    out.colors.clear();
    std::u32string s = Font::DecodeUtf8(utf8);
    out.chars.reserve(s.size());
    out.colors.reserve(s.size());
    // The white at the bottom is the colour of unmarked text and is never popped, so back() below
    // always has an element even when closing marks outnumber opening ones.
    std::vector<Color> stack{Color::white()};
    char32_t opener = style == MarkupStyle::Brackets ? U'[' : U'<';
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (style != MarkupStyle::None && s[i] == opener) {
            Color c;
            bool push = false, pop = false;
            std::size_t len = style == MarkupStyle::Brackets ? BracketMark(s, i, c, push, pop) : RichMark(s, i, c, push, pop);
            if (len > 0) {
                if (push) stack.push_back(c);
                if (pop && stack.size() > 1) stack.pop_back();
                // The loop's own ++i adds the last step: a mark of length 8 at position 0 moves i
                // to 7, then to 8, the first character after it.
                i += len - 1;
                continue;
            }
        }
        out.chars.push_back(s[i]);
        out.colors.push_back(stack.back());
    }
}

std::string StripMarkup(std::string_view utf8, MarkupStyle style) {
    MarkedText m = ParseMarkup(utf8, style);
    std::string out;
    for (char32_t c : m.chars) {
        auto u = static_cast<std::uint32_t>(c);
        // Encodes each code point in one to four bytes by its size. U+00E9 takes two: 0xC0 | 3 =
        // 0xC3, then 0x80 | 0x29 = 0xA9.
        if (u < 0x80) out += static_cast<char>(u);
        else if (u < 0x800) { out += static_cast<char>(0xC0 | (u >> 6)); out += static_cast<char>(0x80 | (u & 0x3F)); }
        else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12)); out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18)); out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F)); out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace dg
