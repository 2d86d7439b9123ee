/*
 * Reads gun and skin rows from ConfigManager's tables, giving an empty list or nullptr when a
 * table or the needed index is absent.
 */
#include "game/GunTables.h"

#include "foundation/config/ConfigManager.h"

namespace KelProject::GunTables {

const std::vector<ItemPtr>& AllGuns() {
    // Static because the function returns a reference, which must outlive the call even without a
    // table.
    static const std::vector<ItemPtr> none;
    const auto& table = ConfigManager::instance().configItem;
    return table ? table->records() : none;
}

std::vector<ItemPtr> DefaultGuns() {
    std::vector<ItemPtr> out;
    // The new vector shares the table's row objects; only the pointers are copied.
    for (const ItemPtr& row : AllGuns())
        if (row->isDefault != 0) out.push_back(row);
    return out;
}

ItemPtr GunById(int gunId) {
    const auto& table = ConfigManager::instance().configItem;
    if (!table || !table->IsFieldIndexed("idItem")) return nullptr;
    return table->FindRecordByIndex<std::int32_t>("idItem", gunId);
}

SkinList SkinsOf(const std::string& picName) {
    const auto& table = ConfigManager::instance().configItemSkin;
    if (!table || !table->IsFieldIndexed("picName")) return {};
    auto rows = table->FindRecordsByIndex<std::string>("picName", picName);
    return rows ? *rows : SkinList{};
}

} // namespace KelProject::GunTables
