/*
 * Takes the position of the route's first child as its start, or gives no value when there is no
 * child.
 */
#include "zombies/KelRoute.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace KelProject {

void KelRoute::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(KelRoute);

std::optional<dg::Vector3> KelRoute::StartPosition() const {
    const dg::Transform* first = transform()->GetChild(0);
    if (!first) return std::nullopt;
    return first->position();
}

} // namespace KelProject
