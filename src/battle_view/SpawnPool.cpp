/*
 * Hands out template instances and takes them back for reuse. Every instance has an entry in
 * entries_, and index_ and ready_ refer to entries by position, so entries are never removed one
 * by one; only ClearAll empties the list, together with both maps. Spawn takes a position from the
 * template's ready list or builds a new instance, and Despawn puts the position back.
 */
#include "battle_view/SpawnPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"

namespace KelProject {

void SpawnPool::Describe(dg::Fields& f) { f.Field("poolName", &SpawnPool::poolName); }

DG_REGISTER_COMPONENT(SpawnPool);

namespace {
// Live pools in creation order; a name lookup takes the first.
std::vector<dg::Ref<SpawnPool>>& Pools() {
    // Created on the first call, so it does not depend on the order in which static objects of
    // different source files are set up.
    static std::vector<dg::Ref<SpawnPool>> pools;
    return pools;
}
} // namespace

void SpawnPool::Awake() { Pools().emplace_back(this); }

void SpawnPool::OnDestroy() {
    std::erase_if(Pools(), [this](const dg::Ref<SpawnPool>& p) { return !p || p.get() == this; });
}

SpawnPool* SpawnPool::Find(std::string_view name) {
    for (const auto& p : Pools())
        if (p && p->poolName == name) return p.get();
    return nullptr;
}

dg::GameObject* SpawnPool::Spawn(const std::shared_ptr<dg::Template>& prefab) {
    // With no parent given, the instance ends up under the pool's own object.
    return Spawn(prefab, dg::Vector3::zero(), dg::Quaternion::identity(), nullptr);
}

dg::GameObject* SpawnPool::Spawn(const std::shared_ptr<dg::Template>& prefab, dg::Vector3 position,
                                 dg::Quaternion rotation, dg::Transform* parent) {
    if (!prefab) return nullptr;
    auto& ready = ready_[prefab.get()];
    // The size of the list stands for "nothing found yet"; if it is still that after the search, a
    // new instance is built and lands at exactly this position.
    std::size_t at = entries_.size();
    // An instance destroyed by someone else (a stray Destroy, a scene unload under a caller's parent) is
    // skipped rather than handed out.
    while (!ready.empty() && at == entries_.size()) {
        const std::size_t i = ready.back();
        ready.pop_back();
        if (entries_[i].object) at = i;
    }
    if (at == entries_.size()) {
        // Built switched off, so that its particles start at the pose below rather than where it was made.
        dg::GameObject* made = dg::Instantiate(prefab, transform());
        if (!made) return nullptr;
        made->SetActive(false);
        ++made_;
        // Entries and ready_ know templates by raw address. Holding the shared pointer keeps that
        // address from being freed and reused by another template.
        if (std::find(keep_.begin(), keep_.end(), prefab) == keep_.end()) keep_.push_back(prefab);
        entries_.push_back(Entry{dg::Ref<dg::GameObject>(made), prefab.get(), false});
        index_[made->GetInstanceID()] = at;
        // Room for this instance once it comes back, so that a despawn never grows the list.
        const auto ofTemplate = std::count_if(entries_.begin(), entries_.end(),
                                              [&](const Entry& x) { return x.prefab == prefab.get(); });
        ready.reserve(static_cast<std::size_t>(ofTemplate));
    }
    // Taken only now, because adding an entry above may move the whole list.
    Entry& e = entries_[at];
    dg::GameObject* go = e.object.get();
    // Instances live under the pool's object, which survives scene loads, unless the caller gives a parent.
    go->transform()->SetParent(parent ? parent : transform(), false);
    go->transform()->set_position(position);
    go->transform()->set_rotation(rotation);
    e.spawned = true;
    // An instance on its second spawn has serial 2, so a wait that noted 1 can tell its spawn is
    // over.
    ++e.serial;
    ++spawnedCount_;
    go->SetActive(true);
    // Sent once the object is switched on; Despawn likewise sends its message before switching
    // off.
    go->SendMessage("OnSpawn");
    return go;
}

// The pointer is good only until the next entry is added, so use it at once and do not store it.
SpawnPool::Entry* SpawnPool::EntryOf(const dg::Transform* instance) {
    if (!instance) return nullptr;
    auto it = index_.find(instance->gameObject()->GetInstanceID());
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool SpawnPool::IsSpawned(const dg::Transform* instance) const {
    Entry* e = const_cast<SpawnPool*>(this)->EntryOf(instance);
    return e && e->spawned && e->object;
}

std::uint64_t SpawnPool::SpawnSerial(const dg::Transform* instance) const {
    const Entry* e = const_cast<SpawnPool*>(this)->EntryOf(instance);
    return e ? e->serial : 0;
}

void SpawnPool::Despawn(dg::Transform* instance) {
    Entry* e = EntryOf(instance);
    // A second despawn of the same instance stops here. Otherwise its position would enter the
    // ready list twice and two callers could be given one object.
    if (!e || !e->spawned) return;
    e->spawned = false;
    --spawnedCount_;
    dg::GameObject* go = e->object.get();
    // A destroyed object is counted as back but does not become ready.
    if (!go) return;
    const std::size_t at = static_cast<std::size_t>(e - entries_.data());
    ready_[e->prefab].push_back(at);
    go->SendMessage("OnDespawn");
    go->SetActive(false);
    go->transform()->SetParent(transform(), false);
}

void SpawnPool::DespawnAll() {
    // Goes by index and rereads the size, as a handler of "OnDespawn" may spawn and grow the list.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].spawned) continue;
        if (dg::GameObject* go = entries_[i].object.get()) {
            Despawn(go->transform());
        } else {
            // A destroyed instance has no transform to pass to Despawn, so its entry is settled by
            // hand.
            entries_[i].spawned = false;
            --spawnedCount_;
        }
    }
}

void SpawnPool::ClearAll() {
    for (const Entry& e : entries_)
        if (e.object) dg::Destroy(e.object.get());
    entries_.clear();
    // With the ids forgotten, a late Despawn of an old instance finds no entry and does nothing.
    // The count of instances ever made is kept.
    index_.clear();
    ready_.clear();
    keep_.clear();
    spawnedCount_ = 0;
}

std::int32_t SpawnPool::ReadyCount(const std::shared_ptr<dg::Template>& prefab) const {
    auto it = ready_.find(prefab.get());
    if (it == ready_.end()) return 0;
    // Destroyed instances are left out, since Spawn would skip them too.
    return static_cast<std::int32_t>(std::count_if(it->second.begin(), it->second.end(),
                                                   [this](std::size_t i) { return bool(entries_[i].object); }));
}

} // namespace KelProject
