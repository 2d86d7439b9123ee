#pragma once
// Hit points per zombie type; declared for data the game does not load.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ZombieType {
    std::int32_t zombieType = 0;
    std::string name;
    std::int32_t totalHP = 0;
    std::int32_t headHP = 0;
    std::int32_t bodyHP = 0;
    std::int32_t lArmHP = 0;
    std::int32_t rArmHP = 0;
    std::int32_t lLegHP = 0;
    std::int32_t rLegHP = 0;
    std::int32_t damage = 0;
    std::int32_t attackSpeed = 0;

    static void Describe(VorFramework::RecordLayout<ZombieType>& r);
};

class ConfigZombieType : public VorFramework::VorConfigDataTable<ZombieType> {
public:
    ConfigZombieType() : VorConfigDataTable("ConfigZombieType") {}

    RecordPtr GetZombieType(std::int32_t zombieType) const {
        return FindRecordByIndex<std::int32_t>("zombieType", zombieType);
    }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
