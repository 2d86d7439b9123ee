/*
 * Registers a component without fields whose one act is the build check on waking.
 */
#include "foundation/dev/Explorer.h"

#include "engine/core/Registry.h"
#include "foundation/dev/DevelopmentOnly.h"

namespace KelProject {

void Explorer::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(Explorer);

void Explorer::Awake() { KeepInDevelopmentBuild(this); }

} // namespace KelProject
