#pragma once
// The game's own object-template pool: for each of several templates, a set of ready instances and a set in
// use, so that often-shown objects (hit-point bars, floating numbers) are not made and destroyed again and
// again. Users address pools by their index in the authored list.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/pool/MyPrefabPool.h"

// Pools are held by pointer so that an instance's entry in the map can point at its pool; scenes author them
// as plain records all the same.
template <>
struct dg::FieldCodec<std::unique_ptr<KelProject::MyPrefabPool>> {
    static void Read(const nlohmann::json& v, std::unique_ptr<KelProject::MyPrefabPool>& o, FieldReader& r) {
        if (!o) o = std::make_unique<KelProject::MyPrefabPool>();
        FieldCodec<KelProject::MyPrefabPool>::Read(v, *o, r);
    }
    static void Copy(const std::unique_ptr<KelProject::MyPrefabPool>& s, std::unique_ptr<KelProject::MyPrefabPool>& d,
                     const CloneMap& m) {
        if (!s) {
            d.reset();
            return;
        }
        if (!d) d = std::make_unique<KelProject::MyPrefabPool>();
        FieldCodec<KelProject::MyPrefabPool>::Copy(*s, *d, m);
    }
};

namespace KelProject {

class MyPoolManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    ~MyPoolManager() override;

    // Sets up every authored pool with this manager as owner (each preloads).
    virtual void Init();
    // Gives the instance back to its pool; false when it belongs to none of this manager's pools.
    virtual bool Despawn(dg::GameObject* obj);
    // Clears every pool (destroying instances when forced), then forgets the pools, both lists and the map.
    virtual void ClearAll(bool forceDestroyInstance);

    // From the template's pool; without one, null, or with forceCreatePool a new pool (preload 1, ForceExtend).
    dg::GameObject* Spawn(const std::shared_ptr<dg::Template>& prefab, dg::Vector3 position, dg::Quaternion rotation,
                          bool forceCreatePool);
    dg::GameObject* Spawn(std::string_view prefabPath, dg::Vector3 position, dg::Quaternion rotation,
                          bool forceCreatePool);
    // From the pool at that index (null with an error line for an index out of range).
    dg::GameObject* Spawn(std::int32_t poolIndex, dg::Vector3 position, dg::Quaternion rotation, bool forceCreatePool);
    // The first pool of the template; none: -1, or with forceExtend a new pool (preload 1, ForceExtend) and its index.
    std::int32_t GetPoolIndex(const std::shared_ptr<dg::Template>& prefab, bool forceExtend);
    std::int32_t FindPoolIndex(const std::shared_ptr<dg::Template>& prefab) const;
    // A new pool set up with this owner; not added to the list.
    std::unique_ptr<MyPrefabPool> CreatePool(const std::shared_ptr<dg::Template>& prefab, std::int32_t preloadAmount,
                                             PoolLimitOption option);
    void Preload(const std::shared_ptr<dg::Template>& prefab, std::int32_t amount);
    void Preload(std::int32_t poolIndex, std::int32_t amount);
    // Whether the instance is in use.
    bool IsLiving(const dg::GameObject* obj) const;
    static void RefreshShader(dg::GameObject*) {}

    std::vector<std::unique_ptr<MyPrefabPool>> prefabPools;
    std::map<std::int64_t, MyPrefabPool*> dicGameObjectToPool; // by instance id
    std::vector<PoolData> pooledObjs;
    std::vector<PoolData> liveObjs;

private:
    friend class MyPrefabPool;
    void Map(const PoolData& data, MyPrefabPool* pool) { dicGameObjectToPool[data.id] = pool; }
    void Unmap(const PoolData& data) { dicGameObjectToPool.erase(data.id); }
    void ForgetPool(const MyPrefabPool* pool);
    static void RemoveFirst(std::vector<PoolData>& list, const PoolData& data);
};

} // namespace KelProject
