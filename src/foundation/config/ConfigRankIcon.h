#pragma once
// The pictures of each rank; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct RankIconConfig {
    std::uint8_t ID = 0;
    std::string back1;
    std::string back2;
    std::string icon1;
    std::string icon2;
    std::string icon3;
    std::string icon4;
    std::string icon5;
    std::uint8_t obIndexNeo = 0;
    float adjustY = 0;

    static void Describe(VorFramework::RecordLayout<RankIconConfig>& r);
};

class ConfigRankIcon : public VorFramework::VorConfigDataTable<RankIconConfig> {
public:
    ConfigRankIcon() : VorConfigDataTable("ConfigRankIcon") {}

    // The rank's row; a rank the table lacks gets the row whose ID is the row count (the last rank), or null.
    RecordPtr GetConfigByLevel(std::int32_t id) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
