/*
 * Finds the scene's one arena object and tells whether a point is at one of its attack positions.
 * Awake claims the shared instance_ and OnDestroy gives it up; instance() searches the scene
 * itself while nothing is registered, and keeps what it finds.
 */
#include "zombies/routes/ButcherPositionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace KelProject {

void ButcherPositionManager::Describe(dg::Fields& f) {
    f.Field("AppearPos", &ButcherPositionManager::AppearPos)
        .Field("GunAttackPos", &ButcherPositionManager::GunAttackPos)
        .Field("MovingCheckPoint", &ButcherPositionManager::MovingCheckPoint)
        .Field("DrewBackDir", &ButcherPositionManager::DrewBackDir)
        .Field("Target", &ButcherPositionManager::Target)
        .Field("PlayerPositionIndex", &ButcherPositionManager::PlayerPositionIndex);
}
DG_REGISTER_COMPONENT(ButcherPositionManager);

void ButcherPositionManager::Awake() {
    if (!instance_) instance_ = this;
    // An earlier instance() call may have registered this very object, so the test compares
    // identity instead of whether the slot was free.
    if (instance_.get() != this) dg::Destroy(gameObject());
}

void ButcherPositionManager::OnDestroy() {
    // A removed duplicate must leave the registered arena in place.
    if (instance_.get() == this) instance_ = nullptr;
}

ButcherPositionManager* ButcherPositionManager::instance() {
    if (!instance_) instance_ = dg::Ref<ButcherPositionManager>(dg::FindObjectOfType<ButcherPositionManager>());
    return instance_.get();
}

bool ButcherPositionManager::IsAtPos(dg::Vector3 point, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= GunAttackPos.size()) return false;
    const dg::Transform* at = GunAttackPos[static_cast<std::size_t>(index)].get();
    return at && dg::Vector3::Distance(point, at->position()) < 1.f;
}

} // namespace KelProject
