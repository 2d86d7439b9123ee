#pragma once
// A reward per kill-combo threshold with its sound; rows in ascending order of from.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "foundation/config/ConfigEff.h"

namespace KelProject {

// One row of the table.
struct ConfigComboRecord {
    std::uint8_t ID = 0;
    std::uint8_t from = 0;   // combo count from which the row applies
    std::string Description;
    std::uint16_t gold = 0;
    std::uint16_t sound = 0; // an EffectID value
    EffectID eSound{};               // no column: set from sound after loading

    // eSound := sound.
    void ParseData() { eSound = static_cast<EffectID>(sound); }
    // A new row with ID, from, Description, gold, sound and eSound of temp.
    static std::shared_ptr<ConfigComboRecord> CreateConfigComboRecord(const ConfigComboRecord& temp) {
        return std::make_shared<ConfigComboRecord>(temp);
    }
    static void Describe(VorFramework::RecordLayout<ConfigComboRecord>& r);
};

class ConfigCombo : public VorFramework::VorConfigDataTable<ConfigComboRecord> {
public:
    ConfigCombo() : VorConfigDataTable("ConfigCombo") {}

    // A fresh copy of the last row (table order) whose `from` is at most the combo; nullptr when none is. The
    // rows stand in ascending order of `from`. Nothing calls it.
    RecordPtr GetGoldAtCombo(std::uint8_t combo) const;
    const RecordList& GetAll() const { return records(); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
