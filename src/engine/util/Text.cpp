/*
 * Measures, cuts, searches, splits, trims and re-cases UTF-8 text held as plain bytes. The
 * character-wise functions rest on Decode, which gives the length of the character at a byte
 * offset; as that is at least 1, their loops also end on malformed input. Character indexes become
 * byte offsets by walking from the start of the text, so an indexed call costs time proportional
 * to how far it walks. Joining, replacing and ASCII case mapping work on the bytes directly.
 * Results are new strings, and no state is kept between calls.
 */
#include "engine/util/Text.h"

#include <algorithm>

namespace dg {

namespace {

// Lies above U+10FFFF, so it cannot collide with a code point that Decode accepts.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the character starting at byte i; returns its length in bytes (at least 1) and the code
// point, or kInvalid for a byte that does not start a complete, well-formed sequence.
std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t value;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        // C0 and C1 are excluded above because they could only begin overlong forms. The mask
        // keeps the payload bits: for C3 A9 it leaves 3, and the loop below makes (3 << 6) | 0x29
        // = 0xE9.
        len = 2, value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, value = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, value = b0 & 0x07;
    } else {
        cp = kInvalid;
        return 1;
    }
    // Has to come before the loop, which would otherwise read past the end of a sequence that is
    // cut short.
    if (i + len > s.size()) {
        cp = kInvalid;
        return 1;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) {
            cp = kInvalid;
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh: E4 41 42 yields one invalid byte, then "A" and "B".
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed as well.
    const bool overlong = (len == 3 && value < 0x800) || (len == 4 && value < 0x10000);
    // Two-byte forms need no overlong test, since a lead byte of C2 or more already gives at least
    // 0x80. E0 80 AF decodes to 0x2F and is refused here.
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        cp = kInvalid;
        return 1;
    }
    cp = value;
    return len;
}

} // namespace

// The caller must pass a valid code point, as nothing is checked: a surrogate would come out as
// three bytes that Decode treats as malformed. 0xE9 takes the two-byte branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// Requires i < s.size(), because Decode reads s[i] at once.
std::size_t Advance(std::string_view s, std::size_t i) {
    char32_t cp;
    return i + Decode(s, i, cp);
}

// Byte offset of character index `cp` (clamped to the end of s).
std::size_t ByteOffsetOf(std::string_view s, std::size_t cp) {
    std::size_t i = 0;
    while (cp > 0 && i < s.size()) {
        i = Advance(s, i);
        --cp;
    }
    return i;
}

bool IsManagedWhiteSpace(char32_t c) {
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Malformed bytes are dropped, so they can never act as separators or trim characters.
std::vector<char32_t> DecodeAll(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        i += Decode(s, i, cp);
        if (cp != kInvalid) out.push_back(cp);
    }
    return out;
}

// A malformed byte is never offered to strip and ends the trimming on whichever side it is met.
template <typename Pred>
std::string TrimIf(std::string_view s, bool start, bool end, Pred strip) {
    std::size_t b = 0;
    if (start) {
        while (b < s.size()) {
            char32_t cp;
            std::size_t len = Decode(s, b, cp);
            if (cp == kInvalid || !strip(cp)) break;
            b += len;
        }
    }
    std::size_t e = s.size();
    if (end) {
        // Walk forward remembering where the trailing run of stripped characters began.
        std::size_t runStart = e;
        // Starting at b leaves nothing to walk when the first loop stripped everything, so the
        // result is empty. For " a  " trimmed at both ends, b = 1, the run begins at 2, and one
        // byte is kept.
        for (std::size_t i = b; i < s.size();) {
            char32_t cp;
            std::size_t len = Decode(s, i, cp);
            if (cp != kInvalid && strip(cp)) {
                // runStart == s.size() means that no run is open; only the first character of a
                // run may set it.
                if (runStart == s.size()) runStart = i;
            } else {
                runStart = s.size();
            }
            i += len;
        }
        e = runStart;
    }
    return std::string(s.substr(b, e - b));
}

template <typename IsSeparator>
std::vector<std::string> SplitIf(std::string_view s, bool removeEmpty, IsSeparator isSep) {
    std::vector<std::string> parts;
    std::size_t pieceStart = 0;
    auto emit = [&](std::size_t end) {
        if (!removeEmpty || end > pieceStart) parts.emplace_back(s.substr(pieceStart, end - pieceStart));
    };
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = Decode(s, i, cp);
        if (cp != kInvalid && isSep(cp)) {
            emit(i);
            pieceStart = i + len;
        }
        i += len;
    }
    // The last piece has no separator after it. For empty text this is the sole emit, giving one
    // empty piece unless removeEmpty is set.
    emit(s.size());
    return parts;
}

// Bytes of multi-byte characters are 0x80 or above and fall outside both letter ranges, so these
// mappings cannot damage them.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = Advance(s, i)) ++n;
    return n;
}

std::string SubstringCP(std::string_view s, std::size_t start, std::size_t length) {
    const std::size_t b = ByteOffsetOf(s, start);
    std::size_t e = b;
    // Counts length down instead of computing start + length, which could overflow for a huge
    // length.
    while (length > 0 && e < s.size()) {
        e = Advance(s, e);
        --length;
    }
    return std::string(s.substr(b, e - b));
}

std::string SubstringCP(std::string_view s, std::size_t start) {
    return std::string(s.substr(ByteOffsetOf(s, start)));
}

int IndexOfCP(std::string_view s, std::string_view needle, std::size_t startCP) {
    const std::size_t from = ByteOffsetOf(s, startCP);
    // Only matches that begin on a character boundary count, so walk the boundaries.
    std::size_t cpIndex = 0;
    // The end position is visited too, so that an empty needle can be found there; the break below
    // then stops Advance from reading past the text.
    for (std::size_t i = 0; i <= s.size(); i = Advance(s, i), ++cpIndex) {
        // compare cuts its range at the end of s, so a needle longer than the rest is simply
        // unequal. The result is the character index: "," in "é,b" matches at byte 2 and returns
        // 1.
        if (i >= from && s.compare(i, needle.size(), needle) == 0 && i + needle.size() <= s.size())
            return static_cast<int>(cpIndex);
        if (i == s.size()) break;
    }
    return -1;
}

// Compares single bytes, so the separator should be ASCII; such a byte never occurs inside a
// multi-byte character.
std::vector<std::string> Split(std::string_view s, char separator, bool removeEmpty) {
    std::vector<std::string> parts;
    std::size_t pieceStart = 0;
    // Running one step past the last byte lets the end of the text close the final piece. "a,,b"
    // emits at i = 1, 2 and 4.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == separator) {
            if (!removeEmpty || i > pieceStart) parts.emplace_back(s.substr(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    return parts;
}

std::vector<std::string> Split(std::string_view s, std::string_view separators, bool removeEmpty) {
    if (separators.empty()) return SplitIf(s, removeEmpty, IsManagedWhiteSpace);
    // The white space fallback above looks at the raw bytes: separators made up solely of
    // malformed bytes give an empty set here, and the text is not split.
    const std::vector<char32_t> set = DecodeAll(separators);
    return SplitIf(s, removeEmpty,
                   [&](char32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); });
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Trim(std::string_view s) { return TrimIf(s, true, true, IsManagedWhiteSpace); }
std::string TrimStart(std::string_view s) { return TrimIf(s, true, false, IsManagedWhiteSpace); }
std::string TrimEnd(std::string_view s) { return TrimIf(s, false, true, IsManagedWhiteSpace); }

// With empty chars nothing is stripped; there is no fallback to white space as in Split.
std::string Trim(std::string_view s, std::string_view chars) {
    const std::vector<char32_t> set = DecodeAll(chars);
    return TrimIf(s, true, true, [&](char32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); });
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    // Folding ASCII case never changes the byte count, so texts of different sizes cannot be
    // equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string MapCharacters(std::string_view s,
                          const std::function<char32_t(std::size_t index, char32_t previous, char32_t c)>& map) {
    std::string out;
    out.reserve(s.size());
    char32_t previous = 0;
    std::size_t index = 0;
    for (std::size_t i = 0; i < s.size(); ++index) {
        char32_t cp;
        const std::size_t len = Decode(s, i, cp);
        if (cp == kInvalid) {
            out += s[i];
            // Keeps the next call from seeing 0, which stands for the start of the text, or a
            // character that is not its direct neighbour. The index counts the malformed byte too.
            previous = 0xFFFD;
        } else {
            AppendUtf8(out, map(index, previous, cp));
            // The next call gets the character as it was before mapping, not what map returned.
            previous = cp;
        }
        i += len;
    }
    return out;
}

std::string ToUpperCulture(std::string_view s) {
    return MapCharacters(s, [](std::size_t, char32_t, char32_t c) { return ToUpperChar(c); });
}

std::string ToLowerCulture(std::string_view s) {
    return MapCharacters(s, [](std::size_t, char32_t, char32_t c) { return ToLowerChar(c); });
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // find would match an empty string at the same position each time, and the loop would never
    // end.
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        // The search resumes behind the match in s, so inserted text is not searched again and
        // replacing "a" by "aa" still ends. Replacing "aa" by "b" in "aaa" gives "ba".
        pos = hit + from.size();
    }
    out.append(s, pos);
    return out;
}

std::string Printable(std::string_view s, std::size_t maxChars) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++chars) {
        // Tested only while text remains, so exactly maxChars characters get no dots: a limit of 2
        // leaves "ab" whole and turns "abc" into "ab...".
        if (chars == maxChars) {
            out += "...";
            break;
        }
        char32_t cp;
        const std::size_t len = Decode(s, i, cp);
        if (cp == kInvalid || cp < 0x20 || cp == 0x7f) {
            // One byte is enough, as everything that reaches this branch has length 1; a line feed
            // becomes \x0a.
            const auto byte = static_cast<unsigned char>(s[i]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out.append(s, i, len);
        }
        i += len;
    }
    return out;
}

} // namespace dg
