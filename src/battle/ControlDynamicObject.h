#pragma once
// A shootable scene object with a few hit points (a fuel tank, a liquid-nitrogen tank, a gift box): every hit
// costs it one point whatever the gun's damage, and at none left it starts to break. Only what the shots, flames
// and shock waves call is here; growing in, vanishing by itself and the blast of its breaking come with the
// breakable objects.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject {

class ControlDynamicObject : public dg::Component {
public:
    enum class eState : std::int32_t { New = 0, Created, BeDestroy, Destroying, Destroy, Destroyed };

    static void Describe(dg::Fields& f);

    // A bullet, a pellet, a bolt, a flame or a wave meets the object at the point: one hit point off; the last
    // one starts the breaking (a second blow while it breaks changes nothing).
    void BeHit(dg::Vector3 pointHit, GunType typeGun);
    // No hit points left.
    bool Destroyed() const { return currentHeath <= 0; }

    std::int32_t heath = 1;          // authored hit points
    float timeScale = 0.5f;          // authored seconds of growing in and shrinking out
    // Hit points left and the state of its life, which the environment starts (until then a first hit breaks it).
    std::int32_t currentHeath = 0;
    eState currentState = eState::Destroyed;
    float t = 0.f;                   // the state's timer
    std::int32_t impactsShown = 0;   // impact effects asked for (the presentation comes with the effects)
};

} // namespace KelProject
