/*
 * Compares each overlap query's instance ids with the previous call's, so a collider that left and
 * came back is reported again.
 */
#include "battle/ProjectileContacts.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace KelProject {

const std::vector<dg::Ref<dg::Collider>>& ProjectileContacts::Entered(dg::Vector3 centre, float radius,
                                                                     std::int32_t mask) {
    entered_.clear();
    now_.clear();
    for (const dg::Ref<dg::Collider>& c : dg::Physics::OverlapSphere(centre, radius, mask)) {
        if (!c) continue;
        const std::int64_t id = c->GetInstanceID();
        now_.push_back(id);
        if (std::find(touching_.begin(), touching_.end(), id) == touching_.end()) entered_.push_back(c);
    }
    // Keeps this call's ids for the next comparison and reuses both buffers.
    touching_.swap(now_);
    return entered_;
}

} // namespace KelProject
