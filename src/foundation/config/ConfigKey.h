#pragma once
// Texts by id: the advert-network ids.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct KeyParam {
    std::uint8_t paramId = 0;
    std::string name;         // a label for the reader of the file
    std::string key;

    static void Describe(VorFramework::RecordLayout<KeyParam>& r);
};

class ConfigKey : public VorFramework::VorConfigDataTable<KeyParam> {
public:
    ConfigKey() : VorConfigDataTable("ConfigKey") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
