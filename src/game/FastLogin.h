#pragma once
// The developer start: a battle scene named here (or on the command line) makes the game skip the map and go
// straight into that scene's battle state. Only development builds listen; a release build always starts normally.
#include <optional>

#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"
#include "foundation/SingletonMono.h"

namespace KelProject {

class FastLogin : public SingletonMono<FastLogin> {
public:
    static void Describe(dg::Fields& f);

    SceneID sceneID = SceneID::Splash; // scene setting; Splash or Map: a normal start

    // The program's developer-start option, which wins over the scene's value.
    static inline std::optional<SceneID> commandLineScene;
    // The scene of the developer start in force: Splash outside development builds or without a request.
    static SceneID DeveloperScene();
    // Whether the developer start asks for a battle scene.
    static bool RequestsBattle();
};

} // namespace KelProject
