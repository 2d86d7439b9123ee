#include "zombies/ZombiePoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace KelProject {

void ZombiePoolManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ZombiePoolManager);

ZombiePoolManager* ZombiePoolManager::FindInScene() {
    dg::GameObject* system = dg::GameObject::Find("System");
    if (!system) return nullptr;
    dg::Transform* child = system->transform()->Find("ZombiePoolManager");
    return child ? child->gameObject()->GetComponent<ZombiePoolManager>() : nullptr;
}

} // namespace KelProject
