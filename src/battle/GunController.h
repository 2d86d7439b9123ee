#pragma once
// The player's gun rig. Fire rate, bullets and reloads come with the battle; the shell tells it about the last
// hit and reads the held gun's clip damage and damage per second.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject {

class GunController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The battle's last kill plays in slow motion.
    void SetLastHit() { ++lastHits; }
    std::int32_t getClipDamage() const { return clipDamage; }
    float getDPS() const { return dps; }

    GunType gunType() const { return type; }
    // Puts the gun of an equipment slot in hand (the default gun when the slot holds none): its id, upgrade level
    // and kind. `first` is the battle's first gun.
    void Init(std::int32_t indexEquip, bool first);

    std::int32_t gunId = 0;          // the held gun
    std::int32_t level = 0;          // its upgrade level
    std::int32_t curGunIndex = -1;   // equipment slot of the held gun
    GunType type = GunType::Normal;  // the held gun's kind
    std::int32_t clipDamage = 0; // damage of one clip of the held gun
    float dps = 0.f;             // damage per second of the held gun
    int lastHits = 0;
};

} // namespace KelProject
