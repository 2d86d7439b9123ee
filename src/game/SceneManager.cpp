/*
 * Passes a scene change either straight to the engine as the enum's number or to LoadingManager as
 * the enum itself; the component keeps no state and describes no fields.
 */
#include "game/SceneManager.h"

#include "engine/core/Registry.h"
#include "engine/scene/SceneManager.h"
#include "front_end/LoadingManager.h"

namespace KelProject {

void SceneManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(SceneManager);

void SceneManager::LoadScene(SceneID scene) { dg::SceneManager::LoadScene(static_cast<int>(scene)); }

void SceneManager::LoadSceneWithLoading(SceneID scene) { LoadingManager::instance()->LoadToScene(scene); }

std::int32_t SceneManager::GetCurrentScene() const { return dg::SceneManager::GetActiveScene().buildIndex; }

} // namespace KelProject
