/*
 * Checks the UTF-8 text helpers in dg: counting, slicing and searching by code point, splitting,
 * joining, trimming, replacing, changing case and escaping text for a log line. Most tests are
 * tables of named cases run by one loop, which prints the case with a failure and goes on to the
 * next. Lengths and indexes are in characters, not bytes, and a malformed byte counts as one
 * character. The tests share nothing but two constant strings, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Text.h"

namespace {

using Strings = std::vector<std::string>;

// "日本語テキスト" (7 characters, 21 bytes) and Thai "สวัสดี" (6 code points, 18 bytes; the vowel
// marks are code points of their own, as the game's character count sees them).
const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88";
const std::string kThai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";

TEST(Text, CodePointCountCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t expected;
    };
    // Malformed input counts byte by byte: a sequence cut short after two bytes gives 2, and an
    // encoded surrogate gives 3, not one for the whole group. The literal "a\x80" "b" is in two
    // parts because b is a hex digit and would otherwise be read into the escape.
    const Case cases[] = {
        {"empty", "", 0},
        {"ASCII", "abc", 3},
        {"Latin accent", "h\xC3\xA9llo", 5},
        {"CJK", kJapanese, 7},
        {"Thai with vowel marks", kThai, 6},
        {"emoji outside the BMP", "\xF0\x9F\x98\x80", 1},
        {"stray continuation byte", "a\x80" "b", 3},
        {"invalid lead byte", "\xFF", 1},
        {"truncated sequence", "\xE6\x97", 2},
        {"overlong encoding", "\xC0\xAF", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(dg::CodePointCount(c.text), c.expected) << c.name;
}

TEST(Text, SubstringAndIndexOfCountCharacters) {
    struct SubCase {
        const char* name;
        std::string got, expected;
    };
    // Start and length are in characters. In the first case, 2 and 3 select bytes 6 to 14 of the
    // Japanese text, since each character there takes three bytes. A start past the end gives an
    // empty string, where std::string::substr would throw.
    const SubCase subs[] = {
        {"CJK middle", dg::SubstringCP(kJapanese, 2, 3), "\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD"},
        {"Latin accent", dg::SubstringCP("h\xC3\xA9llo", 1, 3), "\xC3\xA9ll"},
        {"Thai first two", dg::SubstringCP(kThai, 0, 2), "\xE0\xB8\xAA\xE0\xB8\xA7"},
        {"to the end", dg::SubstringCP(kJapanese, 5), "\xE3\x82\xB9\xE3\x83\x88"},
        {"length past the end clamps", dg::SubstringCP("abc", 1, 100), "bc"},
        {"start past the end clamps", dg::SubstringCP("abc", 10, 2), ""},
        {"zero length", dg::SubstringCP("abc", 1, 0), ""},
    };
    for (const SubCase& c : subs) EXPECT_EQ(c.got, c.expected) << c.name;

    struct IndexCase {
        const char* name;
        int got, expected;
    };
    // The result counts from the beginning of the text, not from the start index: searching
    // "aXbXc" from 2 gives 3, not 1. An empty needle matches at the start index itself, clamped to
    // the length, so 10 in "abc" gives 3.
    const IndexCase indexes[] = {
        {"CJK needle", dg::IndexOfCP(kJapanese, "\xE3\x83\x86\xE3\x82\xAD"), 3},
        {"from a start index", dg::IndexOfCP("aXbXc", "X", 2), 3},
        {"repeat after start", dg::IndexOfCP("\xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5\xE6\x9C\xAC",
                                             "\xE6\x97\xA5\xE6\x9C\xAC", 1),
         2},
        {"missing", dg::IndexOfCP("abc", "d"), -1},
        {"longer than text", dg::IndexOfCP("ab", "abc"), -1},
        {"empty needle at start", dg::IndexOfCP("abc", "", 1), 1},
        {"empty needle past end clamps", dg::IndexOfCP("abc", "", 10), 3},
    };
    for (const IndexCase& c : indexes) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(Text, SplitKeepsEmptyEntriesLikeTheManagedSplit) {
    struct Case {
        const char* name;
        Strings got, expected;
    };
    // A string of separators is a set of characters, any one of which cuts the text; an empty set
    // stands for white space, including the ideographic space. The set is matched by character,
    // not by byte: the CJK comma has three bytes, and cutting at each of them would leave two
    // extra empty pieces. With the flag set, empty pieces are dropped wherever they occur, so
    // "a,,b," gives two entries.
    const Case cases[] = {
        {"inner empty", dg::Split("a,,b", ','), {"a", "", "b"}},
        {"empty text gives one empty piece", dg::Split("", ','), {""}},
        {"separators at both ends", dg::Split(",a,", ','), {"", "a", ""}},
        {"no separator", dg::Split("abc", ','), {"abc"}},
        {"remove empty", dg::Split("a,,b,", ',', true), {"a", "b"}},
        {"any of several", dg::Split("1;2|3", ";|"), {"1", "2", "3"}},
        {"CJK separator", dg::Split("\xE6\x97\xA5\xE3\x80\x81\xE6\x9C\xAC", "\xE3\x80\x81"),
         {"\xE6\x97\xA5", "\xE6\x9C\xAC"}},
        {"empty set splits at white space", dg::Split("a  b\tc", std::string_view()), {"a", "", "b", "c"}},
        {"white space split without empties", dg::Split("a  b\xE3\x80\x80" "c", std::string_view(), true),
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(Text, JoinTrimAndCase) {
    // The separator goes only between entries, so a list of none or one produces no separator at
    // all.
    EXPECT_EQ(dg::Join(Strings{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(dg::Join(Strings{}, ","), "");
    EXPECT_EQ(dg::Join(Strings{"x"}, ","), "x");

    struct Case {
        const char* name;
        std::string got, expected;
    };
    // Without a second argument Trim strips white space, including the no-break and ideographic
    // spaces. With one, it strips any of the given characters in any order, so "xy" is a set here
    // and not a prefix. The ASCII case functions must leave bytes from 0x80 up alone, or they
    // would break multi-byte characters.
    const Case cases[] = {
        {"spaces", dg::Trim("  hi  "), "hi"},
        {"controls", dg::Trim("\t\r\nhi\n"), "hi"},
        {"ideographic and no-break spaces", dg::Trim("\xE3\x80\x80\xE6\x97\xA5\xC2\xA0"), "\xE6\x97\xA5"},
        {"all white", dg::Trim("   "), ""},
        {"inner space stays", dg::Trim(" a b "), "a b"},
        {"start only", dg::TrimStart("  a  "), "a  "},
        {"end only", dg::TrimEnd("  a  "), "  a"},
        {"quotes", dg::Trim("\"2024/03/05\"", "\""), "2024/03/05"},
        {"several characters", dg::Trim("xyhixy", "xy"), "hi"},
        {"CJK brackets", dg::Trim("\xE3\x80\x8C\xE5\xBC\x95\xE3\x80\x8D", "\xE3\x80\x8C\xE3\x80\x8D"),
         "\xE5\xBC\x95"},
        {"lower ASCII only", dg::ToLowerAscii("HeLLo \xC3\x84"), "hello \xC3\x84"},
        {"upper ASCII only", dg::ToUpperAscii("stra\xC3\x9F" "e"), "STRA\xC3\x9F" "E"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    EXPECT_TRUE(dg::EqualsIgnoreCaseAscii("Zombie", "zOMBIE"));
    EXPECT_FALSE(dg::EqualsIgnoreCaseAscii("a", "ab"));
    EXPECT_FALSE(dg::EqualsIgnoreCaseAscii("\xC3\x89", "\xC3\xA9")); // only ASCII folds
    EXPECT_TRUE(dg::StartsWith("Prefab/Zombie", "Prefab/"));
    EXPECT_TRUE(dg::StartsWith("abc", ""));
    EXPECT_FALSE(dg::StartsWith("ab", "abc"));
    EXPECT_TRUE(dg::EndsWith("clip.json", ".json"));
    // The suffix is longer than the text here. Subtracting the sizes without a length check first
    // would wrap around, because they are unsigned.
    EXPECT_FALSE(dg::EndsWith("json", ".json"));
}

TEST(Text, ReplaceAllIsLiteralAndLeftToRight) {
    struct Case {
        const char* name;
        std::string got, expected;
    };
    // The scan goes on after each match, so in "aaa" the pair at index 0 becomes b, the last a has
    // no partner, and the result is "ba". An empty pattern would match at every position, so it
    // leaves the text as it is.
    const Case cases[] = {
        {"no overlap", dg::ReplaceAll("aaa", "aa", "b"), "ba"},
        {"longer replacement", dg::ReplaceAll("a.b.c", ".", "::"), "a::b::c"},
        {"empty pattern leaves text", dg::ReplaceAll("abc", "", "x"), "abc"},
        {"UTF-8 replacement", dg::ReplaceAll("{0} of {0}", "{0}", "\xE6\x97\xA5"), "\xE6\x97\xA5 of \xE6\x97\xA5"},
        {"remove everything", dg::ReplaceAll("abc", "abc", ""), ""},
        {"no regex meaning", dg::ReplaceAll("a+b", "+", "-"), "a-b"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(Text, PrintableWritesOutWhatALogLineMustNotCarry) {
    struct Case { const char* name; std::string text; std::size_t most; std::string expected; };
    // Control characters, TAB included, and malformed bytes come out as \x with two lower-case hex
    // digits. A backslash is not doubled, so the output cannot be turned back into the input
    // without doubt. The NUL case passes a length because building the string from a bare literal
    // would stop at the NUL.
    const Case cases[] = {
        {"plain text and a backslash stay", "Config/a\\b", std::string::npos, "Config/a\\b"},
        {"a NUL", std::string("a\0b", 3), std::string::npos, "a\\x00b"},
        {"a line break cannot forge a line", "1\n[error] forged", std::string::npos, "1\\x0a[error] forged"},
        {"DEL and a TAB", "\x7f\t", std::string::npos, "\\x7f\\x09"},
        {"well-formed UTF-8 stays", "\xe0\xb8\x81\xe4\xb8\xad", std::string::npos, "\xe0\xb8\x81\xe4\xb8\xad"},
        {"a lone continuation byte", "a\x80z", std::string::npos, "a\\x80z"},
        {"a sequence cut short", "\xe4\xb8", std::string::npos, "\\xe4\\xb8"},
        {"an overlong form", "\xc0\xaf", std::string::npos, "\\xc0\\xaf"},
        {"a cut counts characters, not bytes", "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", 2, "\xe4\xb8\xad\xe4\xb8\xad..."},
        {"no cut marker when it fits", "abc", 3, "abc"},
    };
    // The limit counts characters and the marker comes on top of it: three characters with a limit
    // of 2 give two characters plus "...". Text of exactly the limit gets no marker, and npos
    // means no limit.
    for (const Case& c : cases) EXPECT_EQ(dg::Printable(c.text, c.most), c.expected) << c.name;
}

} // namespace

namespace {

TEST(Text, CultureCaseMapsEveryScriptWithCaseOneCharacterToOne) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // The multiplication and division signs sit among the Latin-1 letters, 0x20 apart like a
    // letter pair, so a rule that shifts the whole range would turn one into the other. A
    // character without a single-character partner, and a malformed byte, must come out unchanged.
    const Case cases[] = {
        {"Play again", "PLAY AGAIN", "play again"},
        {"Straße über Élan ÿ", "STRAßE ÜBER ÉLAN Ÿ", "straße über élan ÿ"}, // ß has no one-letter upper case
        {"× ÷ µ", "× ÷ Μ", "× ÷ µ"},
        {"istanbul İzmir ılık", "ISTANBUL İZMIR ILIK", "istanbul izmir ılık"}, // en-US, not the Turkish rule
        {"Łódź Šťastný ŉ", "ŁÓDŹ ŠŤASTNÝ ŉ", "łódź šťastný ŉ"},
        {"Привет мир Ёж ґ", "ПРИВЕТ МИР ЁЖ Ґ", "привет мир ёж ґ"},
        {"Tiếng Việt Đường ơ ư", "TIẾNG VIỆT ĐƯỜNG Ơ Ư", "tiếng việt đường ơ ư"},
        {"σοφός Άλφα ς", "ΣΟΦΌΣ ΆΛΦΑ Σ", "σοφός άλφα ς"},
        {"ｆｕｌｌ", "ＦＵＬＬ", "ｆｕｌｌ"},
        {"ẞ ș ț", "ẞ Ș Ț", "ß ș ț"},
        {"日本語 ไทย 한국어", "日本語 ไทย 한국어", "日本語 ไทย 한국어"},
        {"broken \xC3 byte", "BROKEN \xC3 BYTE", "broken \xC3 byte"},
    };
    for (const Case& c : cases) {
        // Both functions start from the original text, so neither column is the reverse of the
        // other. Upper case loses information: the final sigma and the ordinary one share one
        // capital, and the dotless i becomes a plain I.
        EXPECT_EQ(dg::ToUpperCulture(c.text), c.upper) << c.text;
        EXPECT_EQ(dg::ToLowerCulture(c.text), c.lower) << c.text;
    }
}

TEST(Text, MapCharactersSeesEachCharacterWithItsPredecessor) {
    std::string seen;
    // The literal is split because the b after \xFF would be read as a further hex digit. Its
    // characters have indexes 0 to 3, with the malformed byte at 2.
    const std::string out = dg::MapCharacters("aé\xFF" "b", [&](std::size_t i, char32_t previous, char32_t c) {
        seen += std::to_string(i) + ":" + std::to_string(static_cast<std::uint32_t>(previous)) + " ";
        return c == U'é' ? U'É' : c;
    });
    EXPECT_EQ(out, "aÉ\xFF" "b") << "the malformed byte is kept as it is";
    // Index 2 is absent because the callback is not called for the malformed byte, yet the index
    // still moves past it. The first character gets 0 as its predecessor, and 65533 is U+FFFD in
    // decimal.
    EXPECT_EQ(seen, "0:0 1:97 3:65533 ") << "a malformed byte counts as a character and reads as U+FFFD before the next";
}

} // namespace
