#pragma once
// The argument of a message sent by name: none, bool, int, float or text.
#include <string>
#include <variant>

namespace dg {

using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

} // namespace dg
