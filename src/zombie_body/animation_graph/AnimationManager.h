#pragma once
// One zombie's run through its animation graph. It keeps the zombie's own variables and state clock, evaluates
// the candidate transitions only when something may have changed (a variable write, or the clock within the
// window W of the clip's end), starts the destination clip on the zombie's clip player in the row's play mode,
// and tells its subscribers which state was left and which entered. The graph's rows and clips are the store's,
// shared by every zombie of the graph; the first runtime of a loaded graph adds the clip events to its clips.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/KelEnums.h"
#include "zombie_body/animation_graph/AnimAppearType.h"
#include "zombie_body/animation_graph/AnimationGraphData.h"
#include "zombie_body/animation_graph/AnimationVars.h"

namespace KelProject {

class AnimationLoader;
class AnimationConditions;
struct AnimationConditionDataExitTime;
class AnimationTransitionsLoader;

// The state-change notice of one state.
struct AnimationInfo {
    std::string stateName;
    float speed = 1.f;
    bool IsName(const std::string& name) const { return stateName == name; }
    // The attack a state's name stands for: the hand and its height, the head, or else a throw.
    eAttackAnimation GetAttackAnimation() const;
};
using StateChangeHandler = std::function<void(const AnimationInfo& previous, const AnimationInfo& current)>;

class AnimationManager {
public:
    AnimationManager(AnimGlobalState gState, dg::GameObject* owner);
    // A pooled zombie used again with a graph: the variables of its previous life stay.
    void Reset(AnimGlobalState gState, dg::GameObject* owner);
    // Stops the player and takes the graph's clips off it; the runtime is not used again.
    void Deactive();
    // The per-frame step.
    void Update();
    void InitAppearState(AnimAppearType apType);
    void SetAnimationSpeed(float animSp);

    // Writes flag an evaluation at the next step, also when the value does not change.
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetBool(const std::string& name, bool value);
    int GetInteger(const std::string& name) const { return animVars.GetInteger(name); }
    float GetFloat(const std::string& name) const { return animVars.GetFloat(name); }
    bool GetBool(const std::string& name) const { return animVars.GetBool(name); }

    // Subscribers are told of every switch the step takes, in subscription order; the id unsubscribes.
    int SubscribeStateChanged(StateChangeHandler h);
    void UnsubscribeStateChanged(int id);

    float curDeltaTime() const { return animVars.curDeltaTime; }
    void set_curDeltaTime(float t) { animVars.curDeltaTime = t; }
    int curStateID() const { return active_ ? animVars.curStateID : -1; }
    // Enters a state without a notice and without playing anything.
    void set_curStateID(int id) { EnterState(id); }
    int prevStateID() const { return active_ ? animVars.prevStateID : -1; }
    float curStateTime() const { return animVars.curStateTime; }
    int curAnimID() const { return AnimOf(animVars.curStateID); }
    int prevAnimID() const { return AnimOf(animVars.prevStateID); }
    const std::vector<AnimationMapData>* animData() const;
    const std::vector<AnimationStateData>* stateData() const;
    const std::vector<AnimationTransitionData>* transData() const;
    const std::vector<int>& curListTransID();
    float GetStateTime(int stateID) const;
    float GetClipTime(int animID) const;
    // Enters a state and raises the notice.
    void SwitchState(int nextStateID);
    // The lowest id of a state of that kind; -1 for None, Dead, ChangeState or when the graph has none.
    int GetStateType(AnimationStateType kind) const;
    // The transition the current state can take now, -1 for none (any-state rows first, then its own in row order).
    int TransEligibleOfCurState(int stateID);
    // Thin forwards to the clip player, for code outside the graph (the graph's own steps play its rows).
    // Blend goes to full weight over the player's usual time: the fade length is not used.
    void Blend(const std::string& animName, float fadeLength);
    void CrossFade(const std::string& animName, float fadeLength);
    void CrossFadeQueued(const std::string& animName, float fadeLength); // a queued copy that starts now
    void Play(const std::string& animName, float fadeLength);            // stops every other clip
    void PlayQueued(const std::string& animName, float fadeLength);      // queued to play now

    // The window W of the state clock in which evaluation runs by time (0 for the Toad graph).
    float CurFadeLength() const { return curTransFadeLength_; }

    AnimationVars animVars;
    AnimGlobalState globalSate = AnimGlobalState::Walk;
    dg::Ref<dg::GameObject> owner;
    bool isNeedUpdateAnimation = false;
    bool isSetDefaultState = false;
    float curMoveSpeed = 1.f;
    float curAnimSpeed = 1.f;
    dg::Ref<dg::Animation> _animation;

private:
    AnimationLoader* Store() const;
    int AnimOf(int stateID) const;
    void Bind(AnimGlobalState gState, dg::GameObject* owner);
    // Enters state 0, takes "Speed", adds the clip events and sets up the player playing "Idle".
    void StartInDefaultState(bool clipTimeKnown);
    void EnterState(int id);
    void UpdateCurTransition(int stateID);
    void AddClipEvents();
    void SetUpPlayer();
    void ApplyMoveSpeeds();
    void PlayCurrentAt(float time, bool crossFade);
    const AnimationMapData* ClipOf(int stateID) const;

    bool active_ = false;
    int localCurStateID_ = -1;
    std::vector<int> curListTransID_;
    std::uint64_t curListRound_ = 0; // raised whenever curListTransID_ is rebuilt
    // The conditions of curListTransID_, found once in the graph's table rather than at every evaluation; kept
    // while the list, the table (conditionsOf_) and its conditions round stand. Null where an id has none.
    std::vector<std::pair<int, const AnimationConditions*>> curConditions_;
    const AnimationTransitionsLoader* conditionsOf_ = nullptr;
    std::uint64_t conditionsRound_ = 0, conditionsListRound_ = 0;
    // What the conditions of curConditions_ read, found with them: the variable slots of each type (bool, int,
    // float) and the exit-time clauses (each distinct one once).
    std::vector<int> readSlots_[3];
    std::vector<const AnimationConditionDataExitTime*> exitClauses_;
    // The last evaluation of the list found no transition; it saw the variables' change counts and the exit
    // clauses' outcomes kept here. While no variable the list reads has changed since and every exit clause
    // comes out as it did, an evaluation would find none again, and is not made.
    bool noneFound_ = false;
    std::uint64_t noneChanges_[3] = {};
    std::vector<char> noneExits_;
    void FindReads();
    bool NoneStands() const;
    void RememberNone();
    float curTransFadeLength_ = 0.5f;
    std::vector<std::pair<int, StateChangeHandler>> subscribers_;
    int nextSubscriber_ = 1;
};

} // namespace KelProject
