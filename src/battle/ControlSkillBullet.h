#pragma once
// The fire skill's guided bullet: it leaves the player's eye for the ground point the eye looks at, or for the
// nearest zombie in a cone ahead beyond the skill's minimum range. A marker runs from the ground point to the
// destination at the skill's speed and the bullet chases it; every tenth step the stretch the bullet flew is
// tested for a zombie, the ground or the roof, and a hit fires the skill there. When the marker arrives, the
// skill fires wherever the bullet is.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace KelProject {

class FastCollider;
class PlayerController;
class SpAb;

class ControlSkillBullet : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    // Launches the bullet; nothing flies when the eye's ray meets neither ground nor roof.
    void FireSpAb(SpAb* spAb, PlayerController* playerController);
    // The target shape: the nearest zombie shape in the cone beyond rangeSkill, or none.
    void FindTarget();
    // The hit shapes (body and head) of every active zombie of the pool: what a skill bullet can meet.
    static std::vector<dg::Ref<FastCollider>> ZombieShapes();

    static constexpr std::int32_t kTestEvery = 10; // marker steps between hit tests

    dg::Ref<dg::GameObject> bulletSkill;
    dg::Ref<PlayerController> playerController;
    SpAb* spAb = nullptr; // owned by the player, which outlives the bullet's flight
    static inline dg::Ref<dg::GameObject> goTemp; // the shared marker, made once
    dg::Vector3 lastPos;
    std::int32_t fame = 0;
    dg::Ref<FastCollider> fastTarget;
    bool flying = false;
    // The marker's tween and the bullet's.
    dg::Vector3 markerFrom, markerTo;
    float markerTime = 0.f, markerDuration = 0.f;
    dg::Vector3 bulletFrom, bulletTo;
    float bulletTime = 0.f, bulletDuration = 0.f;
    bool bulletMoving = false;

private:
    void Finish();
};

} // namespace KelProject
