#pragma once
// A ring near the player in a battle: its texture shows the player's hit points, and it carries one skull for
// every zombie that came, placed by the zombie's horizontal direction and distance (farther out for far ones),
// faded in when the zombie comes and out once it died.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "foundation/bus/EventBus.h"

namespace dg {
class MeshRenderer;
class Transform;
} // namespace dg

namespace KelProject {

class MyPoolManager;
class ZombieBase;
class ZombieEvent;

struct SkullRef {
    SkullRef(ZombieBase* z, dg::Transform* s);
    dg::Ref<ZombieBase> zombie;
    dg::Ref<dg::Transform> skull;
    float alpha = 0.f;
    // The last turn given to the skull: the direction, the ring's world rotation then and the local rotation
    // it made. While all three stand, the same turn would store the same local rotation, so it is not made.
    bool turned = false;
    dg::Vector3 turnedTo;
    dg::Quaternion turnedUnder, turnedLocal;
};

class CompassController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void onZombieEvent(ZombieEvent& e);
    // Places and fades one skull.
    void updateSkull(SkullRef& s);
    // The same with the point the skulls are placed round (the player, else the ring) and the frame's time
    // found by the caller, once a frame for every skull.
    void updateSkull(SkullRef& s, dg::Vector3 from, float dt);
    // The skull's radius term for a zombie a metres away.
    float Radius(float a) const;

    std::vector<SkullRef> skulls;
    std::weak_ptr<EventBus::EventBus> eventBus;
    dg::Ref<dg::Transform> ring;          // with a mesh renderer: the HP ring
    dg::Ref<MyPoolManager> pool;          // its first pool holds the skull
    float size = -2.f;
    float skullHeight = 1.f;
    float farToCalc = 20.f;
    float nearToCalc = 3.f;
    bool followPlayer = true;             // sits at the player's feet each frame
    dg::MaterialPropertyBlock matPropBlockHelper;
};

} // namespace KelProject
