#pragma once
// Obstacles in a walking zombie's way: doors, fences and roller doors. A zombie that reaches one (by the "fence"
// tag of its collider) joins its held-up list and strikes it; each blow shakes it, and its last blow brings it
// down instead, which tells every held-up zombie, in joining order, that the way is free. Down is for good.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {
class TweenPosition;
class TweenRotation;
} // namespace dg

namespace KelProject {

class ZombieBase;

class ObstacleBase : public dg::Component {
public:
    enum class ObstacleState : std::int32_t { Normal = 0, Down = 1 };
    static constexpr const char* kTag = "fence"; // the scene tag walkers recognise an obstacle by

    static void Describe(dg::Fields& f);

    // A walker starts attacking: it is listed (again, when it was listed already).
    void AddToStuckList(ZombieBase* zombie);
    // A walker stops, dies or leaves: its first entry goes.
    void RemoveFromStuckList(ZombieBase* zombie);
    // One blow (the damage is not used): a shake, or the fall on the last one; nothing once none are left.
    void AttackByZombie(std::int32_t damage);
    // The kind's shake.
    virtual void GetAttackEffect() {}
    // The kind's fall; the base releases the held-up zombies and goes Down.
    virtual void Down();
    bool IsDown() const { return State == ObstacleState::Down; }

    ObstacleState State = ObstacleState::Normal;
    std::int32_t HP = 0;        // not read
    std::int32_t hitToDown = 5; // blows left before it goes down
    std::vector<dg::Ref<ZombieBase>> zombiestucklist;
    std::int32_t shakes = 0;    // shakes played
    std::int32_t released = 0;  // zombies told the obstacle fell
};

class ObstacleDoor : public ObstacleBase {
public:
    enum class DownEffect : std::int32_t { Open = 1, Down = 2 };

    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;
    // Two per cent of the way to the open angles, once over TimeShake.
    void GetAttackEffect() override;
    // Swings open (its box stops blocking) or falls under physics pushed at ForcePoint; then the release; then
    // the paired door, while it stands, comes down too.
    void Down() override;

    dg::Ref<dg::TweenRotation> shakeeffect;
    dg::Ref<dg::Transform> ForcePoint;
    float Force = 1000.f;
    float TimeShake = 0.01f;
    float TimeOpen = 0.01f;
    dg::Vector3 ShakeDir;
    dg::Vector3 OpenRot;
    DownEffect downEffect = DownEffect::Open;
    dg::Ref<ObstacleDoor> otherDoor;
    float timeEffect = 0.f;
};

class ObstacleFence : public ObstacleBase {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;
    // Three degrees more about z, with the tween's own duration and style.
    void GetAttackEffect() override;
    // The release, then it falls under physics (a body of mass 500) and stops blocking.
    void Down() override;

    dg::Ref<dg::TweenRotation> shakeeffect;
    float TimeShake = 0.3f;
    float timeEffect = 0.f;
    static constexpr float kFallMass = 500.f;
};

class ObstacleScrollDoor : public ObstacleBase {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;
    // A rattle from +2 to -2 degrees about x.
    void GetAttackEffect() override;
    // The release, then the door rolls up.
    void Down() override;

    dg::Ref<dg::TweenRotation> shakeeffect;
    dg::Ref<dg::TweenPosition> scrollup;
    float TimeShake = 0.3f;
    float timeEffect = 0.f;
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::ObstacleDoor::DownEffect, {"Open", KelProject::ObstacleDoor::DownEffect::Open},
              {"Down", KelProject::ObstacleDoor::DownEffect::Down});
