#pragma once
// The developer start: a battle scene named here (or on the command line) makes the game skip the map and go
// straight into that scene's battle state. Only development builds listen; a release build always starts normally.
#include <cstdint>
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
    // The program's developer-battle option: the map location whose battle starts as soon as the map is reached.
    static inline std::optional<std::int32_t> commandLineBattle;
    // The developer battle in force, handed out once: nullopt outside development builds or without a request.
    static std::optional<std::int32_t> TakeDeveloperBattle();
    // The scene of the developer start in force: Splash outside development builds or without a request.
    static SceneID DeveloperScene();
    // Whether the developer start asks for a battle scene.
    static bool RequestsBattle();
};

} // namespace KelProject
