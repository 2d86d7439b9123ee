#include "game/FastLogin.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/Build.h"

namespace KelProject {

void FastLogin::Describe(dg::Fields& f) { f.Field("sceneID", &FastLogin::sceneID); }

DG_REGISTER_COMPONENT(FastLogin);

SceneID FastLogin::DeveloperScene() {
    // Authored data must not switch a release build into a developer start.
    if (!dg::Build::IsDevelopment()) return SceneID::Splash;
    if (commandLineScene) return *commandLineScene;
    // Looked up, never created: a scene without the component simply asks for nothing.
    FastLogin* login = dg::FindObjectOfType<FastLogin>();
    return login ? login->sceneID : SceneID::Splash;
}

std::optional<std::int32_t> FastLogin::TakeDeveloperBattle() {
    if (!dg::Build::IsDevelopment()) return std::nullopt;
    return std::exchange(commandLineBattle, std::nullopt);
}

bool FastLogin::RequestsBattle() {
    SceneID scene = DeveloperScene();
    return scene != SceneID::Splash && scene != SceneID::Map;
}

} // namespace KelProject
