#pragma once
// The contacts of a flying projectile (a flame, a shock wave): the colliders its sphere newly touches this frame.
// Zombies' coarse colliders and scene objects are static, and the physics world reports no contact between two
// static objects, so a projectile moved by its transform finds its own contacts with an overlap query each
// frame; a collider counts as entered once until the projectile leaves it.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"

namespace KelProject {

class ProjectileContacts {
public:
    // The colliders on the mask overlapping the sphere now that did not the frame before, in query order.
    const std::vector<dg::Ref<dg::Collider>>& Entered(dg::Vector3 centre, float radius, std::int32_t mask);
    void Clear() { touching_.clear(); }

private:
    std::vector<std::int64_t> touching_;
    std::vector<std::int64_t> now_;
    std::vector<dg::Ref<dg::Collider>> entered_;
};

} // namespace KelProject
