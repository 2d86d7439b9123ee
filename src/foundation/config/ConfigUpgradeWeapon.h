#pragma once
// One row per gun and upgrade level, carrying every combat figure of the gun at that level.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// The gun behaviours that select the shot resolution (the upgrade row's gunType).
enum class GunType : std::int32_t {
    Unknown = 0,
    Normal = 1,       // one bullet along the aim line, with spread and penetration
    ShotGun = 2,      // bulletCount pellets spread by angle
    AutoAim = 3,      // homing bullets shared out over the targets the shot line touches
    MiniGun = 4,      // continuous fire in three animation steps
    MiniGrenades = 5, // a grenade that bursts at the first thing hit
    Lightning = 6,    // a bolt that jumps from zombie to zombie, up to bulletCount
    ShockWave = 7,    // a shock-wave projectile that flies to the aim point
    Flame = 8,        // a flame projectile that flies to the aim point
};

// Declared beside GunType; nothing uses it.
enum class GunEffect : std::int32_t { DropPart = 3, ExplosePart = 4, CritDropPart = 5, CritExplosePart = 6 };

// One gun at one upgrade level; the object the game passes around as the gun itself. Every field declares a
// null value.
struct UpgradeWeaponRecord {
    std::uint8_t idItem = 0;         // gun id (so gun ids run from 1 to 255)
    std::int32_t idName = 0;
    std::string name;                // display name
    std::int32_t index = 0;
    std::int32_t level = 0;          // upgrade level; 0 is the gun as bought
    std::int32_t _price = 0;         // buy price at level 0, else the price of upgrading to this level (before the money scale)
    std::int32_t damage = 0;         // damage of one bullet
    std::uint16_t maxClip = 0;       // clip size before the skin bonus
    std::uint16_t bps = 0;           // shots per ten seconds
    float ragdollForcePower = 0;     // hit force / 100
    std::uint8_t bulletCount = 0;    // pellets per shot, or targets of a lightning chain
    float radiusCast = 0;            // radius of the sphere a shot sweeps
    std::uint8_t gunType = 0;        // a GunType value
    std::uint8_t penetrateLimit = 0; // hits one bullet may make along its line
    bool armorPiercing = false;      // bullets pass through worn shields and hats
    float trailSize = 0;             // bullet trail size; for AutoAim guns the head chance in percent
    float angle = 0;                 // spread angle of a shot
    std::int32_t skulls = 0;         // skulls needed before the gun can be bought
    std::int32_t coins = 0;          // gold price of buying the gun

    static void Describe(VorFramework::RecordLayout<UpgradeWeaponRecord>& r);
};

// No index: the lookups keep caches of their own.
class ConfigUpgradeWeapon : public VorFramework::VorConfigDataTable<UpgradeWeaponRecord> {
public:
    ConfigUpgradeWeapon() : VorConfigDataTable("ConfigUpgradeItem") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
