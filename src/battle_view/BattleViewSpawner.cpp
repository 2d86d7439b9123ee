/*
 * Instantiates each listed template under this object when it wakes; one that cannot be loaded or
 * made is logged with its path, and the loop goes on with the rest.
 */
#include "battle_view/BattleViewSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/Template.h"
#include "engine/util/Text.h"

namespace KelProject {

void BattleViewSpawner::Describe(dg::Fields& f) { f.Field("templates", &BattleViewSpawner::templates); }

DG_REGISTER_COMPONENT(BattleViewSpawner);

void BattleViewSpawner::Awake() {
    for (const std::string& path : templates) {
        auto t = dg::Template::Load(path);
        if (!t || !dg::Instantiate(t, transform()))
            dg::Debug::LogError(gameObject()->name() + ": the battle view " + dg::Printable(path) + " could not be made");
    }
}

} // namespace KelProject
