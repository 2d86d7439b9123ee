#pragma once
// The state manager stands between a zombie's behaviour and its animation graph runtime. Downwards it takes the
// zombie's requests, accepts or refuses each from its lock mask (and for some from the pending request), and
// writes the graph variables the graph's transitions read; it never switches graph states itself. Upwards the
// runtime reports each switch by state name, which the manager turns back into the zombie-level state, releasing
// locks as actions play out. Refused requests are silent: a zombie asks every step and the graph decides.
// Without a runtime (before binding, after Deactive) requests still change the fields and locks; every graph
// write is skipped.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombie_body/animation_graph/AnimAppearType.h"
#include "zombie_body/animation_graph/AnimConst.h"
#include "zombie_body/animation_graph/AnimationManager.h"
#include "zombies/state_managers/ZombieStates.h"

namespace KelProject {

class ZombieBase;

class ZombieStateManager {
public:
    virtual ~ZombieStateManager();

    // This kind's manager id; its graph is the id minus 1.
    virtual StateManagerID Kind() const = 0;
    AnimGlobalState GraphId() const { return static_cast<AnimGlobalState>(static_cast<int>(Kind()) - 1); }

    // ---- requests and the graph's notices (the kinds override these) ----
    virtual void InitCurrentLayer() = 0;            // the kind's initial graph variables
    template <class T> void ChangeStateManager();   // asks the owner to switch to kind T
    virtual void Appear(AnimAppearType apType);     // starts the graph in that appearance
    virtual void Throw(AnimAttackType) {}
    virtual void Buff(AnimAttackType) {}
    virtual void Howl() {}
    virtual void WaitingToAttack() {}
    virtual void HowlBack() {}
    virtual void Run() {}
    virtual void Increase() {}
    virtual void PowHit() {}
    virtual void MoveBack() {}
    virtual void ResetRoute() {}
    virtual void PowFail() {}
    virtual void UpdateState();                     // writes the pending request and clears it
    virtual void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) = 0;
    virtual void SetMoveSpeed(float moveSpeed) = 0;
    virtual void SetMoveType() {}
    virtual void Idle();
    virtual void Move();
    virtual void Jump() {}
    virtual void Attack(AnimAttackType atType);
    virtual void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) = 0;
    virtual void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) = 0;
    virtual void ClimbUp() {}
    virtual void ClimbDown() {}

    // ---- binding ----
    void SetHandler(ZombieBase& owner);   // binds a new manager: a new runtime on this kind's graph
    void ReuseHandler(ZombieBase& owner); // rebinds this manager for a new life on the same kind
    // Whether a rebinding for a new life resets the runtime to the graph's start (a kind may keep its state).
    virtual bool ResetsRuntimeOnReuse() const { return true; }
    void Deactive();                      // unbinds the zombie's runtime
    void SetAnimationSpeed(float animSp);
    // Keeps Attacking set for the zombie's attack interval after an attack has played out; started on the
    // zombie, it ends with the zombie's life (a later life, or another manager, is never unlocked by it).
    dg::Routine WaitForAttackDone();

    // ---- the lock mask ----
    void SetLock(AnimLock mLock) { curLock = (curLock | static_cast<int>(mLock)) & kAllLocks; }
    void LockAll() { curLock = kAllLocks; }
    void UnLock(AnimLock mLock) { curLock = curLock & ~static_cast<int>(mLock) & kAllLocks; }
    void UnLockAll() { curLock = 0; }
    bool IsLock(AnimLock mLock) const { return (curLock & static_cast<int>(mLock)) != 0; }
    bool IsLock() const { return curLock != 0; }
    // A body part other than the shield.
    static bool IsZombiePart(ZombiePart mPart) { return (static_cast<int>(mPart) & ~static_cast<int>(ZombiePart::Shield)) != 0; }
    // Exactly one leg part (the hit that turns a walker or a shield bearer into a crawler when it explodes).
    static bool IsSingleLeg(ZombiePart p) {
        return p == ZombiePart::LeftLegUpper || p == ZombiePart::LeftLegBelow || p == ZombiePart::RightLegUpper ||
               p == ZombiePart::RightLegBelow;
    }
    // The graph's number of a part: 1 plus the position of its highest bit, 0 for none.
    static int GetPartNum(ZombiePart inPart);
    // "<layer>.<ending>" for one of the first `endings` part and cause endings: the 14 of every kind's hit and
    // death layers ("Head" .. "RightLegBelow", "Fire", "Ice", "Lightning"), or 17 with the three burning ones.
    static bool IsLayerState(const std::string& name, std::string_view layer, int endings);

    dg::Ref<ZombieBase> zombie;
    AnimationManager* animManager = nullptr; // the zombie's runtime (the zombie owns it); null when unbound
    bool BeHitByFire = false;                // a burning hit reaction plays
    StateManagerID currentStateManager = StateManagerID::None;
    StateManagerID nextStateManager = StateManagerID::None;
    ZombieState prevState = ZombieState::None;
    ZombieState currentState = ZombieState::None;
    ZombieState nextState = ZombieState::None; // the pending request
    AnimAttackType attackType = AnimAttackType::None;
    AnimAppearType appearType = AnimAppearType::None;
    std::int32_t moveType = MoveNone;
    AnimDeadType deadType = AnimDeadType::None;
    AnimationInfo currentAnimationInfo;
    std::int32_t curLock = 0;
    ZombiePart actionPart = ZombiePart::None;
    AnimSkill actionSkill = AnimSkill::None;
    AnimStrength actionStrength = AnimStrength::Normal;

    static constexpr int kAllLocks = 127;
    // Lock masks the requests test.
    static constexpr int kHitBlocked = 59;      // BeHitting, BeingDead, ChangingState, Disappear, Appear
    static constexpr int kDeathBlocked = 50;    // BeingDead, Disappear, Appear
    static constexpr int kWalkDeathBlocked = 58; // the walker's: also ChangingState
    static constexpr int kSpecialDeath = 56;    // ChangingState, Disappear, Appear

protected:
    // prevState takes currentState, which becomes s.
    void Enter(ZombieState s);
    void SetInt(const char* name, int value);
    void SetFloat(const char* name, float value);
    // The common writes of InitCurrentLayer, after the kind's own settings.
    void WriteInitialLayer();
    // An attack, throw or buff: refused on any lock; the mask becomes exactly Attacking.
    void AttackRequest(ZombieState s, AnimAttackType atType);
    // A change of kind (to the walker, the crawler): the graph plays the change and the new manager binds at its
    // end; an attack under way is dropped.
    void RequestManagerChange(StateManagerID to);
    // The common request forms most kinds share.
    void CommonBeHit(ZombiePart beHitPart, AnimSkill beHitSkill);
    // The ordinary death when the mask allows (`blocked`), else the special-state death; true when accepted.
    bool CommonDead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength, int blocked);
    // The common step on entering a hit-reaction or death state.
    void EnterHitReaction();
    void EnterDeath();
    // Removes a worn hat, then a carried shield (a dying zombie drops them).
    void DropEquipment();
    bool HasZombie() const { return static_cast<bool>(zombie); }

private:
    void ResetFields();
    int subscription_ = 0; // the runtime's handler id bound to OnStateChanged
};

} // namespace KelProject
