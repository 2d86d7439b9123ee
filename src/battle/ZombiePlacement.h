#pragma once
// A spawn point of a battle scene: how zombies leaving it enter, which way they face, and the way points a
// walker heads for first. The transform's world scale spans the spawn rectangle (x across, z along).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class ZombiePlacement : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // A way point for the next walker: every target once per pass, in random order; null without targets.
    dg::Transform* GetTargetShouldBeGo();
    float GetHalfWidth() const;  // world scale x / 2
    float GetHalfLength() const; // world scale z / 2
    void InitCheckList();

    AppearanceType appearanceType = AppearanceType::Normal;
    float zombieRotate = 0.f; // yaw in degrees handed to the zombie's start
    std::vector<dg::Ref<dg::Transform>> Target;
    std::vector<std::int32_t> TargetCheckedList; // uses per target, built on first use
    std::int32_t CurrentCheck = 0;
};

} // namespace KelProject
