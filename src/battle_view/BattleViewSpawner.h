#pragma once
// Puts a battle scene's views in place when the scene wakes: the HUD, the phone-mode GUI and the HP-bar
// controller are templates (under Prefab/UI/), made as children of this object so that they go with the scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class BattleViewSpawner : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;

    std::vector<std::string> templates; // resource paths, made in this order
};

} // namespace KelProject
