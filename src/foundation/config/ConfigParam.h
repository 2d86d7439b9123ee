#pragma once
// Numbers by id for the parameter holders; the game loads none of them.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct Param {
    std::int32_t paramId = 0;
    std::string name;         // a label for the reader of the file
    float value = 0;

    static void Describe(VorFramework::RecordLayout<Param>& r);
};

class ConfigParam : public VorFramework::VorConfigDataTable<Param> {
public:
    ConfigParam() : VorConfigDataTable("ConfigParam") {}

    // The value of the parameter; nothing, with an error line, when the id is missing.
    std::optional<float> GetValue(std::int32_t paramId) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
