#pragma once
// After every frame: the camera-animation rig stands in front of the camera, and the gun takes the hand pose
// authored for the gun in hand (a child of this object named by the gun's id).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace KelProject {

class DirectionAdjustment : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void LateUpdate() override;

    // Called on a gun's Init event; the pose is taken every frame, so nothing is needed here.
    void ApplyGun(std::int32_t) {}

    static inline dg::Ref<DirectionAdjustment> instance;
};

} // namespace KelProject
