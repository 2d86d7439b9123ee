#pragma once
// Lucky mission gifts; the row type is also the battle reward row built in code.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "foundation/KelEnums.h"

namespace KelProject {

// One row of the table.
struct ConfigLuckyMissionGiftRecord {
    std::uint8_t ID = 0;
    std::uint8_t Type = 0;   // an eTypeLuckyGift number
    std::uint8_t value = 0;
    std::int32_t number = 0; // amount
    float percent = 0;       // chance in percent
    eTypeLuckyGift typeGift = eTypeLuckyGift::GameMoney; // no column: from Type

    void ParseData() { typeGift = static_cast<eTypeLuckyGift>(Type); }
    static void Describe(VorFramework::RecordLayout<ConfigLuckyMissionGiftRecord>& r);
};

class ConfigLuckyMissionGift : public VorFramework::VorConfigDataTable<ConfigLuckyMissionGiftRecord> {
public:
    ConfigLuckyMissionGift() : VorConfigDataTable("ConfigLuckyMissionGift") {}

    float sumPercent = 0; // declared; nothing fills it

    // Up to 4 rows in table order, at most one per gift type, each tried once with the chance of its percent
    // (KelSystem's generator).
    RecordList GetRandomListLuckyMissionGift() const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
