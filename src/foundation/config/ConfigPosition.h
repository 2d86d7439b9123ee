#pragma once
// Map positions with their scene and highlight; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct PositionConfig {
    std::uint8_t idPosition = 0;
    std::uint8_t Pos = 0;
    std::string type;
    std::uint16_t idScene = 0;
    std::uint16_t nameIDAtPos = 0;
    std::string picAtPos;
    std::string highlight;
    float highlightPosX = 0;
    float highlightPosY = 0;

    static void Describe(VorFramework::RecordLayout<PositionConfig>& r);
};

class ConfigPosition : public VorFramework::VorConfigDataTable<PositionConfig> {
public:
    ConfigPosition() : VorConfigDataTable("ConfigPosition") {}

    // The row of the position id (index lookup); null when there is none.
    RecordPtr GetConfigByID(std::int32_t idPosition) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
