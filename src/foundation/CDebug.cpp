/*
 * Forwards text to the engine log only when Build::IsDevelopment() holds.
 */
#include "foundation/CDebug.h"

#include "engine/core/Log.h"
#include "engine/platform/Build.h"

namespace KelProject {

void CDebug::Log(std::string_view text) {
    if (dg::Build::IsDevelopment()) dg::Debug::Log(text);
}

} // namespace KelProject
