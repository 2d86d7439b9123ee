#pragma once
// The ground around a boss: hands out random points on the circle of `radius` around the area, by moving its
// target transform there.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace KelProject {

class BossArea : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;

    // Moves `target` to a random point of the circle around the area (same height) and answers it; null, with
    // an error line, when no target is authored.
    dg::Transform* getTarget();

    float radius = 0.f;
    dg::Ref<dg::Transform> target;
    dg::Ref<dg::Transform> _tf; // the area's own transform, cached at creation
};

} // namespace KelProject
