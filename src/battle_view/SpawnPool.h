#pragma once
// A named pool of object templates, the object-pool service the effect pool is built on: spawn an instance of a
// template (a ready one when there is one, else a new one), ask whether the pool spawned an instance, give one
// back (it is switched off and kept under the pool's object), and give every instance back at once. Pools are
// found by name, so code that only knows "EffectPoolManager" reaches the shared effect pool.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {
class GameObject;
class Template;
class Transform;
} // namespace dg

namespace KelProject {

class SpawnPool : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void OnDestroy() override;

    // The live pool of that name, or null.
    static SpawnPool* Find(std::string_view name);

    // An instance of the template, active, at the pose, under the parent (or at the top when none). "OnSpawn" is
    // sent to it. Null for a null template or an instance that fails to build.
    dg::GameObject* Spawn(const std::shared_ptr<dg::Template>& prefab, dg::Vector3 position, dg::Quaternion rotation,
                          dg::Transform* parent = nullptr);
    dg::GameObject* Spawn(const std::shared_ptr<dg::Template>& prefab);
    // Whether the instance is out of this pool and not yet given back.
    bool IsSpawned(const dg::Transform* instance) const;
    // Counts the spawns of this instance (0 for an instance of no pool): a wait started for one spawn checks it
    // to leave a later spawn of the same instance alone.
    std::uint64_t SpawnSerial(const dg::Transform* instance) const;
    // Gives a spawned instance back ("OnDespawn", switched off, under the pool's object); others are left alone.
    void Despawn(dg::Transform* instance);
    // Gives every spawned instance back.
    void DespawnAll();
    // Destroys every instance the pool built, ready or out, and forgets them: the next spawns build anew.
    void ClearAll();
    // Ready instances of a template and instances out (for tests and the developer panel).
    std::int32_t ReadyCount(const std::shared_ptr<dg::Template>& prefab) const;
    std::int32_t SpawnedCount() const { return spawnedCount_; }
    // Instances ever built (a prewarmed pool stops growing).
    std::int64_t instancesMade() const { return made_; }

    std::string poolName = "EffectPoolManager";

private:
    // Every instance the pool built, with whether it is out. Spawn and despawn only flip entries and move
    // indexes between lists whose capacity stays, so a prewarmed pool hands out and takes back without
    // building or allocating anything.
    struct Entry {
        dg::Ref<dg::GameObject> object;
        const dg::Template* prefab = nullptr;
        bool spawned = false;
        std::uint64_t serial = 0;
    };
    std::vector<Entry> entries_;
    std::map<std::int64_t, std::size_t> index_;                     // instance id -> entry
    std::map<const dg::Template*, std::vector<std::size_t>> ready_; // ready entries by template, last out first
    std::vector<std::shared_ptr<dg::Template>> keep_;              // templates of the entries stay loaded
    std::int32_t spawnedCount_ = 0;
    std::int64_t made_ = 0;
    Entry* EntryOf(const dg::Transform* instance);
};

} // namespace KelProject
