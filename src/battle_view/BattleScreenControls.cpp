/*
 * Hides the battle controls while the pause menu is open or the game is finished, and shows them
 * again afterwards. LateUpdate acts only when ScreenInView changes its answer; hidden_ holds the
 * last answer and hid_ the objects switched off here.
 */
#include "battle_view/BattleScreenControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "game/KelSystem.h"

namespace KelProject {

void BattleScreenControls::Describe(dg::Fields& f) { f.Field("controls", &BattleScreenControls::controls); }
DG_REGISTER_COMPONENT(BattleScreenControls);

bool BattleScreenControls::ScreenInView() {
    const KelSystem* system = KelSystem::instance.get();
    return system && (system->isGameFinished() || system->pauseMenuOpened);
}

void BattleScreenControls::LateUpdate() {
    const bool screen = ScreenInView();
    if (screen == hidden_) return;
    hidden_ = screen;
    if (!screen) {
        for (const dg::Ref<dg::GameObject>& o : hid_)
            if (dg::GameObject* g = o.get()) g->SetActive(true);
        hid_.clear();
        return;
    }
    std::vector<dg::Ref<dg::GameObject>> targets = controls;
    // The children are gathered anew at each hiding, so those added since the last one are
    // included.
    if (targets.empty())
        for (int i = 0; i < transform()->childCount(); ++i)
            targets.emplace_back(transform()->GetChild(i)->gameObject());
    for (const dg::Ref<dg::GameObject>& o : targets) {
        dg::GameObject* g = o.get();
        if (!g || !g->activeSelf()) continue;
        g->SetActive(false);
        hid_.push_back(o);
    }
}

} // namespace KelProject
