#pragma once
// Body and finger gestures of a battle: pointing straight down reloads, pointing straight up opens the pause
// menu, and with auto fire on a quick second tap near the first reloads. It also gives scene buttons the fire,
// grenade and aid-kit operations, and shows the in-battle display while a player exists.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {

namespace EventBus {
class PlayerEvent;
}

class RemoteCustomController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ReloadGun();
    void ThrowGrenades();
    void UseAidKid();
    void FireDown();
    void FireUp();
    void OnPlayerEvent(EventBus::PlayerEvent& e);

    static inline dg::Ref<RemoteCustomController> instance;

    dg::Ref<dg::Transform> igDisplay;      // the in-battle display
    dg::Ref<dg::GameObject> ddController;  // shown while no player exists
    dg::Ref<dg::Transform> lazerPointer;   // whose forward axis is measured
    float angleToReload = 10.f;            // degrees from straight down (reload) and straight up (pause)
    float timeTapToReloadGun = 0.f;        // seconds left in the double-tap window
    float timeDefaulToTap = 0.25f;         // length of the window
    bool isTouchHold = false;
    std::weak_ptr<EventBus::EventBus> eventBus;
    dg::Vector3 posMouseUp;                // where the last tap inside the window ended, pixels
};

} // namespace KelProject
