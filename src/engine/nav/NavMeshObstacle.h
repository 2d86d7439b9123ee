#pragma once
// A standing obstacle that agents steer around while it is enabled (a cylinder of radius and height at the
// object's position plus center, on the mesh). It does not cut the mesh: paths still run through it, and the
// crowd's avoidance keeps agents out of it, which is how a standing zombie blocks those behind.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace dg {

class Fields;

namespace nav {
class NavWorld;
}

class NavMeshObstacle final : public Component {
public:
    static void Describe(Fields& f);
    ~NavMeshObstacle() override;

    float radius = 0.5f;
    float height = 2.f;
    Vector3 center;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class nav::NavWorld;
    bool registered_ = false;
};

} // namespace dg
