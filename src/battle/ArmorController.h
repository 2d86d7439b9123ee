#pragma once
// The armour the player wears in battle: its strength from the armour tables and its durability, kept in the
// profile, which each absorbing hit wears down.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

struct ConfigPlayerArmorRecord;
struct ConfigUpgradeArmorRecord;

class ArmorController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override { Init(); }
    // Reads the worn armour from the profile: none when its id is 0 or the tables lack it.
    void Init();
    // The part of a hit of `dame` that the armour takes: percentReduce % of it (truncated) while that is less
    // than the durability left, which it wears down and writes to the profile; otherwise the armour is worn
    // out (durability 0) and the hit goes through whole.
    std::int32_t ReduceDame(std::int32_t dame);

    std::int32_t IDArmor = 0; // the worn armour; 0 none
    std::shared_ptr<ConfigPlayerArmorRecord> configPlayerArmorRecord;
    std::int32_t baseArmor = 0;
    std::shared_ptr<ConfigUpgradeArmorRecord> upgradeArmorInfo; // the row of the armour's level
    std::int32_t totalArmor = 0;
    std::int32_t currentArmor = 0; // durability left
};

} // namespace KelProject
