/*
 * Holds the table base's helpers that need no template: a readable class name and the text behind
 * a table path.
 */
#include "foundation/config/VorConfigDataTable.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/resources/Resources.h"

namespace VorFramework {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments first, then every namespace or enclosing class.
    if (std::size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // With the arguments gone, the last "::" belongs to the type itself: "A::B<C::D>" becomes
    // "A::B", then "B"; searching first would leave "D>".
    if (std::size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

std::optional<std::string> FindTableText(std::string_view assetPath) {
    return dg::Resources::LoadTableText(assetPath);
}

} // namespace VorFramework
