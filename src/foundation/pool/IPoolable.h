#pragma once
// What a pooled instance's component may offer to hear of its spawns and despawns. Instances without one get
// the by-name messages "OnSpawn" and "OnDespawn" (with isPreloaded) instead, while they are active.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() = 0;
    // isPreloaded: true for the despawn that follows the instance's making.
    virtual void OnDespawn(bool isPreloaded) = 0;
};

enum class PoolLimitOption : std::int32_t {
    ForceExtend = 0, // make a new instance
    Recycle = 1,     // reuse a live instance, in rotation
    Reject = 2,      // give nothing
};

// An instance and its IPoolable component (null when it has none).
struct PoolData {
    dg::Ref<dg::GameObject> instance;
    dg::Ref<IPoolable> poolable;
    std::int64_t id = 0; // the instance's id, still known once it is destroyed

    // The same instance (and so the same component).
    bool operator==(const PoolData& o) const { return id == o.id && poolable.block() == o.poolable.block(); }
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::PoolLimitOption, {"ForceExtend", KelProject::PoolLimitOption::ForceExtend},
              {"Recycle", KelProject::PoolLimitOption::Recycle}, {"Reject", KelProject::PoolLimitOption::Reject});
