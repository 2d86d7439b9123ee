#pragma once
// Reading the text of a scene or template file. Everything that walks a parsed file (the object builder, the
// field reader, copies of the JSON values) goes down one call per level of nesting, so a file nested tens of
// thousands of levels deep would run the program out of stack. Such a file is refused by a scan of its
// brackets before it is parsed, and so before anything is built from it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace dg {

// The deepest nesting of objects and lists a scene or template file may hold. The authored files reach about
// 10; a hierarchy 100 objects deep (each object and its "children" list are two levels) still loads.
inline constexpr std::size_t kMaxObjectFileNesting = 256;

// The deepest nesting of objects and lists in JSON text, counting only brackets outside strings; the scan stops
// once it passes `limit` and answers limit + 1. Text that is not JSON is measured as far as it goes.
std::size_t JsonNesting(std::string_view text, std::size_t limit);

// Parses a scene or template file. Answers a discarded value and sets `why` (a phrase to follow the file's name
// in an error line) when the text is nested deeper than kMaxObjectFileNesting or is not a JSON object.
nlohmann::json ParseObjectFile(std::string_view text, std::string& why);

} // namespace dg
