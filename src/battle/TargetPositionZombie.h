#pragma once
// The ground point under the player that thrown stones, the butcher's and scientist's shots and the venom spit
// aim at; it follows the player every frame.
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "foundation/SingletonMono.h"

namespace KelProject {

class TargetPositionZombie : public SingletonMono<TargetPositionZombie> {
public:
    static void Describe(dg::Fields& f);

    void Start() override { Follow(); }
    void Update() override { Follow(); }
    dg::Transform* getTarget() { return transform(); }

    float radius = 1.5f; // not read

private:
    void Follow();
};

} // namespace KelProject
