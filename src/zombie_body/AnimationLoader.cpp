#include "zombie_body/AnimationLoader.h"

namespace KelProject {

void AnimationLoader::LoadAll() {
    LoadAllVariables();
    LoadAllAnimation();
    LoadAllStates();
    LoadAllTransitions();
}

} // namespace KelProject
