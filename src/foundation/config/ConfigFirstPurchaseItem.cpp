/*
 * Declares the single index column and builds the row index on it, with the field's std::uint8_t
 * type.
 */
#include "foundation/config/ConfigFirstPurchaseItem.h"

namespace KelProject {

void FirstPurchaseItemRecord::Describe(VorFramework::RecordLayout<FirstPurchaseItemRecord>& r) {
    r.Field("index", &FirstPurchaseItemRecord::index);
}

void ConfigFirstPurchaseItem::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("index");
}

} // namespace KelProject
