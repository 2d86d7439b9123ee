#pragma once
// The zombie pool of a battle scene, on the child "ZombiePoolManager" of the scene's "System" object. The pool
// itself comes with the zombie behaviour; the loaders only ask it to forget a finished battle's zombies.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class ZombiePoolManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Forgets the spawned zombies and empties the pool.
    void ClearPool() { ++clears; }
    // The battle scene's pool: the child "ZombiePoolManager" of the object "System"; null when absent.
    static ZombiePoolManager* FindInScene();

    int clears = 0;
};

} // namespace KelProject
