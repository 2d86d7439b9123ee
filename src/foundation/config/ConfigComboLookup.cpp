// The threshold lookups of the combo and head-shot gold tables.
#include "foundation/config/ConfigCombo.h"
#include "foundation/config/ConfigMoneyHeadShot.h"

namespace KelProject {

// Scanning backwards meets the highest reached threshold first: with from values 2, 5 and 10,
// combo 7 takes row 5.
ConfigCombo::RecordPtr ConfigCombo::GetGoldAtCombo(std::uint8_t combo) const {
    for (auto row = records().rbegin(); row != records().rend(); ++row)
        if ((*row)->from <= combo) return ConfigComboRecord::CreateConfigComboRecord(**row);
    return nullptr;
}

// Uses the same backward scan, but a rank below every threshold still earns 1.
std::uint8_t ConfigMoneyHeadShot::GetGoldAtCombo(std::int32_t rank) const {
    for (auto row = records().rbegin(); row != records().rend(); ++row)
        if ((*row)->fromRank <= rank) return (*row)->gold;
    return 1;
}

} // namespace KelProject
