/*
 * Looks up the cdnServer deployment setting on each call, without caching it.
 */
#include "foundation/BuildInfo.h"

#include "engine/platform/Settings.h"

namespace KelProject {

std::string BuildInfo::CdnServer() { return dg::DeploymentSettings::Instance().GetString("cdnServer", ""); }

} // namespace KelProject
