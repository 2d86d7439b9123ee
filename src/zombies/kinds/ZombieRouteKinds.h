#pragma once
// The zombies that leave the navigation mesh alone and follow a hand-laid route from its start to its end, where
// they strike at the player until killed: the ceiling crawler (on a route of CrawlRouteManager) and the flying
// Desmodus (on a route of FlyRouteManager). Everything they do happens in the frame hook; the physics step runs
// only the base's physics-step work. Along the route a follower never overtakes one of its own kind close ahead
// of it (within that one's record size): it waits until the gap opens. While acting their life phase stays
// ZOMBIE_INITIALIZED, so whatever selects zombies by ZOMBIE_LIVING passes them over.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

class KelRoute;

class ZombieRouteFollower : public ZombieBase {
public:
    void FixedUpdate() override;
    void Update() override;

    // At the route's end: strikes when no lock is set and it is neither frozen nor slowed.
    void OnPlayerReached();

    dg::Ref<KelRoute> route;
    float routeFactor = 0.f; // progress along the route, 0..1
    bool targetReached = false;

protected:
    void KindInitStep() override;
    void KindStart() override;
    // The route set's route for the index the battle gave (route 0 for one past the end), or null.
    virtual KelRoute* RouteFor(std::int32_t index) const = 0;
    virtual void BindManager() = 0;
    // The first Dead frame: the body becomes a ragdoll of the kind's layout.
    virtual void FallDead() = 0;

private:
    void FrameStep();
    void MoveAlong(float deltaTime);
    bool BlockedBySameKind(float newFactor) const;
};

// A crawler along ceilings and walls; its HP bar hangs below it.
class ZombieCrawlCeiling : public ZombieRouteFollower {
public:
    static void Describe(dg::Fields& f);
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::CrawlCeiling; }
    void Init(std::shared_ptr<ZombieSpawned> record, float biasHealth) override;

protected:
    KelRoute* RouteFor(std::int32_t index) const override;
    void BindManager() override;
    void FallDead() override;
};

// The flying Desmodus: its own delayed hit resolution pushes its ragdoll by the ragdoll-state bits.
class ZombieDesmodus : public ZombieRouteFollower {
public:
    static void Describe(dg::Fields& f);
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Desmodus; }
    RagdollBoneType ragdollLayout() const override { return RagdollBoneType::Desmodus; }
    void BeHitDelay(dg::Vector3 pointHit, dg::Vector3& dir, std::vector<ZombiePart>& beHitPart) override;

    std::string boomExplore; // authored, not read

protected:
    KelRoute* RouteFor(std::int32_t index) const override;
    void BindManager() override;
    void FallDead() override;
};

} // namespace KelProject
