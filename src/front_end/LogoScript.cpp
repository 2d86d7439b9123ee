#include "front_end/LogoScript.h"

#include "engine/core/Registry.h"
#include "engine/scene/SceneManager.h"
#include "foundation/KelEnums.h"

namespace KelProject {

void LogoScript::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(LogoScript);

void LogoScript::Start() { StartCoroutine(NextToSplash()); }

dg::Routine LogoScript::NextToSplash() {
    auto op = dg::SceneManager::LoadSceneAsync(static_cast<int>(SceneID::Splash));
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        // The engine holds the read-in scene at 0.9 until it may replace this one.
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_await dg::NextFrame();
    }
}

} // namespace KelProject
