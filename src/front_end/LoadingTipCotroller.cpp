/*
 * Switches a tip widget and its tip objects on and off together; empty entries in the list are
 * passed over.
 */
#include "front_end/LoadingTipCotroller.h"

#include "engine/core/Registry.h"
#include "foundation/config/ConfigLoadingTip.h"

namespace KelProject {

void LoadingTipCotroller::Describe(dg::Fields& f) { f.Field("tip", &LoadingTipCotroller::tip); }

DG_REGISTER_COMPONENT(LoadingTipCotroller);

void LoadingTipCotroller::MyEnable(const ConfigLoadingTipRecord& record) {
    gameObject()->SetActive(true);
    // Each tip is set either way, so one left from an earlier record goes off. ID 2 shows tip[1].
    for (std::size_t i = 0; i < tip.size(); ++i)
        if (dg::GameObject* t = tip[i].get()) t->SetActive(i + 1 == record.ID);
}

void LoadingTipCotroller::MyDisable() {
    gameObject()->SetActive(false);
    for (const dg::Ref<dg::GameObject>& t : tip)
        if (t) t->SetActive(false);
}

} // namespace KelProject
