/*
 * Routes spawn, despawn and preload requests to the pool concerned. A spawn finds its pool by
 * template, path or index, and the pool then picks or makes the instance; a despawn finds its way
 * back through the map from instance id to pool. The pools write to this manager's lists and map
 * themselves, so a pool needs Init with this manager as owner before it is used.
 */
#include "foundation/pool/MyPoolManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace KelProject {

void MyPoolManager::Describe(dg::Fields& f) {
    f.Field("prefabPools", &MyPoolManager::prefabPools);
}
DG_REGISTER_COMPONENT(MyPoolManager);

MyPoolManager::~MyPoolManager() {
    // The pools' destructors must not reach back into a manager that is going away.
    for (auto& pool : prefabPools) if (pool) pool->owner.reset();
}

void MyPoolManager::RemoveFirst(std::vector<PoolData>& list, const PoolData& data) {
    auto it = std::find(list.begin(), list.end(), data);
    if (it != list.end()) list.erase(it);
}

void MyPoolManager::ForgetPool(const MyPrefabPool* pool) {
    std::erase_if(dicGameObjectToPool, [pool](const auto& entry) { return entry.second == pool; });
}

void MyPoolManager::Init() {
    // Null records go first, because the loop below dereferences each pool. Pools behind a removed
    // record move down: with a null at index 1, the pool at 2 becomes 1.
    std::erase_if(prefabPools, [](const auto& p) { return !p; });
    for (auto& pool : prefabPools) pool->Init(this);
}

bool MyPoolManager::Despawn(dg::GameObject* obj) {
    if (!obj) return false;
    auto it = dicGameObjectToPool.find(obj->GetInstanceID());
    if (it == dicGameObjectToPool.end() || !it->second) return false;
    // True says only that the map knew the instance; the pool ignores one that is already pooled.
    it->second->DespawnInstance(obj);
    return true;
}

void MyPoolManager::ClearAll(bool forceDestroyInstance) {
    // The pools are cleared while the lists and the map still stand, because a forced clear takes
    // its instances out of them one by one.
    for (auto& pool : prefabPools) if (pool) pool->ClearAll(forceDestroyInstance);
    prefabPools.clear();
    pooledObjs.clear();
    liveObjs.clear();
    dicGameObjectToPool.clear();
}

dg::GameObject* MyPoolManager::Spawn(const std::shared_ptr<dg::Template>& prefab, dg::Vector3 position,
                                     dg::Quaternion rotation, bool forceCreatePool) {
    std::int32_t index = FindPoolIndex(prefab);
    if (index < 0) {
        if (!forceCreatePool || !prefab) return nullptr;
        index = GetPoolIndex(prefab, true);
    }
    return Spawn(index, position, rotation, forceCreatePool);
}

dg::GameObject* MyPoolManager::Spawn(std::string_view prefabPath, dg::Vector3 position, dg::Quaternion rotation,
                                     bool forceCreatePool) {
    return Spawn(dg::Template::Load(prefabPath), position, rotation, forceCreatePool);
}

dg::GameObject* MyPoolManager::Spawn(std::int32_t poolIndex, dg::Vector3 position, dg::Quaternion rotation, bool) {
    if (poolIndex < 0 || static_cast<std::size_t>(poolIndex) >= prefabPools.size()) {
        dg::Debug::LogError("MyPoolManager on " + gameObject()->path() + ": no pool at index " + std::to_string(poolIndex));
        return nullptr;
    }
    MyPrefabPool* pool = prefabPools[static_cast<std::size_t>(poolIndex)].get();
    dg::GameObject* obj = pool->SpawnInstance(position, rotation);
    // Preloaded instances were mapped when they were made, but one that ForceExtend made during
    // this spawn was not. Without this entry Despawn could not find its pool.
    if (obj && !dicGameObjectToPool.contains(obj->GetInstanceID())) dicGameObjectToPool[obj->GetInstanceID()] = pool;
    return obj;
}

std::int32_t MyPoolManager::FindPoolIndex(const std::shared_ptr<dg::Template>& prefab) const {
    if (!prefab) return -1;
    for (std::size_t i = 0; i < prefabPools.size(); ++i) {
        // Compares pointers, not paths, so two template objects loaded from one path would count
        // as different.
        if (prefabPools[i] && prefabPools[i]->prefab == prefab) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t MyPoolManager::GetPoolIndex(const std::shared_ptr<dg::Template>& prefab, bool forceExtend) {
    const std::int32_t index = FindPoolIndex(prefab);
    if (index >= 0 || !forceExtend || !prefab) return index;
    // The new pool goes to the end, so existing indexes stay valid: with three pools listed it
    // gets index 3.
    prefabPools.push_back(CreatePool(prefab, 1, PoolLimitOption::ForceExtend));
    return static_cast<std::int32_t>(prefabPools.size() - 1);
}

std::unique_ptr<MyPrefabPool> MyPoolManager::CreatePool(const std::shared_ptr<dg::Template>& prefab,
                                                        std::int32_t preloadAmount, PoolLimitOption option) {
    auto pool = std::make_unique<MyPrefabPool>();
    pool->prefab = prefab;
    if (prefab) pool->Prefab = prefab->path();
    pool->PreloadAmount = preloadAmount;
    pool->LimitOption = option;
    // Init comes last because it preloads at once, from the template and the amount set above.
    pool->Init(this);
    return pool;
}

void MyPoolManager::Preload(const std::shared_ptr<dg::Template>& prefab, std::int32_t amount) {
    const std::int32_t index = GetPoolIndex(prefab, true);
    if (index >= 0) Preload(index, amount);
}

void MyPoolManager::Preload(std::int32_t poolIndex, std::int32_t amount) {
    if (poolIndex < 0 || static_cast<std::size_t>(poolIndex) >= prefabPools.size()) {
        dg::Debug::LogError("MyPoolManager on " + gameObject()->path() + ": no pool at index " + std::to_string(poolIndex));
        return;
    }
    prefabPools[static_cast<std::size_t>(poolIndex)]->Preload(amount);
}

bool MyPoolManager::IsLiving(const dg::GameObject* obj) const {
    return obj && std::any_of(liveObjs.begin(), liveObjs.end(), [obj](const PoolData& d) { return d.instance.get() == obj; });
}

} // namespace KelProject
