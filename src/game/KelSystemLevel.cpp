// Level, experience and the gun unlocks that follow the level.
#include "foundation/config/ConfigManager.h"
#include "game/GunTables.h"
#include "game/KelSystem.h"

namespace KelProject {

void KelSystem::set_level(std::int32_t value) {
    userData->level = value;
    // Nothing checks that the level rises: a lower level runs the same rules.
    AutoUnlockInventory();
    LevelChange.Raise();
}

void KelSystem::set_XP(std::int32_t value) {
    userData->XP = value;
    XPChange.Raise();
}

void KelSystem::set_currSkull(std::int32_t value) {
    userData->currSkull = value;
    CurrSkullChange.Raise();
}

void KelSystem::AutoUnlockInventory() {
    if (!ConfigManager::instance().configItem) ConfigManager::instance().Init();
    UserData& u = *userData;
    // The level recorded is the one at which the unlock was noticed, not the row's unlock level.
    for (const auto& gun : GunTables::AllGuns())
        if (gun->levelUnlock <= u.level && !u.unlockinventory.contains(gun->idItem))
            u.unlockinventory.insert_or_assign(gun->idItem, u.level);
}

} // namespace KelProject
