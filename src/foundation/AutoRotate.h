#pragma once
// Spins its object about its own axes at a fixed rate of game time.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class AutoRotate : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Update() override;

    float xSpeed = 0.f; // degrees per second about the local x axis
    float ySpeed = 0.f; // degrees per second about the local y axis
    float zSpeed = 0.f; // degrees per second about the local z axis
};

} // namespace KelProject
