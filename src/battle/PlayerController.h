#pragma once
// The player in battle. Aim and fire come with the gun rig; this keeps the player's hit points, takes the
// zombies' hits (announced on the bus, the last one as the death), and the shell starts and unloads it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"
#include "game/GameEvents.h"

namespace KelProject {

class GunController;
class ZombieBase;

enum class SmoothType : std::int32_t { SMOOTH_TYPE_NORMAL = 0, SMOOTH_TYPE_1 = 1, SMOOTH_TYPE_2 = 2, SMOOTH_TYPE_3 = 3 };

// The background music of one city district.
struct ZoneClips {
    static void Describe(dg::Fields& f);
    std::vector<std::string> clips;
};

class PlayerController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    // The battle scene has finished loading: the player stands ready and the battle's music starts.
    void OnGameEvent(EventBus::GameEvent& e);

    // The battle starts: full hit points, the player takes its stand and its gun.
    void Init();
    // The player leaves: its battle state goes.
    void UnLoad() { ++unloads; }

    // A zombie's hit: hit points drop by the damage (not below 0); the hit is announced (BeHit) and, at 0, the
    // death (Dead) once. Ignored once dead and while the developer invisibility is on.
    void BeHit(std::int32_t damage, ZombieModel model, ZombieBase* zombie);
    bool isDead() const { return hp <= 0; }
    float GetHpPercent() const; // 0..1
    std::int32_t aidKits() const;
    void AddAidKits(std::int32_t count);   // through the profile
    void AddGrenades(std::int32_t count);  // through the profile
    // Throws a grenade when the player has one left (one is spent).
    void ThrowGrenades();
    // With an aid kit left and hit points below the maximum: one kit is spent for full hit points
    // (UseAidMedkit on the bus); otherwise nothing.
    void UseAidKid();
    // The drag steps of the left half of the screen. The view is turned by the pointer's touch look, so this
    // takes the steps and does nothing with them.
    void UpdateCamera(dg::Vector2 touchDeltaPosition, SmoothType smType) {}
    void Update() override;

    dg::Ref<GunController> gun; // the gun rig
    std::int32_t maxHp = 1000;  // authored on the player template
    std::int32_t hp = 1000;
    std::int32_t dameTake = 0;  // damage taken this battle
    std::string lastAttacker;   // object name of the zombie that hit last
    std::vector<std::string> clipEndGame; // music of the two cities' final battles
    std::vector<ZoneClips> clipZone;      // music by district, zone id - 1
    bool FireActive = false; // the fire button is held: the gun shoots at its fire rate
    bool updatePlayer = false;            // the player may act (set when the battle's load ends)
    int inits = 0;
    int unloads = 0;
};

} // namespace KelProject
