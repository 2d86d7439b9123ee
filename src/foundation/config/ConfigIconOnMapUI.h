#pragma once
// Map point icons with their action and difficulty letter; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct IconOnMapUIConfig {
    std::uint8_t iconID = 0;
    std::string funcAction;
    std::string type;        // difficulty letter "E", "M" or "H"
    std::string iconName;

    static void Describe(VorFramework::RecordLayout<IconOnMapUIConfig>& r);
};

class ConfigIconOnMapUI : public VorFramework::VorConfigDataTable<IconOnMapUIConfig> {
public:
    ConfigIconOnMapUI() : VorConfigDataTable("ConfigPointOnMap") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
