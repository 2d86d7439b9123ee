/*
 * Registers the component, which has no fields to describe.
 */
#include "front_end/TransitionManager.h"

#include "engine/core/Registry.h"

namespace KelProject {

void TransitionManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(TransitionManager);

} // namespace KelProject
