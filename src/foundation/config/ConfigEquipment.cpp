/*
 * Ties the equipment columns to record fields and builds the EquipmentId index that
 * GetEquipmentItem searches; the key type, std::uint16_t, has to stay the same in both places.
 */
#include "foundation/config/ConfigEquipment.h"

namespace KelProject {

void EquipmentItem::Describe(VorFramework::RecordLayout<EquipmentItem>& r) {
    r.Field("EquipmentId",   &EquipmentItem::EquipmentId);
    r.Field("EquipmentType", &EquipmentItem::EquipmentType);
    r.Field("SourceName",    &EquipmentItem::SourceName);
    r.Field("Hp",            &EquipmentItem::Hp);
    r.Field("Damage",        &EquipmentItem::Damage);
}

void ConfigEquipment::OnDataLoaded() {
    RebuildIndexField<std::uint16_t>("EquipmentId");
}

} // namespace KelProject
