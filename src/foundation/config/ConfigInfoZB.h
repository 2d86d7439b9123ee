#pragma once
// Texts per zombie look; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct InfoZBConfig {
    std::uint8_t TypeZombie = 0;
    std::uint8_t HaveHat = 0;
    std::uint8_t HaveShield = 0;
    std::int16_t IdString = 0;   // a text id
    std::string des;
    std::string keyFind;         // type, hat and shield digits, filled after loading

    static void Describe(VorFramework::RecordLayout<InfoZBConfig>& r);
};

// No index: rows are found by keyFind.
class ConfigInfoZB : public VorFramework::VorConfigDataTable<InfoZBConfig> {
public:
    ConfigInfoZB() : VorConfigDataTable("ConfigInfoZB") {}

    // The first row (table order) whose keyFind is the text; digits can collide (type 1 hat 11, type 11 hat 1).
    RecordPtr GetConfigByKeyFind(const std::string& keyFind) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
