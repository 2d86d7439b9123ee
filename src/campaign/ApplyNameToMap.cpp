/*
 * Compares world positions of every pair of children in a single Update, so the cost is the
 * product of the two child counts, paid only on the frame that finds `apply` set.
 */
#include "campaign/ApplyNameToMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace KelProject {

void ApplyNameToMap::Describe(dg::Fields& f) {
    f.Field("from", &ApplyNameToMap::from);
    f.Field("to", &ApplyNameToMap::to);
    f.Field("apply", &ApplyNameToMap::apply);
}
DG_REGISTER_COMPONENT(ApplyNameToMap);

void ApplyNameToMap::Update() {
    if (!apply) return;
    // Cleared first: a pass that cannot run is not tried again every frame.
    apply = false;
    if (!from || !to || to->childCount() == 0) return;
    for (std::int32_t i = 0; i < from->childCount(); ++i) {
        dg::Transform* model = from->GetChild(i);
        dg::Transform* nearest = nullptr;
        float best = 0.f;
        for (std::int32_t j = 0; j < to->childCount(); ++j) {
            dg::Transform* named = to->GetChild(j);
            const float d = dg::Vector3::SqrDistance(model->position(), named->position());
            if (!nearest || d < best) { // equal distances keep the earlier child
                nearest = named;
                best = d;
            }
        }
        // `nearest` cannot be null, since `to` has at least one child. A name is not used up: two
        // models closest to the same object both take it.
        model->gameObject()->set_name(nearest->gameObject()->name());
    }
}

} // namespace KelProject
