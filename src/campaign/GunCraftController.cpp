/*
 * Equips guns from the shop, lists its shelf and relays the request to show the battle view again.
 */
#include "campaign/GunCraftController.h"

#include "engine/core/Registry.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigWeapon.h"
#include "game/KelSystem.h"

namespace KelProject {

void GunCraftController::Describe(dg::Fields& f) { f.Field("gunModels", &GunCraftController::gunModels); }
DG_REGISTER_COMPONENT(GunCraftController);

void GunCraftController::CallOnActionShowBatle() { OnActionShowBatle.Raise(); }

// A gun the player does not own changes nothing. The save comes last, so the stored profile
// already holds the new gun.
void GunCraftController::equipGun(std::int32_t gunId) {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !system->HasGun(gunId)) return;
    system->EquipGun(gunId);
    if (system->eventBus) system->eventBus->Post(EventBus::GunEvent(EventBus::GunEvent::State::Equipped, gunId));
    system->SaveGameLocal();
}

// An empty result means there is neither an authored shelf nor a loaded weapon table.
std::vector<std::int32_t> GunCraftController::ShelfGuns() const {
    if (!gunModels.empty()) return gunModels;
    std::vector<std::int32_t> shelf;
    if (const auto& table = ConfigManager::instance().configItem)
        for (const auto& row : table->GetAllConfig())
            if (row) shelf.push_back(row->idItem);
    return shelf;
}

// Asks the weapon table only, so an id in gunModels without a row gives false.
bool GunCraftController::InGunDict(std::int32_t gunId) const {
    const auto& table = ConfigManager::instance().configItem;
    return table && table->GetConfigByID(gunId) != nullptr;
}

} // namespace KelProject
