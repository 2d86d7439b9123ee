/*
 * Turns an armour level into its figures and, from them, into an armour's total protection and
 * gold repair cost. GoldRepair calls GetTotalArmor, which calls the row's GetConfig, which goes
 * through ConfigManager to the upgrade table. The table answers from its own rows first, then from
 * dicConfigLoop, and otherwise derives a row and stores it there. A failed lookup logs an error
 * and yields nullptr, which GetTotalArmor turns into the bare armor.
 */
#include <limits>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigPlayerArmor.h"
#include "foundation/config/ConfigUpgradeArmor.h"

namespace KelProject {

namespace {

// A derived figure: base + perLevel x levelsPast, worked in 64 bits. Anything that leaves 0..2147483647 counts as
// "too much" and is 2147483647, so a huge level can never wrap back into an ordinary-looking price.
std::int32_t DerivedFigure(std::int32_t base, std::int32_t perLevel, std::int64_t levelsPast) {
    // With base 50, perLevel 5 and levelsPast 3 the sum is 65; with levelsPast -2 it is 40.
    const std::int64_t sum = dg::SatAdd(static_cast<std::int64_t>(base), dg::SatMul(static_cast<std::int64_t>(perLevel), levelsPast));
    return sum < 0 || sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                      : static_cast<std::int32_t>(sum);
}

} // namespace

ConfigUpgradeArmor::RecordPtr ConfigUpgradeArmor::GetConfig(std::int32_t level) {
    if (!IsFieldIndexed("level")) {
        dg::Debug::LogError("ConfigUpgradeArmor: no armour level " + std::to_string(level) + ", the table has no rows");
        return nullptr;
    }
    if (auto row = FindRecordByIndex<std::int32_t>("level", level)) return row;
    if (auto cached = dicConfigLoop.find(level); cached != dicConfigLoop.end()) return cached->second;

    // The row count stands in for the highest level, which works while levels run from 1 without
    // gaps: ten rows mean level 10.
    const auto lastLevel = static_cast<std::int32_t>(count());
    auto last = FindRecordByIndex<std::int32_t>("level", lastLevel);
    if (!last) {
        dg::Debug::LogError("ConfigUpgradeArmor: cannot derive armour level " + std::to_string(level) +
                            ", the table has no row for its last level " + std::to_string(lastLevel));
        return nullptr;
    }
    // The last row is shared with the table, so the figures are changed on a clone. Fields not
    // touched below, such as priceType, keep the last level's values, and without a loop row
    // valueArmor and price do too.
    RecordPtr copy = last->CloneMe();
    copy->level = level;
    if (configLoop) {
        // Widened before subtracting, because a very low level minus lastLevel could overflow 32
        // bits.
        const std::int64_t levelsPast = static_cast<std::int64_t>(level) - lastLevel;
        copy->valueArmor = DerivedFigure(copy->valueArmor, configLoop->valueArmor, levelsPast);
        copy->price = DerivedFigure(copy->price, configLoop->price, levelsPast);
    }
    dicConfigLoop[level] = copy;
    return copy;
}

std::shared_ptr<ConfigUpgradeArmorRecord> ConfigPlayerArmorRecord::GetConfig(std::int32_t level) const {
    const auto& upgrades = ConfigManager::instance().configUpgradeArmor;
    if (!upgrades) {
        dg::Debug::LogError("ConfigPlayerArmor: armour " + std::to_string(ID) + " asks for level " +
                            std::to_string(level) + " but the upgrade table was never loaded");
        return nullptr;
    }
    return upgrades->GetConfig(level);
}

std::int32_t ConfigPlayerArmorRecord::GetTotalArmor(std::int32_t level) const {
    auto upgrade = GetConfig(level);
    return upgrade ? dg::SatAdd(armor, upgrade->valueArmor) : armor;
}

std::int32_t ConfigPlayerArmorRecord::GoldRepair(std::int32_t currentDurability, std::int32_t level) const {
    // Taken in 64 bits, since subtracting a negative durability from a large total could overflow
    // 32 bits. A total of 150 at durability 100 leaves 50 points, each charged GOLD_REPAIR_ARMOR.
    const std::int64_t missing = static_cast<std::int64_t>(GetTotalArmor(level)) - currentDurability;
    return dg::ClampToInt32(dg::SatMul(static_cast<std::int64_t>(GOLD_REPAIR_ARMOR), missing));
}

} // namespace KelProject
