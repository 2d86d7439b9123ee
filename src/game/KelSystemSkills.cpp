#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
// Unsigned sums wrap at the field's width by the language's rules; the int32 damage is summed in 64 bits and
// wrapped back, which is what the table's own type does and is defined here.
template <class T>
void Wrap(T& total, T add) {
    if constexpr (std::is_signed_v<T>)
        total = static_cast<T>(static_cast<std::uint32_t>(static_cast<std::int64_t>(total) + add));
    else
        total = static_cast<T>(total + add);
}
} // namespace

void KelSystem::AddConfig(SkillSpAbConfig& total, const SkillSpAbConfig& row) {
    Wrap(total.totalDam, row.totalDam);
    Wrap(total.areaOfEffect, row.areaOfEffect);
    Wrap(total.numChain, row.numChain);
    Wrap(total.timeAlive, row.timeAlive);
    Wrap(total.damPerSecond, row.damPerSecond);
    Wrap(total.HP, row.HP);
    Wrap(total.specialEff, row.specialEff);
}

std::shared_ptr<SkillSpAbConfig> KelSystem::GetTotalSkillByBranch(std::int32_t branch) {
    if (auto it = dicSkillConfig.find(branch); it != dicSkillConfig.end()) return it->second;
    auto total = std::make_shared<SkillSpAbConfig>();
    if (const auto& table = ConfigManager::instance().configSkillSpAb) {
        for (const auto& row : table->records()) {
            if (!row) continue;
            if (branch == 0 || (row->tree == 1 && row->branch == branch)) AddConfig(*total, *row);
        }
    }
    dicSkillConfig.emplace(branch, total);
    return total;
}

} // namespace KelProject
