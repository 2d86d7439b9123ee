#include "zombies/ZombiePoolManager.h"

#include "battle/ZombieSpawned.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ZombiePoolManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ZombiePoolManager);

ZombiePoolManager* ZombiePoolManager::FindInScene() {
    dg::GameObject* system = dg::GameObject::Find("System");
    if (!system) return nullptr;
    dg::Transform* child = system->transform()->Find("ZombiePoolManager");
    return child ? child->gameObject()->GetComponent<ZombiePoolManager>() : nullptr;
}

std::string ZombiePoolManager::TemplatePath(ZombieModel model) {
    return "Prefab/Zombie/" + std::to_string(static_cast<int>(model));
}

dg::Transform* ZombiePoolManager::SpawnZombieType(ZombieModel, std::shared_ptr<ZombieSpawned>, dg::Vector3, bool,
                                                  float) {
    return nullptr;
}
void ZombiePoolManager::Return(ZombieBase&) {}
void ZombiePoolManager::ClearPool() { ++clears; }
void ZombiePoolManager::ClearZombiePrefabs() {}
void ZombiePoolManager::LoadZombiePrefabs(bool) {}
void ZombiePoolManager::DeSpawnAllZombie() {}
void ZombiePoolManager::SetTemplate(ZombieModel model, std::shared_ptr<dg::Template> t) {
    templates_[static_cast<std::size_t>(model)] = std::move(t);
}
bool ZombiePoolManager::HasTemplate(ZombieModel model) const {
    auto i = static_cast<std::size_t>(model);
    return i < kModels && templates_[i] != nullptr;
}
std::size_t ZombiePoolManager::PooledCount(ZombieModel) const { return 0; }

} // namespace KelProject
