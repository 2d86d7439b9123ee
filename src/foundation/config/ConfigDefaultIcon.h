#pragma once
// The default map icons; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct DefaultIconConfig {
    std::uint8_t id = 0;
    std::uint8_t iconID = 0;
    std::int16_t nameMapID = 0;
    std::uint8_t idPosition = 0;

    static void Describe(VorFramework::RecordLayout<DefaultIconConfig>& r);
};

class ConfigDefaultIcon : public VorFramework::VorConfigDataTable<DefaultIconConfig> {
public:
    ConfigDefaultIcon() : VorConfigDataTable("ConfigDefaultIcon") {}

    // The row of the id (index lookup); null when there is none.
    RecordPtr GetConfigByID(std::int32_t id) const;
    // The table's own rows.
    const RecordList& GetAllConfig() const { return records(); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
