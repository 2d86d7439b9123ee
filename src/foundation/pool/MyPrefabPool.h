#pragma once
// One template's pool: ready instances (pooled, oldest first) and instances in use (live, in spawn order).
// Authored as an element of its manager's list; the manager keeps the same lists over all its pools.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Template.h"
#include "foundation/pool/IPoolable.h"

namespace KelProject {

class MyPoolManager;

class MyPrefabPool {
public:
    static void Describe(dg::Fields& f);

    MyPrefabPool() = default;
    // Copies the template, the amounts, the container choice, the limit option and the owner; no instances.
    MyPrefabPool(const MyPrefabPool& other);
    MyPrefabPool& operator=(const MyPrefabPool&) = delete;
    ~MyPrefabPool();

    // Remembers the owner, makes the containers when asked to, and preloads PreloadAmount instances.
    void Init(MyPoolManager* manager);
    // A pooled instance (the one pooled longest), or by LimitOption a new one, a recycled live one, or null.
    dg::GameObject* SpawnInstance(dg::Vector3 position, dg::Quaternion rotation);
    // Gives a live instance back; pooled ones and strangers are left alone. The pool does not deactivate it:
    // hiding is the instance's own answer to the despawn notification.
    void DespawnInstance(dg::GameObject* obj);
    // Grows the pooled list to `amount`, or shrinks it by destroying the instances beyond `amount`.
    void Preload(std::int32_t amount);
    // Empties both lists (destroying the instances when forced) and forgets the template and the owner.
    void ClearAll(bool forceDestroyInstance);
    std::int32_t TotalCount() const { return static_cast<std::int32_t>(PooledObjs.size() + LiveObjs.size()); }
    bool IsPooled(const dg::GameObject* obj) const;
    bool IsLive(const dg::GameObject* obj) const;
    // Shows the first pooled instance 10 units in front of the camera so its first real spawn does not stall.
    void ForceGPUUploadBegin(const dg::Transform* camera);
    void ForceGPUUploadEnd();
    // The template's name, as the containers are named after it.
    std::string prefabName() const;

    std::string Prefab;                     // the template's resource path, as authored
    std::shared_ptr<dg::Template> prefab;   // the loaded template
    std::int32_t PreloadAmount = 1;
    bool CreateTransform = false;           // make the "Pooled..." and "Live..." container objects
    PoolLimitOption LimitOption = PoolLimitOption::ForceExtend;
    std::vector<PoolData> PooledObjs;
    std::vector<PoolData> LiveObjs;
    dg::Ref<MyPoolManager> owner;
    dg::Ref<dg::GameObject> pooledObjContainer;
    dg::Ref<dg::GameObject> liveObjContainer;
    std::int32_t indexRecycle = 0;

private:
    PoolData CreateInstance();
    void DestroyInstance(const PoolData& data, bool keepObjLists);
    // Drops the entries whose instance was destroyed by someone else (a scene unload, a stray Destroy).
    void DropDestroyed();
    void DropDestroyed(std::vector<PoolData>& list); // from one of the two lists
    dg::Transform* OwnerTransform() const;
    static void CallSpawn(const PoolData& data);
    static void CallDespawn(const PoolData& data, bool isPreloaded);

    dg::Ref<dg::GameObject> warmUp_;
};

} // namespace KelProject
