/*
 * Finds upgrade and armour rows in the tables ConfigManager holds, answering nullptr where a table
 * pointer is null.
 */
#include "game/EconomyTables.h"

#include "foundation/config/ConfigManager.h"

namespace KelProject::EconomyTables {

UpgradePtr UpgradeRow(std::int32_t gunId, std::int32_t level) {
    const auto& table = ConfigManager::instance().configUpgradeItem;
    return table ? table->GetConfigByIdLevel(gunId, level) : nullptr;
}

ArmorPtr ArmorRow(std::int32_t armorId) {
    const auto& table = ConfigManager::instance().configPlayerArmor;
    // A table object can exist without its index, so the pointer check alone is not enough before
    // a lookup by id.
    if (!table || !table->IsFieldIndexed("ID")) return nullptr;
    return table->GetConfigPlayerRecordByID(armorId);
}

ArmorLevelPtr ArmorLevel(std::int32_t level) {
    const auto& table = ConfigManager::instance().configUpgradeArmor;
    return table ? table->GetConfig(level) : nullptr;
}

} // namespace KelProject::EconomyTables
