#pragma once
// The menu text languages, stored in the save by member name ("EN", "DE").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace KelProject {

enum class LANGUAGE : std::int32_t {
    NONE = 0,
    EN = 1,
    DE = 2,
    RU = 3,
    FR = 4,
    IT = 5,
    JP = 6,
    TC = 7,
    SC = 8,
    ES = 9,
    TH = 10,
    KR = 11,
    VI = 12,
    PT = 13,
    TR = 14,
    ID = 15,
    ACCEPT = 16, // the confirm button of the language list, not a language
};

// The member name; a value outside the enumeration gives its number, as the save has always written it.
std::string LanguageName(LANGUAGE language);
// A member name in its exact letter case, or a member's number, white space around allowed. Anything else,
// numbers outside the enumeration included, is nullopt: a stored number must never become an index.
std::optional<LANGUAGE> ParseLanguage(std::string_view text);

} // namespace KelProject

// Scene files name a language ("DE") or give its number.
DG_ENUM_NAMES(KelProject::LANGUAGE, {"NONE", KelProject::LANGUAGE::NONE}, {"EN", KelProject::LANGUAGE::EN},
              {"DE", KelProject::LANGUAGE::DE}, {"RU", KelProject::LANGUAGE::RU}, {"FR", KelProject::LANGUAGE::FR},
              {"IT", KelProject::LANGUAGE::IT}, {"JP", KelProject::LANGUAGE::JP}, {"TC", KelProject::LANGUAGE::TC},
              {"SC", KelProject::LANGUAGE::SC}, {"ES", KelProject::LANGUAGE::ES}, {"TH", KelProject::LANGUAGE::TH},
              {"KR", KelProject::LANGUAGE::KR}, {"VI", KelProject::LANGUAGE::VI}, {"PT", KelProject::LANGUAGE::PT},
              {"TR", KelProject::LANGUAGE::TR}, {"ID", KelProject::LANGUAGE::ID},
              {"ACCEPT", KelProject::LANGUAGE::ACCEPT});
