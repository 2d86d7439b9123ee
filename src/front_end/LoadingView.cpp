#include "front_end/LoadingView.h"

#include "engine/core/Registry.h"

namespace KelProject {

void LoadingView::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(LoadingView);

} // namespace KelProject
