#pragma once
// A static surface of the battle scene (a wall, the ground, an iron part) that shows bullet impacts, a near or a
// far kind by the shot's length, at most five a frame, and plays the surface's free-hit sound. The impact is the
// effect table's row for the surface, the gun and the distance, shown by the shot effects. Only what the shot
// resolution calls is here.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace dg {
class BoxCollider;
}

namespace KelProject {

class ControlEffectObject : public dg::Component {
public:
    enum class EffectType : std::int32_t { None = 0, Wall, Ground, Iron };

    static void Describe(dg::Fields& f);
    void Start() override;

    // A bullet meets the surface at the point, `ll` along the shot from its start. Impacts beyond the fifth of a
    // frame on this surface show nothing.
    void BeHit(dg::Vector3 pointHit, GunType type, float ll);
    // An impact without the per-frame limit, far kinds or sound.
    void SimulateBeHit(dg::Vector3 pointHit, GunType type);
    // Boss effects, placed at the point by the scene's first surface: the protected-hit sparks follow the zombie.
    void HitProtectedZombie(dg::Transform* parent, dg::Vector3 point);
    void BossTrollAttack(dg::Vector3 point);
    void BossTrollPowAttack(dg::Vector3 point);
    void TrollHowl(dg::Vector3 pos);
    void ZombieServantDead(dg::Vector3 pos);
    // The scene's first surface, or null.
    static ControlEffectObject* instance();

    EffectType effectType = EffectType::Wall;
    float llong = 15.f;              // near up to this many units
    std::int64_t curFrameCount = -1; // the frame numTrail counts
    std::int32_t numTrail = 0;       // impacts placed this frame
    std::int32_t nearImpacts = 0;    // impacts shown, near and far
    std::int32_t farImpacts = 0;
    std::int32_t soundsPlayed = 0;   // free-hit sounds asked for
    std::int32_t k = 1000;           // the precision of the face test
    dg::Ref<dg::BoxCollider> boxCollider; // the surface's box, taken at its start (again when missing)
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::ControlEffectObject::EffectType, {"None", KelProject::ControlEffectObject::EffectType::None},
              {"Wall", KelProject::ControlEffectObject::EffectType::Wall},
              {"Ground", KelProject::ControlEffectObject::EffectType::Ground},
              {"Iron", KelProject::ControlEffectObject::EffectType::Iron});
