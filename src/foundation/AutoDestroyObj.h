#pragma once
// Destroys its object once `time` seconds of game time have passed (so it waits while the game is paused).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class AutoDestroyObj : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Update() override;

    float time = 0.f;        // seconds to live, set on the template
    float elapsedTime = 0.f; // seconds lived so far
};

} // namespace KelProject
