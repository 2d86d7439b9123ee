/*
 * Checks the build type and otherwise destroys the component passed in, so a caller must touch no
 * member after false.
 */
#include "foundation/dev/DevelopmentOnly.h"

#include "engine/core/Engine.h"
#include "engine/platform/Build.h"

namespace KelProject {

bool KeepInDevelopmentBuild(dg::Component* component) {
    if (dg::Build::IsDevelopment()) return true;
    dg::DestroyImmediate(component);
    return false;
}

} // namespace KelProject
