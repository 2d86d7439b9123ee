#pragma once
// UTF-8 text helpers with the string rules the game code was written against. Lengths and indexes
// count code points where the game counts characters, so CJK and Thai names measure and cut the
// same as the Latin ones. (The managed runtime counted UTF-16 units; the two agree for every
// character of the Basic Multilingual Plane, which holds all the game's text. An emoji outside it
// counts 1 here and 2 there.)
//
// Malformed UTF-8 never faults: a byte that does not start a complete, well-formed sequence counts
// as one character by itself. Indexes and lengths out of range are clamped, never an error.
// Comparisons are ordinal (byte-wise); the ...Ascii case mappings touch ASCII letters only.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dg {

std::size_t CodePointCount(std::string_view s); // number of characters (code points) in s
// The characters [start, start + length) of s; start and length are clamped to the text.
std::string SubstringCP(std::string_view s, std::size_t start, std::size_t length);
std::string SubstringCP(std::string_view s, std::size_t start); // from character `start` to the end
// Character index of the first occurrence of `needle` at or after character `startCP`, or -1.
// An empty needle is found at startCP (clamped to the length), as the managed IndexOf does.
int IndexOfCP(std::string_view s, std::string_view needle, std::size_t startCP = 0);

// String.Split(char): every piece, empty ones included ("a,,b" -> "a", "", "b"; "" -> one "").
std::vector<std::string> Split(std::string_view s, char separator, bool removeEmpty = false);
// String.Split(char[]): splits at any character (code point) of `separators`; an empty set
// splits at white space, as the managed overload does.
std::vector<std::string> Split(std::string_view s, std::string_view separators, bool removeEmpty = false);
std::string Join(std::span<const std::string> parts, std::string_view separator); // String.Join

// String.Trim(): strips the managed runtime's white space (ASCII controls 9-13, space, U+0085,
// U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) from both ends.
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s); // Trim() at the start only
std::string TrimEnd(std::string_view s);   // Trim() at the end only
// String.Trim(char[]): strips any character (code point) of `chars` from both ends.
std::string Trim(std::string_view s, std::string_view chars);

std::string ToLowerAscii(std::string_view s); // A-Z to a-z; every other byte unchanged
std::string ToUpperAscii(std::string_view s); // a-z to A-Z; every other byte unchanged
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b); // equal once ASCII case is folded
void AppendUtf8(std::string& out, char32_t c); // c written as UTF-8
// Case mapping of the en-US culture that the game sets at start-up, one character to one character (the managed
// ToUpper/ToLower): Latin (Vietnamese included), Greek, Cyrillic, Armenian and the fullwidth forms have case;
// "i" upper-cases to "I" whatever the text's language, and "ß" has no single upper-case letter, so it stays.
char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);
std::string ToUpperCulture(std::string_view s);
std::string ToLowerCulture(std::string_view s);
// Every character of s passed through map(character index, previous character or 0 at the start, character);
// bytes that are not well-formed UTF-8 are kept as they are and never reach map.
std::string MapCharacters(std::string_view s,
                          const std::function<char32_t(std::size_t index, char32_t previous, char32_t c)>& map);
bool StartsWith(std::string_view s, std::string_view prefix); // ordinal prefix test
bool EndsWith(std::string_view s, std::string_view suffix);   // ordinal suffix test
// Text as a log line may show it: control bytes (NUL and line breaks among them), DEL and every byte that is not
// part of well-formed UTF-8 are written as "\xNN", so that text read from a file or a download can neither cut a
// line short, nor forge another line, nor put broken UTF-8 into the log. Longer than maxChars characters, it is
// cut there and "..." marks the cut. Backslashes stay as they are.
std::string Printable(std::string_view s, std::size_t maxChars = std::string_view::npos);
// Every occurrence of `from` replaced by `to`, scanning left to right without overlaps. An empty
// `from` returns s unchanged (the managed Replace throws there).
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

} // namespace dg
