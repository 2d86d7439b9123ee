#pragma once
// First-purchase items; loaded, read by nothing. The file ships with its header only.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// The least layout its uses need: the index key alone.
struct FirstPurchaseItemRecord {
    std::uint8_t index = 0; // row key

    static void Describe(VorFramework::RecordLayout<FirstPurchaseItemRecord>& r);
};

class ConfigFirstPurchaseItem : public VorFramework::VorConfigDataTable<FirstPurchaseItemRecord> {
public:
    ConfigFirstPurchaseItem() : VorConfigDataTable("ConfigFirstPurchaseItem") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
