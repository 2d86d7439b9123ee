/*
 * Registers the component with the engine, with no fields described.
 */
#include "services/CDNController.h"

#include "engine/core/Registry.h"

namespace KelProject {

void CDNController::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(CDNController);

} // namespace KelProject
