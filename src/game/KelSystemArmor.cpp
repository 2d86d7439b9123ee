// The worn armour: granted once the level allows it, upgraded a level at a time, repaired to full, and shown as a
// colour that goes from red (empty) to white (full).
#include <algorithm>
#include <string>

#include "campaign/DailyQuestManager.h"
#include "campaign/QuestManager.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "foundation/config/ConfigManager.h"
#include "game/DataPlayerDefault.h"
#include "game/EconomyTables.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
void EnsureArmorTables() {
    auto& config = ConfigManager::instance();
    if (!config.configPlayerArmor || !config.configUpgradeArmor) config.Init();
}

// The worn armour when the profile owns it and the armour table has its row (then handed out in `row`).
InfoArmor* WornArmor(UserData& u, EconomyTables::ArmorPtr* row = nullptr) {
    InfoArmor* worn = u.armor.get(u.curArmor);
    if (!worn) return nullptr;
    EnsureArmorTables();
    auto found = EconomyTables::ArmorRow(u.curArmor);
    if (!found) return nullptr;
    if (row) *row = std::move(found);
    return worn;
}

} // namespace

void KelSystem::AddArmor() {
    UserData& u = *userData;
    if (!u.armor.empty() || u.level < DataPlayerDefault::Default_LevelGetArmor) return;
    EnsureArmorTables();
    const auto& table = ConfigManager::instance().configPlayerArmor;
    if (!table) return;
    for (const auto& row : table->records()) {
        if (u.armor.contains(row->ID)) continue;
        CDebug::Log("AddArmor " + std::to_string(row->ID));
        InfoArmor armor;
        armor.level = DataPlayerDefault::Default_LevelArmor;
        armor.durability = row->GetTotalArmor(armor.level);
        u.armor.insert_or_assign(row->ID, armor);
        u.curArmor = row->ID;
        ArmorItemChange.Raise();
        return;
    }
}

std::int32_t KelSystem::GetCurArmorPriceUpgrade(PriceType& priceType) {
    priceType = PriceType::Unknown;
    InfoArmor* worn = WornArmor(*userData);
    auto upgrade = worn ? EconomyTables::ArmorLevel(worn->level) : nullptr;
    if (!upgrade) return 0;
    priceType = upgrade->priceType == 0 ? PriceType::PriceTypeGame : PriceType::PriceTypePay;
    return upgrade->price;
}

void KelSystem::UpgradeCurrentArmorOK() {
    PriceType priceType;
    std::int32_t price = GetCurArmorPriceUpgrade(priceType);
    if (priceType == PriceType::Unknown) return;
    EconomyTables::ArmorPtr row;
    InfoArmor* worn = WornArmor(*userData, &row);
    if (!worn) return;
    // Either price type is paid: gold by the coins, cash by the cash. An upgrade taken for free because its
    // price is in gold would be a plain fault.
    if (priceType == PriceType::PriceTypeGame) {
        if (gameMoney() < price) return;
        AddGameMoney(-static_cast<std::int64_t>(price));
    } else {
        if (payMoney() < price) return;
        set_payMoney(payMoney() - price);
        isGameResourceChanged = true;
    }
    std::int32_t level = dg::SatAdd(worn->level, 1);
    CDebug::Log("Upgrade level :" + std::to_string(level));
    worn->level = level;
    worn->durability = row->GetTotalArmor(level);
    ArmorItemChange.Raise();
    if (QuestManager* quests = QuestManager::instance()) quests->Counter(QuestType::UpgradeArmor, -1, 1);
}

std::int32_t KelSystem::GetCurArmorPriceRepair() {
    EconomyTables::ArmorPtr row;
    InfoArmor* worn = WornArmor(*userData, &row);
    return worn ? row->GoldRepair(worn->durability, worn->level) : 0;
}

void KelSystem::RepairCurrentArmorOK() {
    EconomyTables::ArmorPtr row;
    InfoArmor* worn = WornArmor(*userData, &row);
    if (!worn) return;
    std::int32_t full = row->GetTotalArmor(worn->level);
    std::int32_t price = row->GoldRepair(worn->durability, worn->level);
    if (gameMoney() < price || worn->durability >= full) return;
    CDebug::Log("RepairCurrentArmor");
    AddGameMoney(-static_cast<std::int64_t>(price));
    worn->durability = full;
    ArmorItemChange.Raise();
    if (QuestManager* quests = QuestManager::instance()) quests->Counter(QuestType::RepairArmor, -1, 1);
    if (DailyQuestManager* daily = DailyQuestManager::instance()) daily->Counter(DailyQuestType::RepairArmor, 1);
}

dg::Color32 KelSystem::GetColorArmor(std::string& hpShow) {
    constexpr dg::Color32 kWhite{255, 255, 255, 255};
    hpShow.clear();
    EconomyTables::ArmorPtr row;
    InfoArmor* worn = WornArmor(*userData, &row);
    if (!worn) return kWhite;
    std::int32_t full = row->GetTotalArmor(worn->level);
    hpShow = std::to_string(worn->durability) + "/" + std::to_string(full);
    // An armour with no points at all shows as empty rather than dividing by zero.
    if (full <= 0) return dg::Color32{255, 0, 0, 255};
    double share = std::clamp(static_cast<double>(worn->durability) / full, 0.0, 1.0);
    auto v = static_cast<std::uint8_t>(share * 255.0);
    return dg::Color32{255, v, v, 255};
}

} // namespace KelProject
