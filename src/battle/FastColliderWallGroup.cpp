/*
 * Moves the group under the zombie pool's object, gathers the active hit shapes below it, and ties
 * its life to the loading manager's start signal. The token is nonzero exactly while a
 * subscription is held. The load handler and OnDestroy both release it, and whichever runs first
 * zeroes it so that the other has nothing to remove.
 */
#include "battle/FastColliderWallGroup.h"

#include "battle/FastCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "front_end/LoadingManager.h"
#include "game/KelSystem.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

void FastColliderWallGroup::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(FastColliderWallGroup);

FastColliderWallGroup* FastColliderWallGroup::Find() { return dg::FindObjectOfType<FastColliderWallGroup>(); }

void FastColliderWallGroup::InitMe() {
    const KelSystem* system = KelSystem::instance.get();
    ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr;
    if (!pool) pool = ZombiePoolManager::FindInScene();
    if (pool) transform()->SetParent(pool->transform(), true);
    fastcollider.clear();
    for (FastCollider* shape : GetComponentsInChildren<FastCollider>(false)) {
        shape->isWall = true;
        fastcollider.emplace_back(shape);
    }
    if (loadStartToken_ == 0) {
        // The callback holds a Ref and tests it, so a signal that comes after the group has gone
        // does nothing.
        dg::Ref<FastColliderWallGroup> self(this);
        loadStartToken_ = LoadingManager::instance()->LoadingSceneStart.Add([self] {
            if (self) self->LoadingSceneStart();
        });
    }
}

void FastColliderWallGroup::LoadingSceneStart() {
    if (loadStartToken_ != 0 && LoadingManager::IsInstanceValid())
        LoadingManager::instance()->LoadingSceneStart.Remove(loadStartToken_);
    // Zeroed before the object is destroyed, so OnDestroy does not remove the same token again.
    loadStartToken_ = 0;
    dg::DestroyImmediate(gameObject());
}

void FastColliderWallGroup::OnDestroy() {
    if (loadStartToken_ != 0 && LoadingManager::IsInstanceValid())
        LoadingManager::instance()->LoadingSceneStart.Remove(loadStartToken_);
    loadStartToken_ = 0;
}

} // namespace KelProject
