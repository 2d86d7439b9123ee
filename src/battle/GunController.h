#pragma once
// The player's gun rig. Fire rate, bullets and reloads come with the battle; the shell tells it about the last
// hit and reads the held gun's clip damage and damage per second.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "foundation/config/ConfigWeaponAnim.h"

namespace KelProject {

class GunController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The battle's last kill plays in slow motion.
    void SetLastHit() { ++lastHits; }
    std::int32_t getClipDamage() const { return clipDamage; }
    float getDPS() const { return dps; }

    GunType gunType() const { return type; }
    // The held gun's row of the gun table (models, clips, sounds); null when the table lacks it.
    const GunConfigRecord* configAnim() const;

    std::int32_t gunId = 0;          // the held gun
    GunType type = GunType::Normal;  // the held gun's kind
    std::int32_t clipDamage = 0; // damage of one clip of the held gun
    float dps = 0.f;             // damage per second of the held gun
    int lastHits = 0;
};

} // namespace KelProject
