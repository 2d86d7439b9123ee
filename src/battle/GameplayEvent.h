#pragma once
// The battle scene's shot resolution: the gun rig marks a shot when it spends a bullet and, on its next frame,
// asks this component to turn the shot into hits. The battle scene carries one; KelSystem::mainUIEvent holds it
// while the scene runs.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class GameplayEvent : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    // Resolves the shot the gun in hand has just fired along the player's pointer ray.
    void FireDoneEvent();

    std::int32_t shotsRequested = 0; // shots handed over so far in this battle
};

} // namespace KelProject
