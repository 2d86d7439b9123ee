#pragma once
// The battle's environment objects (fuel tanks, nitrogen bottles, gifts) placed at configured positions. The game
// state gives them all back when it enters the map; placing and breaking them come with the breakable objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

class FastCollider;

class KelEnvironment : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The environment of the loaded scenes; null when there is none.
    static KelEnvironment* Find();
    // Gives every live environment object back (deactivated) and forgets their hit capsules.
    void DespawnAll();

    std::vector<dg::Ref<dg::GameObject>> spawned;       // the live environment objects
    std::vector<dg::Ref<FastCollider>> fastColliderSpawned; // their hit capsules
};

} // namespace KelProject
