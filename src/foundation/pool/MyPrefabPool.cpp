/*
 * Moves instances of one template between a pooled and a live list and mirrors the moves in the
 * owning manager's lists and map. Init links the owner, loads the template and preloads; after
 * that SpawnInstance and DespawnInstance pass instances back and forth and notify them through
 * CallSpawn and CallDespawn. An instance destroyed elsewhere leaves an empty reference behind,
 * which DropDestroyed clears out before a spawn, a preload or a clear uses the list.
 */
#include "foundation/pool/MyPrefabPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "foundation/pool/MyPoolManager.h"

namespace KelProject {

void MyPrefabPool::Describe(dg::Fields& f) {
    f.Field("Prefab",          &MyPrefabPool::Prefab)
     .Field("PreloadAmount",   &MyPrefabPool::PreloadAmount)
     .Field("CreateTransform", &MyPrefabPool::CreateTransform)
     .Field("LimitOption",     &MyPrefabPool::LimitOption);
}

namespace {
bool Contains(const std::vector<PoolData>& list, const dg::GameObject* obj) {
    return obj && std::any_of(list.begin(), list.end(), [obj](const PoolData& d) { return d.instance.get() == obj; });
}
} // namespace

// Copies the settings and the owner but leaves out the instance lists and containers, so two pools
// do not hold the same instances.
MyPrefabPool::MyPrefabPool(const MyPrefabPool& other)
    : Prefab(other.Prefab),
      prefab(other.prefab),
      PreloadAmount(other.PreloadAmount),
      CreateTransform(other.CreateTransform),
      LimitOption(other.LimitOption),
      owner(other.owner) {}

MyPrefabPool::~MyPrefabPool() {
    // A pool that goes while its manager lives (a cleared list, a pool made and dropped by a caller) must not
    // leave the manager's map pointing at it.
    if (MyPoolManager* m = owner.get()) m->ForgetPool(this);
}

// Prefers the name in the template's JSON, then the last part of its path: "UI/Bar" gives "Bar",
// and a path without a slash is used whole.
std::string MyPrefabPool::prefabName() const {
    if (prefab) {
        const auto& json = prefab->json();
        if (json.is_object() && json.contains("name") && json["name"].is_string()) return json["name"].get<std::string>();
        const std::string& path = prefab->path();
        return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    }
    return Prefab.substr(Prefab.rfind('/') == std::string::npos ? 0 : Prefab.rfind('/') + 1);
}

dg::Transform* MyPrefabPool::OwnerTransform() const {
    MyPoolManager* m = owner.get();
    return m ? m->transform() : nullptr;
}

void MyPrefabPool::Init(MyPoolManager* manager) {
    owner = dg::Ref<MyPoolManager>(manager);
    if (!prefab && !Prefab.empty()) prefab = dg::Template::Load(Prefab);
    // The containers must exist before the preload loop, since CreateInstance parents new
    // instances under the pooled one, or under the manager when there is none.
    if (CreateTransform && manager) {
        dg::GameObject* pooled = dg::GameObject::Create("Pooled" + prefabName());
        pooled->transform()->SetParent(manager->transform(), false);
        pooledObjContainer = dg::Ref<dg::GameObject>(pooled);
        dg::GameObject* live = dg::GameObject::Create("Live" + prefabName());
        live->transform()->SetParent(manager->transform(), false);
        liveObjContainer = dg::Ref<dg::GameObject>(live);
    }
    for (std::int32_t i = 0; i < PreloadAmount; ++i) {
        if (!CreateInstance().instance) break; // no template: an error line was written already
    }
}

PoolData MyPrefabPool::CreateInstance() {
    PoolData data;
    if (!prefab) return data;
    dg::GameObject* container = pooledObjContainer.get();
    dg::GameObject* go = dg::Instantiate(prefab, container ? container->transform() : OwnerTransform());
    if (!go) return data;
    data.instance = dg::Ref<dg::GameObject>(go);
    data.id = go->GetInstanceID();
    if (IPoolable* p = go->GetComponent<IPoolable>()) data.poolable = dg::Ref<IPoolable>(go, p);
    PooledObjs.push_back(data);
    if (MyPoolManager* m = owner.get()) {
        m->pooledObjs.push_back(data);
        m->Map(data, this);
    }
    // Sent after the instance is listed and mapped, so a handler that asks the pool already finds
    // it pooled.
    CallDespawn(data, true);
    return data;
}

dg::GameObject* MyPrefabPool::SpawnInstance(dg::Vector3 position, dg::Quaternion rotation) {
    // Only the list the spawn takes from: the live list of a pool behind floating numbers holds every number in
    // flight, and walking it on every spawn made a hit's cost grow with the hits of the last second.
    DropDestroyed(PooledObjs);
    if (LimitOption == PoolLimitOption::Recycle) DropDestroyed(LiveObjs);
    MyPoolManager* m = owner.get();
    PoolData data;
    if (!PooledObjs.empty()) {
        // Taken from the front while despawns append at the back, so the instance that has waited
        // longest is used first.
        data = PooledObjs.front();
        PooledObjs.erase(PooledObjs.begin());
        if (m) MyPoolManager::RemoveFirst(m->pooledObjs, data);
        data.instance->transform()->SetPositionAndRotation(position, rotation);
    } else {
        switch (LimitOption) {
        case PoolLimitOption::ForceExtend: {
            dg::GameObject* go = dg::Instantiate(prefab, position, rotation, OwnerTransform());
            if (!go) return nullptr;
            data.instance = dg::Ref<dg::GameObject>(go);
            data.id = go->GetInstanceID();
            if (IPoolable* p = go->GetComponent<IPoolable>()) data.poolable = dg::Ref<IPoolable>(go, p);
            break;
        }
        case PoolLimitOption::Recycle: {
            if (LiveObjs.empty()) return nullptr;
            // Steps before it picks: with three live instances and the index at 0, the next picks
            // are 1, 2 and 0. The remainder also brings the index back into range after the live
            // list has shrunk.
            indexRecycle = static_cast<std::int32_t>((static_cast<std::size_t>(indexRecycle) + 1) % LiveObjs.size());
            const PoolData reused = LiveObjs[static_cast<std::size_t>(indexRecycle)];
            reused.instance->transform()->SetPositionAndRotation(position, rotation);
            // The reused instance stays in the live lists, so it only hears a despawn and then a
            // spawn, which lets it end its old use before the new one begins.
            CallDespawn(reused, false);
            CallSpawn(reused);
            return reused.instance.get();
        }
        case PoolLimitOption::Reject:
            return nullptr;
        }
    }
    dg::GameObject* go = data.instance.get();
    if (dg::GameObject* live = liveObjContainer.get()) go->transform()->SetParent(live->transform(), true);
    // Must come before CallSpawn, because the by-name message reaches active objects only.
    go->SetActive(true);
    CallSpawn(data);
    LiveObjs.push_back(data);
    if (m) m->liveObjs.push_back(data);
    return data.instance.get(); // null if its own spawn notification destroyed it
}

void MyPrefabPool::DespawnInstance(dg::GameObject* obj) {
    // Giving an instance back twice would list it twice and let two later spawns hand out the same
    // object.
    if (!obj || IsPooled(obj)) return;
    auto it = std::find_if(LiveObjs.begin(), LiveObjs.end(), [obj](const PoolData& d) { return d.instance.get() == obj; });
    if (it == LiveObjs.end()) return;
    // A copy, because the despawn handler may change LiveObjs and so invalidate the iterator; the
    // entry is searched for again when it is removed.
    const PoolData data = *it;
    CallDespawn(data, false);
    MyPoolManager* m = owner.get();
    PooledObjs.push_back(data);
    if (m) m->pooledObjs.push_back(data);
    MyPoolManager::RemoveFirst(LiveObjs, data);
    if (m) MyPoolManager::RemoveFirst(m->liveObjs, data);
    if (dg::GameObject* pooled = pooledObjContainer.get(); pooled && data.instance) {
        data.instance->transform()->SetParent(pooled->transform(), true);
    }
}

// The amount is the wanted size of the pooled list, not a number to add, and live instances do not
// count. With 5 pooled, 8 makes three more and 2 destroys the last three; a negative amount counts
// as 0.
void MyPrefabPool::Preload(std::int32_t amount) {
    DropDestroyed();
    if (amount < 0) amount = 0;
    const auto pooled = static_cast<std::int32_t>(PooledObjs.size());
    if (amount > pooled) {
        for (std::int32_t i = pooled; i < amount; ++i) {
            if (!CreateInstance().instance) break;
        }
    } else if (amount < pooled) {
        // Copied out first, since DestroyInstance erases from PooledObjs while the loop runs.
        const std::vector<PoolData> dropped(PooledObjs.begin() + amount, PooledObjs.end());
        for (const PoolData& d : dropped) DestroyInstance(d, false);
    }
    PreloadAmount = amount;
}

void MyPrefabPool::ClearAll(bool forceDestroyInstance) {
    DropDestroyed();
    // Walks a copy, since an OnDespawn handler may call back into the pool and change the live
    // list. Without the force flag the instances stay in the scene and the pool merely forgets
    // them.
    const std::vector<PoolData> live = LiveObjs;
    for (const PoolData& d : live) {
        if (!d.instance || !forceDestroyInstance) continue;
        CallDespawn(d, false);
        DestroyInstance(d, true);
    }
    LiveObjs.clear();
    const std::vector<PoolData> pooled = PooledObjs;
    for (const PoolData& d : pooled) {
        if (d.instance && forceDestroyInstance) DestroyInstance(d, true);
    }
    PooledObjs.clear();
    prefab.reset();
    Prefab.clear();
    // Must precede the owner's reset, after which the pool can no longer reach the manager's map.
    if (MyPoolManager* m = owner.get()) m->ForgetPool(this);
    owner.reset();
}

// With keepObjLists the pool's own lists are left alone, for ClearAll, which empties them itself;
// the manager's lists and map are updated either way.
void MyPrefabPool::DestroyInstance(const PoolData& data, bool keepObjLists) {
    if (!keepObjLists) {
        MyPoolManager::RemoveFirst(PooledObjs, data);
        MyPoolManager::RemoveFirst(LiveObjs, data);
    }
    if (MyPoolManager* m = owner.get()) {
        MyPoolManager::RemoveFirst(m->pooledObjs, data);
        MyPoolManager::RemoveFirst(m->liveObjs, data);
        m->Unmap(data);
    }
    if (dg::GameObject* go = data.instance.get()) {
        go->transform()->SetParent(nullptr, true);
        dg::Destroy(go);
    }
}

void MyPrefabPool::DropDestroyed() {
    DropDestroyed(PooledObjs);
    DropDestroyed(LiveObjs);
}

void MyPrefabPool::DropDestroyed(std::vector<PoolData>& list) {
    MyPoolManager* m = owner.get();
    std::erase_if(list, [m](const PoolData& d) {
        // An empty reference means the object is gone. The id kept in the record still matches the
        // manager's entries, so they can be removed too.
        if (d.instance) return false;
        if (m) {
            MyPoolManager::RemoveFirst(m->pooledObjs, d);
            MyPoolManager::RemoveFirst(m->liveObjs, d);
            m->Unmap(d);
        }
        return true;
    });
}

bool MyPrefabPool::IsPooled(const dg::GameObject* obj) const { return Contains(PooledObjs, obj); }
bool MyPrefabPool::IsLive(const dg::GameObject* obj) const { return Contains(LiveObjs, obj); }

// Shows one pooled instance ten units in front of the camera without spawning it: it stays in
// PooledObjs and gets no OnSpawn. ForceGPUUploadEnd must follow to hide it again.
void MyPrefabPool::ForceGPUUploadBegin(const dg::Transform* camera) {
    DropDestroyed();
    if (PooledObjs.empty() || !camera) return;
    dg::GameObject* go = PooledObjs.front().instance.get();
    go->transform()->set_position(camera->position() + camera->forward() * 10.f);
    go->SetActive(true);
    warmUp_ = dg::Ref<dg::GameObject>(go);
}

void MyPrefabPool::ForceGPUUploadEnd() {
    // Does nothing when no warm-up was begun or the instance has been destroyed since.
    if (dg::GameObject* go = warmUp_.get()) {
        go->transform()->set_localPosition(dg::Vector3::zero());
        go->SetActive(false);
    }
    warmUp_.reset();
}

// The IPoolable component takes precedence, so an instance that has one does not also get the
// by-name message.
void MyPrefabPool::CallSpawn(const PoolData& data) {
    if (IPoolable* p = data.poolable.get()) p->OnSpawn();
    else if (dg::GameObject* go = data.instance.get()) go->SendMessage("OnSpawn"); // active objects only
}

void MyPrefabPool::CallDespawn(const PoolData& data, bool isPreloaded) {
    if (IPoolable* p = data.poolable.get()) p->OnDespawn(isPreloaded);
    else if (dg::GameObject* go = data.instance.get()) go->SendMessage("OnDespawn", isPreloaded);
}

} // namespace KelProject
