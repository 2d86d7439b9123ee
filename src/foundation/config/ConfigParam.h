#pragma once
// Numbers by id for the parameter holders; the game loads none of them.
#include <cstdint>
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

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
