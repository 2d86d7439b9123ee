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
    // Gives a spawned instance back ("OnDespawn", switched off, under the pool's object); others are left alone.
    void Despawn(dg::Transform* instance);
    // Gives every spawned instance back.
    void DespawnAll();
    // Ready instances of a template and instances out (for tests and the developer panel).
    std::int32_t ReadyCount(const std::shared_ptr<dg::Template>& prefab) const;
    std::int32_t SpawnedCount() const { return static_cast<std::int32_t>(spawned_.size()); }
    // Instances ever built (a prewarmed pool stops growing).
    std::int64_t instancesMade() const { return made_; }

    std::string poolName = "EffectPoolManager";

private:
    struct Spawned {
        dg::Ref<dg::GameObject> object;
        const dg::Template* prefab = nullptr;
    };
    std::map<const dg::Template*, std::vector<dg::Ref<dg::GameObject>>> ready_;
    std::map<std::int64_t, Spawned> spawned_; // by instance id
    std::vector<std::shared_ptr<dg::Template>> keep_; // templates of the ready lists stay loaded
    std::int64_t made_ = 0;
};

} // namespace KelProject
