#pragma once
// Texts by id: the advert-network ids.
#include <cstdint>
#include <optional>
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

    // The key text of the id; nothing, with an error line, when the id is missing.
    std::optional<std::string> GetValue(std::uint8_t paramId) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
