#pragma once
// The small components authored on the gun rig's models: the hand model's forwarder of clip events, the gun
// model's skin switch, and the anchor inside a gun model where the muzzle point sits.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

// On the hand model: its clips' events reach the player's gun rig.
class HandAnimEvent : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    // A hand clip reached its end event (the int parameter is the clip's slot).
    void EndHandAnimationEvt(int animIdx);
    // Starts the rig's wait of `seconds` before the end of the current clip (nothing authors it yet).
    void StartHandAnimationEvt(float seconds);
};

// On a gun model: the equipped skin's effect objects of the gun in hand.
class GunAnimEvent : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void EndGunAnimationEvt(int) {}

    dg::Ref<dg::GameObject> gunMesh;                   // the model's main mesh object
    std::vector<dg::Ref<dg::GameObject>> ortherMeshs;  // further mesh objects
    std::vector<dg::Ref<dg::GameObject>> EventEffect;  // skin effect objects, one per skin index
};

// The muzzle anchor of a gun model.
class PosEffOnGun : public dg::Component {
public:
    static void Describe(dg::Fields&) {}
};

} // namespace KelProject
