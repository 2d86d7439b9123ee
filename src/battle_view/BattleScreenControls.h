#pragma once
// The battle's on-screen controls (the fire and skill buttons, grenade, aid kit, reload, pause) step aside while a
// screen stands in the world before the player: the pause menu, or the result screen once the battle is over.
// Drawn over it, they would cover its buttons. The controls this hid come back when the battle goes on; those
// that were hidden already (by their own rules: auto fire, a full clip) stay as their owners left them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace KelProject {

class BattleScreenControls : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void LateUpdate() override;

    // Whether a world-space screen stands before the player now (the pause menu open, or the battle ended).
    static bool ScreenInView();

    std::vector<dg::Ref<dg::GameObject>> controls; // none listed: the object's own children

private:
    std::vector<dg::Ref<dg::GameObject>> hid_;
    bool hidden_ = false;
};

} // namespace KelProject
