// One-to-one case mapping of the scripts the game's languages write in (the simple mappings of the Unicode
// character database for those blocks). Kept as ranges rather than a full table: the menu texts are Latin,
// Greek, Cyrillic, Vietnamese, Thai and CJK, and the last two have no case at all.
#include <array>

#include "engine/util/Text.h"

namespace dg {

namespace {

// Upper-case letters first..last whose lower-case letter is `delta` further on.
struct ShiftRange {
    char32_t first, last;
    char32_t delta;
};
// first..last alternate upper, lower, upper, ... starting with an upper-case letter at `first`.
struct PairRange {
    char32_t first, last;
};
// A mapping in one direction only (the other letter maps elsewhere or not at all).
struct OneWay {
    char32_t from, to;
};

constexpr std::array<ShiftRange, 11> kShifts{{
    {0x0041, 0x005A, 0x20}, // A-Z
    {0x00C0, 0x00D6, 0x20}, // À-Ö
    {0x00D8, 0x00DE, 0x20}, // Ø-Þ (× and ÷ sit between and have no case)
    {0x0388, 0x038A, 0x25}, // Έ-Ί
    {0x038E, 0x038F, 0x3F}, // Ύ-Ώ
    {0x0391, 0x03A1, 0x20}, // Α-Ρ
    {0x03A3, 0x03AB, 0x20}, // Σ-Ϋ
    {0x0400, 0x040F, 0x50}, // Ѐ-Џ
    {0x0410, 0x042F, 0x20}, // А-Я
    {0x0531, 0x0556, 0x30}, // Armenian
    {0xFF21, 0xFF3A, 0x20}, // fullwidth A-Z
}};

constexpr std::array<PairRange, 14> kPairs{{
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E}, // Latin Extended-A
    {0x01CD, 0x01DC}, {0x01DE, 0x01EF}, {0x01F8, 0x021F}, {0x0222, 0x0233},                   // Latin Extended-B
    {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F},                   // Cyrillic
    {0x1E00, 0x1EFF},                                                                          // Vietnamese and more
}};

// Letters whose two cases pair up outside the ranges above.
constexpr std::array<OneWay, 7> kBoth{{
    {0x0178, 0x00FF}, // Ÿ ÿ
    {0x0386, 0x03AC}, // Ά ά
    {0x038C, 0x03CC}, // Ό ό
    {0x04C0, 0x04CF}, // Ӏ ӏ
    {0x01A0, 0x01A1}, // Ơ ơ
    {0x01AF, 0x01B0}, // Ư ư
    {0x1E9E, 0x00DF}, // ẞ ß (lower only: ß has no one-letter upper case)
}};

constexpr std::array<OneWay, 4> kUpperOnly{{
    {0x0131, 0x0049}, // dotless ı -> I
    {0x00B5, 0x039C}, // micro sign -> Greek Μ
    {0x017F, 0x0053}, // long s -> S
    {0x03C2, 0x03A3}, // final ς -> Σ
}};

constexpr OneWay kLowerOnly{0x0130, 0x0069}; // dotted İ -> i (en-US, not the Turkish rule)

// The 1E96..1E9F letters inside the Vietnamese block do not pair.
bool PairsIn(const PairRange& r, char32_t c) { return c >= r.first && c <= r.last && !(c >= 0x1E96 && c <= 0x1E9F); }

} // namespace

char32_t ToUpperChar(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    for (const ShiftRange& r : kShifts)
        if (c >= r.first + r.delta && c <= r.last + r.delta) return c - r.delta;
    for (const PairRange& r : kPairs)
        if (PairsIn(r, c)) return (c - r.first) % 2 == 1 ? c - 1 : c;
    for (const OneWay& p : kBoth)
        if (c == p.to && p.from != 0x1E9E) return p.from;
    for (const OneWay& p : kUpperOnly)
        if (c == p.from) return p.to;
    return c;
}

char32_t ToLowerChar(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    for (const ShiftRange& r : kShifts)
        if (c >= r.first && c <= r.last) return c + r.delta;
    for (const PairRange& r : kPairs)
        if (PairsIn(r, c)) return (c - r.first) % 2 == 0 ? c + 1 : c;
    for (const OneWay& p : kBoth)
        if (c == p.from) return p.to;
    if (c == kLowerOnly.from) return kLowerOnly.to;
    return c;
}

} // namespace dg
