#pragma once
// One row per gun and upgrade level, carrying every combat figure of the gun at that level.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/config/EquippedSkin.h"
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

    // _price times the game-state object's money scale (KelSystem.lowResScaleMoney), truncated toward zero.
    std::int32_t price(float lowResScaleMoney) const;
    // Milliseconds between shots: 10000 / bps, 0 when bps is 0.
    std::uint16_t fireRate() const;
    // ragdollForcePower x 100, truncated toward zero and kept to 16 bits.
    std::uint16_t ragdollForce() const;
    // maxClip plus the extra bullets of the skin equipped on this gun; maxClip when the gun is not in the gun
    // list, has no skin equipped, or the equipped number is past its skin rows. Computed on every read.
    std::uint16_t clipSize(const EquippedSkinOf& equippedSkin) const;
    // A member-wise copy. Nothing calls it.
    std::shared_ptr<UpgradeWeaponRecord> Clone() const { return std::make_shared<UpgradeWeaponRecord>(*this); }

    static void Describe(VorFramework::RecordLayout<UpgradeWeaponRecord>& r);
    // Its rows read by a reader built for these columns (ConfigRowReader.h).
    static VorFramework::detail::RowReader TableRowReader();
};

// No index: the lookups keep caches of their own.
class ConfigUpgradeWeapon : public VorFramework::VorConfigDataTable<UpgradeWeaponRecord> {
public:
    ConfigUpgradeWeapon() : VorConfigDataTable("ConfigUpgradeItem") {}

    // The gun's row at that level (a later duplicate level wins); nullptr for an id of 0 or less or a missing
    // level. A gun's level map is built from the rows at its first request.
    RecordPtr GetConfigByIdLevel(std::int32_t idItem, std::int32_t level);
    // The gun's highest level, counted from 0 (so 0 for a gun without rows); cached per gun.
    std::int32_t GetMaxLevelByIdConfig(std::int32_t idItem);
    // Guns upgrade without an upper bound. Nothing calls it.
    std::int32_t GetConfigLevelMaxById(std::int32_t) const { return 2147483647; }
    // Damage of a minute of firing with reloads, scaled by the gun's power factor; 0 when the gun is not in the
    // gun list or its reload and fire figures are all 0. Nothing calls it.
    float GetWeaponPower(const UpgradeWeaponRecord& gun, const EquippedSkinOf& equippedSkin) const;

    // gun id -> (level -> row) and gun id -> highest level, filled on demand, emptied by every load.
    std::unordered_map<std::int32_t, std::map<std::int32_t, RecordPtr>> dicIDItemLevelConfig;
    std::unordered_map<std::int32_t, std::int32_t> maxLevelById;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
