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

    void Start() override;
    void Update() override;
    // Asks for a reload: ignored once the battle has ended or while the clip is full; otherwise the reload
    // starts (StartReload on the bus) unless one is already running, and fills the clip after `timeReload`.
    void DoReload();
    // One shot from the clip at the fire rate; false when the clip is empty, a reload runs or the gun is not
    // ready to fire again yet.
    bool Shoot();
    // Puts the gun of an equipment slot in hand (the default gun when the slot holds none): its id, upgrade level
    // and kind. `first` is the battle's first gun.
    void Init(std::int32_t indexEquip, bool first);

    std::int32_t gunId = 0;          // the held gun
    std::int32_t level = 0;          // its upgrade level
    std::int32_t curGunIndex = -1;   // equipment slot of the held gun
    GunType type = GunType::Normal;  // the held gun's kind
    std::int32_t clipDamage = 0; // damage of one clip of the held gun
    float dps = 0.f;             // damage per second of the held gun
    std::int32_t clipSize = 8;     // bullets a full clip holds
    std::int32_t bulletInClip = 0; // filled at start
    float timeReload = 1.2f;       // seconds a reload takes
    float fireInterval = 0.15f;    // seconds between two shots
    bool isReloading = false;
    bool reloadRequested = false;
    int lastHits = 0;

private:
    float reloadLeft_ = 0.f;
    float nextShot_ = 0.f;
};

} // namespace KelProject
