#pragma once
// The persistent VR root of the start-up scene: the viewer and controller rigs and the pointing mode. The rigs'
// behaviour comes with the front end's input; the shell moves the rigs away when a battle starts and asks
// whether the player points with a hand controller.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace KelProject {

class VRController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    static inline dg::Ref<VRController> instance;

    // The number of map locations of every city: the sum of the authored location counts of the cities' map
    // schedulers (the other cities' inactive ones too), saturating.
    std::int32_t GetTotalLevel() const;
    // GetTotalLevel of the VR root; none without one.
    static std::optional<std::int32_t> TotalLevels();

    dg::Ref<dg::Transform> viewer;     // the head rig
    dg::Ref<dg::Transform> controller; // the hand rig
    bool useButtonWithHand = false;
    bool isCardboard = false;
    bool alwayFire = false;
};

} // namespace KelProject
