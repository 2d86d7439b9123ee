/*
 * Turns a LANGUAGE into text and back through one name table that both directions share.
 */
#include "game/Language.h"

#include <array>

#include "engine/util/Numbers.h"
#include "engine/util/Text.h"

namespace KelProject {

namespace {
// A name's position is its enum value, so the order must follow LANGUAGE: "DE" sits at index 2
// because DE = 2.
constexpr std::array<std::string_view, 17> kNames = {"NONE", "EN", "DE", "RU", "FR", "IT", "JP", "TC", "SC",
                                                     "ES",   "TH", "KR", "VI", "PT", "TR", "ID", "ACCEPT"};
}

std::string LanguageName(LANGUAGE language) {
    auto n = static_cast<std::int32_t>(language);
    if (n >= 0 && n < static_cast<std::int32_t>(kNames.size())) return std::string(kNames[static_cast<std::size_t>(n)]);
    return std::to_string(n);
}

std::optional<LANGUAGE> ParseLanguage(std::string_view text) {
    std::string trimmed = dg::Trim(text);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (trimmed == kNames[i]) return static_cast<LANGUAGE>(i);
    // Reached only when no name matched: "3" gives RU, while "17" equals the table's size and
    // gives nullopt.
    auto number = dg::ParseInt<std::int32_t>(trimmed);
    if (number && *number >= 0 && *number < static_cast<std::int32_t>(kNames.size())) return static_cast<LANGUAGE>(*number);
    return std::nullopt;
}

} // namespace KelProject
