#pragma once
// The player in battle. Aim, fire, hit points and skills come with the battle; the shell starts the player when
// a battle begins, unloads it when the machine leaves the game states, and reaches its gun rig.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace KelProject {

class GunController;

class PlayerController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The battle starts: the player takes its stand and its gun.
    void Init() { ++inits; }
    // The player leaves: its battle state goes.
    void UnLoad() { ++unloads; }

    dg::Ref<GunController> gun; // the gun rig
    int inits = 0;
    int unloads = 0;
};

} // namespace KelProject
