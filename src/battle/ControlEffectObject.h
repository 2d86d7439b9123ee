#pragma once
// A static surface of the battle scene (a wall, the ground, an iron part) that shows bullet impacts, a near or a
// far kind by the shot's length, at most five a frame. Only what the shot resolution calls is here; the impact
// effects themselves come with the effects.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject {

class ControlEffectObject : public dg::Component {
public:
    enum class EffectType : std::int32_t { None = 0, Wall, Ground, Iron };

    static void Describe(dg::Fields& f);

    // A bullet meets the surface at the point, `ll` along the shot from its start. Impacts beyond the fifth of a
    // frame on this surface show nothing.
    void BeHit(dg::Vector3 pointHit, GunType type, float ll);

    EffectType effectType = EffectType::Wall;
    float llong = 15.f;              // near up to this many units
    std::int64_t curFrameCount = -1; // the frame numTrail counts
    std::int32_t numTrail = 0;       // impacts placed this frame
    std::int32_t nearImpacts = 0;    // impacts shown, near and far (the presentation comes with the effects)
    std::int32_t farImpacts = 0;
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::ControlEffectObject::EffectType, {"None", KelProject::ControlEffectObject::EffectType::None},
              {"Wall", KelProject::ControlEffectObject::EffectType::Wall},
              {"Ground", KelProject::ControlEffectObject::EffectType::Ground},
              {"Iron", KelProject::ControlEffectObject::EffectType::Iron});
