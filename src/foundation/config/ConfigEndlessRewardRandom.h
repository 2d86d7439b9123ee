#pragma once
// Random wave-bonus rewards: options with a chance in percent, some tied to a gun.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigEndlessRewardRandomRecord {
    std::uint8_t Id = 0;
    std::uint8_t Option = 0; // option number, 1, 2, 3 ... in table order
    std::uint8_t Rate = 0;   // chance in percent
    std::uint8_t IdItem = 0; // reward kind; 0 shows Number as an amount, 5 and 6 the permanent boosts
    std::string ItemName;
    std::uint8_t GunId = 0;  // 0: any gun
    std::int32_t Number = 0; // amount

    static void Describe(VorFramework::RecordLayout<ConfigEndlessRewardRandomRecord>& r);
};

class ConfigEndlessRewardRandom : public VorFramework::VorConfigDataTable<ConfigEndlessRewardRandomRecord> {
public:
    ConfigEndlessRewardRandom() : VorConfigDataTable("ConfigEndlessRewardRandom") {}

    // The option list of a gun: at most one row per option 1, 2, 3 ... in table order, each a row of that gun or
    // of any gun (GunId 0). Guns 1, 2 and 9 share the list of gun 4.
    RecordList GetRewardRandomByGunId(std::int32_t gunid) const;
    // One row of the list, rolled in list order against a pool that shrinks by each row's rate (the global
    // generator): with rates summing to 100 each row comes with the chance of its rate, and what a smaller sum
    // leaves goes to the first row. A row whose rate covers what is left of the pool is always taken, so rates
    // above 100 in all only cut the list short. Null, with an error line, for an empty list.
    static RecordPtr GetRandomRewardInList(const RecordList& rewardlist);
    // Moves 25 points from options 1 and 2 to options 8 and 9 (rates wrap at 8 bits); UnCheat moves them back.
    void CheatBoostReward();
    void UnCheatBoostReward();

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
