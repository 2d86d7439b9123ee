#pragma once
// One row per zombie configuration, read when a zombie of the pool is initialised.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Vector.h"

namespace KelProject {

// One row of the table.
struct ZombieRecord {
    std::int32_t zombieId = 0;    // the id a scheduled zombie carries
    std::uint16_t zombieType = 0; // a ZombieModel value
    std::string name;
    std::int32_t totalHP = 0;     // full hit points (spawn-gate weight)
    std::int32_t headHP = 0;
    std::int32_t bodyHP = 0;
    std::int32_t lArmHP = 0;
    std::int32_t rArmHP = 0;
    std::int32_t lLegHP = 0;
    std::int32_t rLegHP = 0;
    std::int32_t damage = 0;      // damage of one attack (spawn-gate weight)
    std::int32_t attackSpeed = 0;
    std::uint16_t hatId = 0;      // 0: none
    std::uint16_t shieldId = 0;   // 0: none
    std::string strLocalScale;    // three decimals separated by ";"
    float giftPercent = 0;
    float endurance = 0;          // divisor of the force of a shot-off body part
    std::int32_t armor = 0;
    float speedRegenArmor = 0;
    float rightAimBoss = 0;       // damage that makes a boss's charged power attack fail
    dg::Vector3 localScale;         // no column: parsed from strLocalScale after loading

    // Fills localScale from strLocalScale (three decimals separated by ";"); fewer parts keep the default.
    void ParseData();
    static void Describe(VorFramework::RecordLayout<ZombieRecord>& r);
};

class ConfigZombie : public VorFramework::VorConfigDataTable<ZombieRecord> {
public:
    ConfigZombie() : VorConfigDataTable("ConfigZombie") {}

    RecordPtr GetZombieRecord(std::int32_t zombieId) const { return FindRecordByIndex<std::int32_t>("zombieId", zombieId); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
