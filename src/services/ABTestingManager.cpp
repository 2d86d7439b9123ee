/*
 * Marks the manager as ready, whichever value the argument has.
 */
#include "services/ABTestingManager.h"

namespace KelProject {

void ABTestingManager::Init(bool) { isInit = true; }

} // namespace KelProject
