#include "front_end/ResetGame.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"

namespace KelProject {

void ResetGame::Describe(dg::Fields& f) {
    f.Field("cameraReset", &ResetGame::cameraReset);
    f.Field("analyticsObjectName", &ResetGame::analyticsObjectName);
}

DG_REGISTER_COMPONENT(ResetGame);

void ResetGame::Awake() {
    if (!instance || instance->resetting) instance = this;
    // Survives every load, including the reload of scene 0 that it starts itself.
    if (!gameObject()->transform()->parent()) dg::DontDestroyOnLoad(gameObject());
}

void ResetGame::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ResetGame::ResetGameForce() {
    resetting = true;
    StartCoroutine(ResetRoutine());
}

dg::Routine ResetGame::ResetRoutine() {
    if (cameraReset) cameraReset->SetActive(true);
    co_await dg::WaitForSeconds(0.1f);
    // Every root goes, kept or not and active or not, so that nothing of the old run leaks into the new one.
    std::vector<dg::GameObject*> doomed;
    for (dg::GameObject* go : dg::AllGameObjects(true)) {
        if (go->transform()->parent() || go == gameObject()) continue;
        if (!analyticsObjectName.empty() && go->name() == analyticsObjectName) continue;
        doomed.push_back(go);
    }
    for (dg::GameObject* go : doomed) dg::Destroy(go);
    dg::SceneManager::LoadScene(0);
    co_await dg::WaitForSeconds(0.5f);
    if (cameraReset) cameraReset->SetActive(false);
    // The next reset must find the new splash scene's reset object, not this one on its way out.
    if (instance.get() == this) instance = nullptr;
    dg::Destroy(gameObject(), 2.f);
}

} // namespace KelProject
