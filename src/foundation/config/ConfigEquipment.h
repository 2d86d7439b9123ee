#pragma once
// Pieces zombies wear (hats, shields); loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct EquipmentItem {
    std::uint16_t EquipmentId = 0;
    std::uint8_t EquipmentType = 0; // an EquipmentType value
    std::string SourceName;         // model name under the hat or shield path
    std::uint16_t Hp = 0;
    std::uint16_t Damage = 0;

    static void Describe(VorFramework::RecordLayout<EquipmentItem>& r);
};

class ConfigEquipment : public VorFramework::VorConfigDataTable<EquipmentItem> {
public:
    ConfigEquipment() : VorConfigDataTable("ConfigEquipment") {}

    RecordPtr GetEquipmentItem(std::uint16_t equipId) const {
        return FindRecordByIndex<std::uint16_t>("EquipmentId", equipId);
    }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
