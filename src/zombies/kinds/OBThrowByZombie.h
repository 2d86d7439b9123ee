#pragma once
// An object a zombie throws at the player: the scientist's and the butcher's poison flasks, the venom spitter's
// ball and the stone boss's stones. The thrower creates it in its hand (held, not shootable), then throws it on a
// tweened arc from the hand to a point 1 above the ground point under the player: the root travels in a straight
// line while its visible child `obThrow` rises, may hold, falls and spins. On arrival it hits the player; on the
// way the player may shoot it down through the child's hit capsule.
//
// Unlike the design it follows, a finished object is never destroyed under its thrower's feet: one the effect pool
// spawned goes back to the pool, any other is switched off and kept, so that the thrower that owns it creates it
// again for its next throw. Every object ever created and not finished is in one list (each object once), which
// the battle empties when it ends.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class ZombieBase;

// The shape of a flight: a stone rises, holds and falls; a poison flask rises briefly and falls (its aim point is
// also scattered over the butcher arena's target frame).
enum class ObjectThrowType : std::int32_t { Stone = 1, Poison = 2 };

} // namespace KelProject

DG_ENUM_NAMES(KelProject::ObjectThrowType, {"Stone", KelProject::ObjectThrowType::Stone},
              {"Poison", KelProject::ObjectThrowType::Poison});

namespace KelProject {

class OBThrowByZombie : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    OBThrowByZombie();
    ~OBThrowByZombie() override;
    // How many are made and not yet freed, pooled ones too (a destroyed one counts until the engine frees it at
    // the frame's end). With none, no object can carry a live one, and a shot's world hit need not search the
    // object and its parents for one.
    static std::int64_t Existing() { return existing_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Held in the thrower's hand: records the thrower and its model, the hit points, clears the flight flags,
    // lists the object (once, however often it is created), makes its capsule unshootable and activates it.
    void Create(ZombieBase* thrower, std::int32_t health);
    // Throws it from `fromPoint` toward `toPoint` (the arc of the source file's comment).
    void ZombieThrow(dg::Vector3 fromPoint, dg::Vector3 toPoint);
    // A bullet or skill reached the capsule: the ground-hit effect at the point, the damage off its hit points;
    // at none left an object in flight is destroyed (one still held is not). `isCrit` is not used.
    void Behit(dg::Vector3 pointHitFast, std::int32_t damage, bool isCrit);
    bool Destroyed() const { return currentHealth <= 0; }
    void OBDead();
    void SlowMotion(float speed) { speedTweener = speed; }
    // Finishes the object: out of the list, tweens killed, the destruction effect when it was shot down, back to
    // the effect pool (or switched off), its visible child back in place.
    void DeadImmediate();
    // Finishes every listed object, last first, and empties the list: the battle is left.
    static void ClearTweener();
    // Every object created and not finished yet.
    static const std::vector<dg::Ref<OBThrowByZombie>>& ThrowList() { return throwList; }
    // Whether the object is flying (thrown and not arrived or finished).
    bool IsFlying() const { return cankill && tweener1.IsActive(); }
    // The capsule that takes the player's shots, as the shot resolution sees it.
    bool IsShootable() const;

    // ---- authored ----
    std::int32_t damage = 100;          // dealt on arrival; the thrower sets it before each throw
    float amountY = 0.f;                // how high the visible object rises above its start
    float amouttYDown = 0.f;            // how far below the aim point the fall ends
    float speed = 1.f;                  // units per second
    dg::Ref<dg::GameObject> obThrow;    // the visible child that flies the arc and carries the hit capsule
    dg::Ref<dg::Transform> posEffect;   // where the destruction effect shows
    std::string nameEffectDestroyed;    // resource path of the destruction effect ("" none)
    ObjectThrowType type = ObjectThrowType::Stone;

    // ---- state ----
    dg::Vector3 localPos;               // obThrow's authored local position
    dg::Ref<dg::GameObject> goEff;      // the last destruction effect shown
    std::int32_t health = 0;
    std::int32_t currentHealth = 0;
    dg::Ref<ZombieBase> attacker;
    ZombieModel model = ZombieModel::None;
    float tempYRecord = 0.f;            // the tweened height
    float saveY = 0.f;
    float timeThrow = 0.f;              // flight time and its phases, seconds
    float time1 = 0.f, timeUp = 0.f, timeStill = 0.f, timeDown = 0.f;
    dg::Vector3 desP;                   // end of the fall (its height only)
    bool cankill = false;
    float speedTweener = 1.f;           // time scale of the flight: 1, or the thrower's slow motion
    bool reach = false;                 // arrived at the player

private:
    void ReachPlayer();
    void SetShootable(bool on);
    void KillTweens();
    void SetVisibleHeight(float y);
    void Fall();
    void Leave();

    dg::Tween tweener3, tweener1, tweener2, tweener4; // the fall, the travel, the rise and hold, the spin
    bool localPosKept_ = false;
    static inline std::vector<dg::Ref<OBThrowByZombie>> throwList;
    static inline std::int64_t existing_ = 0; // main thread only, as every object's making and destruction
};

} // namespace KelProject
