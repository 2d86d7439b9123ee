#pragma once
// Map point icons with their action and difficulty letter; loaded, read by nothing.
#include <cstdint>
#include <string>
#include <string_view>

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

    // The row of the icon id (index lookup); null when there is none.
    RecordPtr GetConfigByID(std::int32_t ID) const;
    // The icon id of the first row whose type letter equals type exactly (case-sensitive); 0 when none does.
    // Nothing is drawn: the same type always gives the same icon.
    std::int32_t GetRandomID(std::string_view type) const;
    std::int32_t GetRandomIDEasy() const { return GetRandomID("E"); }
    std::int32_t GetRandomIDMedium() const { return GetRandomID("M"); }
    std::int32_t GetRandomIDHard() const { return GetRandomID("H"); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
