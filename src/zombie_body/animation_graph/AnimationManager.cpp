/*
 * Runs a zombie's animation graph: it keeps the current state and a clock for it, tests the
 * transitions that may leave it and starts the clip of the state they lead to. Binding attaches an
 * owner to one graph, entering state 0 puts its events on the clips, and the clips are then
 * registered with the owner's player. From then on Update does the work, but tests transitions
 * only while isNeedUpdateAnimation is raised, by a variable setter or by the clock nearing the
 * clip's end. Tables and clips belong to the store and are shared by the runtimes of a graph;
 * variables, clock and transition list are held per runtime.
 */
#include "zombie_body/animation_graph/AnimationManager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/animation_graph/AnimationConditions.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {
constexpr float kChangeStateLead = 0.2f; // "ChangeStateDone" comes this long before the clip ends
constexpr float kBeHitUnlock = 0.2f;     // "UnlockBeHit" at this fraction of the clip
// Fade length PlayCurrentAt uses when asked to cross-fade, which InitAppearState does for graphs
// other than Butcher and Walk.
constexpr float kAppearFade = 0.1f;
} // namespace

// The store's variables must be taken over before StartInDefaultState, which reads "Speed" from
// them. Without a store the runtime starts with empty tables and state -1.
AnimationManager::AnimationManager(AnimGlobalState gState, dg::GameObject* o) {
    curMoveSpeed = 1.f;
    curAnimSpeed = 1.f;
    Bind(gState, o);
    if (AnimationLoader* store = Store()) {
        if (AnimationVarsLoader* v = store->Vars()) {
            animVars.boolVar = v->boolVar;
            animVars.intVar = v->intVar;
            animVars.floatVar = v->floatVar;
        }
    }
    // Until the first switch the default state's clip length is not known to the clock: 0, as the graph always had.
    StartInDefaultState(false);
}

// Lets the same object serve another graph or owner. The variables are reset before the default
// state is entered, because entering writes the state fields in animVars and "Speed" is read right
// after. Subscribers are kept.
void AnimationManager::Reset(AnimGlobalState gState, dg::GameObject* o) {
    Bind(gState, o);
    animVars.Reset();
    StartInDefaultState(true);
}

// State 0 is the start; a graph without states gets -1, for which the clip lookups give null or 0.
// Events are added before SetUpPlayer hands the clips to the player.
void AnimationManager::StartInDefaultState(bool clipTimeKnown) {
    EnterState(stateData() && !stateData()->empty() ? 0 : -1);
    // With a length of 0 and a fade window of 0.5, t + 0.5 >= 0 holds at once, so the clock asks
    // for transition tests from its first step instead of waiting for the clip's end.
    if (!clipTimeKnown) animVars.curStateTime = 0.f;
    curMoveSpeed = animVars.GetFloat("Speed");
    curAnimSpeed = 1.f;
    AddClipEvents();
    SetUpPlayer();
}

void AnimationManager::Bind(AnimGlobalState gState, dg::GameObject* o) {
    globalSate = gState;
    owner = dg::Ref<dg::GameObject>(o);
    animVars.owner = this;
    // The table accessors return null while this is false, so it has to be raised before anything
    // reads the graph.
    active_ = true;
    // Forces the next UpdateCurTransition to rebuild its list; otherwise state 0 of a new graph
    // could be taken for state 0 of the old one.
    localCurStateID_ = -1;
    // Building the first runtime of an unloaded graph loads it whole: states, then transitions and their clips.
    if (AnimationLoader* store = Store()) {
        store->StatesOf(static_cast<int>(gState));
        store->TransitionsOf(static_cast<int>(gState));
        store->MapOf(static_cast<int>(gState));
    }
    KelSystem* system = KelSystem::instance.get();
    // Width of the window on each side of the clip's end in which Update keeps testing
    // transitions. Toad has none, so its clock raises the flag only on reaching the end; 0.5
    // stands in when there is no KelSystem.
    curTransFadeLength_ = gState == AnimGlobalState::Toad ? 0.f : (system ? system->crossFadeDuration : 0.5f);
}

AnimationLoader* AnimationManager::Store() const { return AnimationLoader::Current(); }

// Only looks at the slot and loads nothing. The vector belongs to the shared loader and goes away
// with its UnLoad, so fetch it for each use instead of keeping the pointer.
const std::vector<AnimationMapData>* AnimationManager::animData() const {
    AnimationLoader* s = active_ ? Store() : nullptr;
    const auto* m = s ? s->animMap[static_cast<std::size_t>(globalSate)].get() : nullptr;
    return m ? m->animData.get() : nullptr;
}

// Non-null does not mean there are rows: a loader whose states were cleared still gives its empty
// vector, hence the separate empty() test in StartInDefaultState.
const std::vector<AnimationStateData>* AnimationManager::stateData() const {
    AnimationLoader* s = active_ ? Store() : nullptr;
    const auto* st = s ? s->animStates[static_cast<std::size_t>(globalSate)].get() : nullptr;
    return st ? &st->stateData : nullptr;
}

const std::vector<AnimationTransitionData>* AnimationManager::transData() const {
    AnimationLoader* s = active_ ? Store() : nullptr;
    const auto* t = s ? s->animTrans[static_cast<std::size_t>(globalSate)].get() : nullptr;
    return t ? &t->transData : nullptr;
}

// State ids are row indexes. Any id outside the table, -1 included, gives -1, which the clip
// lookups accept and turn into null or 0.
int AnimationManager::AnimOf(int stateID) const {
    const auto* states = stateData();
    if (!states || stateID < 0 || stateID >= static_cast<int>(states->size())) return -1;
    return (*states)[static_cast<std::size_t>(stateID)].animID;
}

// Goes from state to animID to clip row: a state with animID 5 gives row 5, or null if the table
// has only five rows. Only the range is checked, so the row's clip pointer may still be null.
const AnimationMapData* AnimationManager::ClipOf(int stateID) const {
    const int anim = AnimOf(stateID);
    const auto* clips = animData();
    if (!clips || anim < 0 || anim >= static_cast<int>(clips->size())) return nullptr;
    return &(*clips)[static_cast<std::size_t>(anim)];
}

float AnimationManager::GetClipTime(int animID) const {
    const auto* clips = animData();
    if (!clips || animID < 0 || animID >= static_cast<int>(clips->size())) return 0.f;
    const auto& c = (*clips)[static_cast<std::size_t>(animID)].clip;
    return c ? c->length() : 0.f;
}

float AnimationManager::GetStateTime(int stateID) const { return GetClipTime(AnimOf(stateID)); }

// Changes the bookkeeping only: nothing is played and no subscriber is told, which is left to the
// callers. The old id must be saved in prevStateID before curStateID is overwritten.
void AnimationManager::EnterState(int id) {
    animVars.curDeltaTime = 0.f;
    animVars.prevStateID = animVars.curStateID;
    animVars.curStateID = id;
    animVars.curStateTime = GetStateTime(id);
    UpdateCurTransition(id);
}

// Rebuilds the candidate list only when the state differs from the one it was built for, so it is
// cheap to call every frame.
void AnimationManager::UpdateCurTransition(int stateID) {
    if (stateID < 0 || stateID == localCurStateID_) return;
    localCurStateID_ = stateID;
    curListTransID_.clear();
    // Tells TransEligibleOfCurState that the condition pointers it gathered belong to an older
    // list.
    ++curListRound_;
    AnimationLoader* s = Store();
    const auto* t = s ? s->animTrans[static_cast<std::size_t>(globalSate)].get() : nullptr;
    if (!t) return;
    // Any-state transitions go first and so win over the state's own, as the first eligible one is
    // taken. With any-state ids 4 and 9 and own rows 2 and 7 the list is 4, 9, 2, 7.
    curListTransID_ = t->listAnyStateTransID;
    for (const AnimationTransitionData& row : t->transData)
        if (row.sourceStateID == stateID) curListTransID_.push_back(row.id);
}

// The reference shows the list in place; the next change of state rewrites it.
const std::vector<int>& AnimationManager::curListTransID() {
    UpdateCurTransition(animVars.curStateID);
    return curListTransID_;
}

// Returns the id of a transition, not of a state, or -1 when none is eligible. A failed search is
// remembered, so that repeated calls inside the clock's window need not evaluate every condition
// again.
int AnimationManager::TransEligibleOfCurState(int stateID) {
    UpdateCurTransition(stateID);
    AnimationLoader* s = Store();
    const auto* t = s ? s->animTrans[static_cast<std::size_t>(globalSate)].get() : nullptr;
    if (!t) return -1;
    // The gathered pointers lead into transCon, so they hold only for the same loader, the same
    // conditions round and the same candidate list. If any of the three differs they must be taken
    // anew before use.
    if (t != conditionsOf_ || t->conditionsRound() != conditionsRound_ || curListRound_ != conditionsListRound_) {
        curConditions_.clear();
        for (int id : curListTransID_) {
            auto it = t->transCon.find(id);
            curConditions_.emplace_back(id, it != t->transCon.end() ? &it->second : nullptr);
        }
        conditionsOf_ = t;
        conditionsRound_ = t->conditionsRound();
        conditionsListRound_ = curListRound_;
        FindReads();
    }
    if (NoneStands()) return -1;
    // List order is priority: the first eligible condition ends the search. An id without
    // conditions has a null entry and is passed over.
    for (const auto& [id, condition] : curConditions_) {
        if (condition && condition->isEligible(&animVars)) {
            noneFound_ = false;
            return id;
        }
    }
    RememberNone();
    return -1;
}

// Collects, without repeats, what the gathered conditions depend on: slots by variable type (0
// bool, 1 int, 2 float) and exit-time clauses. Conditions on float slot 2, bool slot 0 and float
// slot 2 again leave {0} in readSlots_[0] and {2} in readSlots_[2].
void AnimationManager::FindReads() {
    // A remembered failure spoke of the previous conditions. Clearing it also keeps NoneStands
    // from reading noneExits_ before RememberNone has sized it to the new clauses.
    noneFound_ = false;
    for (std::vector<int>& slots : readSlots_) slots.clear();
    exitClauses_.clear();
    auto add = [](std::vector<int>& slots, int slot) {
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
    };
    for (const auto& [id, condition] : curConditions_) {
        if (!condition) continue;
        for (const AnimationConditionData& c : condition->animConditions) {
            if (const auto* b = std::get_if<0>(&c)) add(readSlots_[0], b->slot);
            else if (const auto* i = std::get_if<1>(&c)) add(readSlots_[1], i->slot);
            else if (const auto* f = std::get_if<2>(&c)) add(readSlots_[2], f->slot);
            else {
                const auto* e = std::get_if<AnimationConditionDataExitTime>(&c);
                const bool seen = std::any_of(exitClauses_.begin(), exitClauses_.end(), [e](const auto* o) {
                    // exitTime is compared byte for byte, so two clauses share an entry only when
                    // their values are identical; a merely close value keeps its own.
                    return o->stateID == e->stateID &&
                           std::memcmp(&o->exitTime, &e->exitTime, sizeof e->exitTime) == 0;
                });
                // These point into the conditions themselves and live no longer than the pointers
                // in curConditions_, with which they are rebuilt.
                if (!seen) exitClauses_.push_back(e);
            }
        }
    }
}

// Tells whether the last failed search would fail again. A slot last changed at 5 against a
// remembered count of 7 keeps the answer; one changed at 8 voids it. Variables that no condition
// reads are not looked at.
bool AnimationManager::NoneStands() const {
    if (!noneFound_) return false;
    auto unchanged = [this](const auto& table, int type) {
        for (int slot : readSlots_[type])
            if (table.ChangedAt(slot) > noneChanges_[type]) return false;
        return true;
    };
    if (!unchanged(animVars.boolVar, 0) || !unchanged(animVars.intVar, 1) || !unchanged(animVars.floatVar, 2))
        return false;
    // An exit clause has no slot whose change could be watched, so its truth is worked out again
    // and compared with the remembered one. noneExits_ runs parallel to exitClauses_.
    for (std::size_t i = 0; i < exitClauses_.size(); ++i)
        if (ExitTimePassed(*exitClauses_[i], animVars) != static_cast<bool>(noneExits_[i])) return false;
    return true;
}

// Must run right after a search in which every condition failed, with no variable changed in
// between, or the counts would cover a change that was never tested.
void AnimationManager::RememberNone() {
    noneFound_ = true;
    noneChanges_[0] = animVars.boolVar.changes();
    noneChanges_[1] = animVars.intVar.changes();
    noneChanges_[2] = animVars.floatVar.changes();
    noneExits_.resize(exitClauses_.size());
    for (std::size_t i = 0; i < exitClauses_.size(); ++i) noneExits_[i] = ExitTimePassed(*exitClauses_[i], animVars);
}

// Gives the id of the first state of the kind in row order. The three kinds refused at the top, a
// missing table and a kind without states all give -1.
int AnimationManager::GetStateType(AnimationStateType kind) const {
    if (kind == AnimationStateType::None || kind == AnimationStateType::Dead || kind == AnimationStateType::ChangeState)
        return -1;
    const auto* states = stateData();
    if (!states) return -1;
    for (const AnimationStateData& st : *states)
        if (st.type == kind) return st.id;
    return -1;
}

// The clips are shared by the runtimes of the graph, while this runs for each one that starts.
// eventCount in the clip's row is what keeps a second zombie from adding the same events again.
void AnimationManager::AddClipEvents() {
    const auto* states = stateData();
    AnimationLoader* s = Store();
    auto* map = s ? s->animMap[static_cast<std::size_t>(globalSate)].get() : nullptr;
    if (!states || !map || !map->animData) return;
    auto clipOf = [&](const AnimationStateData& st) -> AnimationMapData* {
        if (st.animID < 0 || st.animID >= map->count()) return nullptr;
        AnimationMapData& d = (*map->animData)[static_cast<std::size_t>(st.animID)];
        return d.clip ? &d : nullptr;
    };
    auto fractions = [&](AnimationStateType kind, const char* event) {
        for (const AnimationStateData& st : *states) {
            if (st.type != kind || !st.attackDonePercent) continue;
            AnimationMapData* d = clipOf(st);
            if (!d || d->eventCount >= static_cast<int>(st.attackDonePercent->size())) continue;
            // Each fraction becomes one event: for a 2 second clip, 0.25 and 0.5 fire at 0.5 s and
            // 1 s. eventCount is then 2, and the size test above skips the clip next time.
            for (float f : *st.attackDonePercent) {
                d->clip->AddEvent(dg::AnimationEvent(d->clip->length() * f, event));
                ++d->eventCount;
            }
        }
    };
    // Adds a single event at a time worked out from the clip's length. For a 1.5 second clip that
    // is 0.3 s for BeHit, 0 for Dead and 1.3 s for ChangeState.
    auto once = [&](AnimationStateType kind, const char* event, auto time, bool withLength) {
        for (const AnimationStateData& st : *states) {
            if (st.type != kind) continue;
            AnimationMapData* d = clipOf(st);
            // Any event already counted blocks this one, so a clip that also serves an attack
            // state with fractions keeps just the events added by the earlier calls.
            if (!d || d->eventCount > 0) continue;
            const float L = d->clip->length();
            dg::AnimationEvent e(time(L), event);
            // Hands the clip's length to whoever receives the event.
            if (withLength) e.floatParameter = L;
            d->clip->AddEvent(std::move(e));
            ++d->eventCount;
        }
    };
    fractions(AnimationStateType::Attack, "AttackDone");
    fractions(AnimationStateType::Throw, "ThrowDone");
    fractions(AnimationStateType::PowHit, "PowHitDone");
    once(AnimationStateType::BeHit, "UnlockBeHit", [](float L) { return kBeHitUnlock * L; }, false);
    once(AnimationStateType::Dead, "DeadDone", [](float) { return 0.f; }, true);
    // A clip shorter than the lead would put the event before the clip starts, where it never fires.
    once(AnimationStateType::ChangeState, "ChangeStateDone", [](float L) { return std::max(0.f, L - kChangeStateLead); }, true);
}

void AnimationManager::SetUpPlayer() {
    dg::GameObject* o = owner.get();
    if (!o) return;
    dg::Animation* a = o->GetComponent<dg::Animation>();
    if (!a) a = o->AddComponent<dg::Animation>();
    _animation = dg::Ref<dg::Animation>(a);
    a->set_cullingType(dg::AnimationCullingType::AlwaysAnimate);
    a->set_playAutomatically(false);
    a->set_wrapMode(dg::WrapMode::Default);
    if (const auto* clips = animData()) {
        for (const AnimationMapData& d : *clips) {
            if (!d.clip) continue;
            a->AddClip(d.clip, d.name);
            // The row's name is the key under which the clip was added, and the one ClipOf's
            // callers later use to play it.
            if (auto st = a->GetState(d.name)) {
                st->set_layer(d.layer);
                // Any mode but Loop becomes ClampForever, which holds the last pose; the state
                // clock can run past the clip's end before a transition is found.
                st->set_wrapMode(d.wrapMode == dg::WrapMode::Loop ? dg::WrapMode::Loop : dg::WrapMode::ClampForever);
            }
        }
    }
    a->Sample();
    a->Play("Idle", dg::PlayMode::StopAll);
    // Makes the first transition test happen without waiting for a setter or the clock.
    isNeedUpdateAnimation = true;
}

void AnimationManager::Deactive() {
    if (dg::Animation* a = _animation.get()) {
        a->Stop();
        if (const auto* clips = animData())
            for (const AnimationMapData& d : *clips) a->RemoveClip(d.name);
    }
    // Lowered only after the clips are removed, since animData() returns null for an inactive
    // runtime and the loop above would find nothing.
    active_ = false;
    curListTransID_.clear();
    ++curListRound_;
}

// Like the two setters below, raises the flag so that the next Update tests transitions, even if
// the value is the same. A write straight to animVars does not, and waits for another setter or
// the clock.
void AnimationManager::SetInteger(const std::string& name, int value) {
    animVars.SetInteger(name, value);
    isNeedUpdateAnimation = true;
}
void AnimationManager::SetFloat(const std::string& name, float value) {
    animVars.SetFloat(name, value);
    isNeedUpdateAnimation = true;
}
void AnimationManager::SetBool(const std::string& name, bool value) {
    animVars.SetBool(name, value);
    isNeedUpdateAnimation = true;
}

// The returned id is the key for unsubscribing. The counter only goes up, so a removed handler's
// id is not given out again.
int AnimationManager::SubscribeStateChanged(StateChangeHandler h) {
    subscribers_.emplace_back(nextSubscriber_, std::move(h));
    return nextSubscriber_++;
}

void AnimationManager::UnsubscribeStateChanged(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

// Scales the playback of Move clips to the current speed, st.speed being the speed at which a clip
// plays at its normal rate. With curAnimSpeed 1, curMoveSpeed 3 and st.speed 1.5 the clip plays at
// 2.
void AnimationManager::ApplyMoveSpeeds() {
    dg::Animation* a = _animation.get();
    const auto* states = stateData();
    const auto* clips = animData();
    if (!a || !states || !clips) return;
    for (const AnimationStateData& st : *states) {
        if (st.type != AnimationStateType::Move || st.animID < 0 || st.animID >= static_cast<int>(clips->size())) continue;
        if (auto s = a->GetState((*clips)[static_cast<std::size_t>(st.animID)].name))
            s->set_speed(curAnimSpeed * curMoveSpeed / st.speed);
    }
}

void AnimationManager::SwitchState(int nextStateID) {
    // Taken before EnterState overwrites it; the handlers need the state being left.
    const int left = animVars.curStateID;
    EnterState(nextStateID);
    if (subscribers_.empty()) return;
    auto info = [&](int id) {
        AnimationInfo i;
        const auto* states = stateData();
        if (states && id >= 0 && id < static_cast<int>(states->size())) i.stateName = (*states)[static_cast<std::size_t>(id)].name;
        const AnimationMapData* d = ClipOf(id);
        dg::Animation* a = _animation.get();
        auto st = d && a ? a->GetState(d->name) : dg::Ref<dg::AnimationState>();
        i.speed = st ? st->speed() : 1.f;
        return i;
    };
    const AnimationInfo previous = info(left), current = info(nextStateID);
    const auto subs = subscribers_; // a handler may unsubscribe
    // The loop runs over the copy, so a handler removed by an earlier one is still called this
    // time.
    for (const auto& [id, h] : subs) h(previous, current);
}

void AnimationManager::Update() {
    if (!active_) return;
    // Until an appearance has been set, the clock stands still and no transition is tested.
    if (!isSetDefaultState) {
        InitAppearState(AnimAppearType::None);
        return;
    }
    float& t = animVars.curDeltaTime;
    const float L = animVars.curStateTime, W = curTransFadeLength_;
    // With L = 1 and W = 0.5 the flag is raised each frame from t = 0.5 until t reaches 1.5, where
    // the clock stops. After that only a setter brings on a new test. The step is scaled by
    // curAnimSpeed to keep pace with a slowed or hastened clip.
    if (t < L + W) {
        t += dg::Time::deltaTime() * curAnimSpeed;
        if (t + W >= L) isNeedUpdateAnimation = true;
    }
    if (!isNeedUpdateAnimation) return;
    // The name is resolved to its slot once for all runtimes; the value is then read from this
    // runtime's own table.
    static const int kSpeed = AnimVarSlots<float>::Of("Speed");
    const float* speedVar = animVars.floatVar.At(kSpeed);
    const float speed = speedVar ? *speedVar : 0.f;
    if (speed != curMoveSpeed) {
        curMoveSpeed = speed;
        ApplyMoveSpeeds();
    }
    const int k = TransEligibleOfCurState(animVars.curStateID);
    if (k < 0) {
        // Nothing fits now, so the search rests until a setter or the clock raises the flag again.
        isNeedUpdateAnimation = false;
        return;
    }
    // The transition id doubles as the row index, so the table must keep each id equal to its
    // row's position.
    const AnimationTransitionData& row = (*transData())[static_cast<std::size_t>(k)];
    // Subscribers are called in here, before the new clip is started: they see the new curStateID
    // while the player still shows the old clip.
    SwitchState(row.destStateID);
    const AnimationMapData* clip = ClipOf(animVars.curStateID);
    if (!clip) return; // flag stays set
    dg::Animation* a = _animation.get();
    if (!a) return;
    const auto* states = stateData();
    if (prevAnimID() != -1 && (*states)[static_cast<std::size_t>(animVars.curStateID)].type == AnimationStateType::Dead)
        a->Stop();
    switch (row.playMode) {
    case AnimPlayMode::CrossFade:
        a->CrossFadeQueued(clip->name, row.fadeLength, dg::QueueMode::PlayNow, dg::PlayMode::StopAll);
        CDebug::Log("CrossFade ===== " + std::to_string(k) + " " + std::to_string(curAnimID()) + " " +
                    std::to_string(prevAnimID()));
        break;
    case AnimPlayMode::Blend: a->Blend(clip->name, 1.f, row.fadeLength); break;
    case AnimPlayMode::Play: a->Play(clip->name, dg::PlayMode::StopAll); break;
    }
    for (auto& st : a->states())
        if (st) st->set_speed(curAnimSpeed);
    isNeedUpdateAnimation = false;
}

// Does nothing when the current state has no clip row, as after entering state -1. The start time
// is set before the clip is played.
void AnimationManager::PlayCurrentAt(float time, bool crossFade) {
    dg::Animation* a = _animation.get();
    const AnimationMapData* clip = ClipOf(animVars.curStateID);
    if (!a || !clip) return;
    if (auto st = a->GetState(clip->name)) st->set_time(time);
    if (crossFade) a->CrossFade(clip->name, kAppearFade, dg::PlayMode::StopAll);
    else a->Play(clip->name, dg::PlayMode::StopAll);
}

// Butcher accepts only Angry and Jump, Walk maps each type to its own state, and the other graphs
// ignore the type. An unsupported type logs an error and returns before isSetDefaultState is
// raised.
void AnimationManager::InitAppearState(AnimAppearType apType) {
    using A = AnimAppearType;
    using K = AnimationStateType;
    auto unsupported = [] { dg::Debug::LogError("Appear type not supported!!!"); };
    // Stays empty when the current state is kept; those branches have already started its clip at
    // a random point. For a 2 second clip that is anywhere from 0 to 2, so zombies started
    // together do not move in step.
    std::optional<K> kind;
    if (globalSate == AnimGlobalState::Butcher) {
        if (apType == A::Angry) kind = K::Angry;
        else if (apType == A::Jump) kind = K::Jump;
        else return unsupported();
    } else if (globalSate == AnimGlobalState::Walk) {
        switch (apType) {
        case A::None: PlayCurrentAt(dg::Random::Range(0.f, GetStateTime(animVars.curStateID)), false); break;
        case A::ClimbUp: kind = K::AppearClimbUp; break;
        case A::CreepOut: kind = K::AppearCreepOut; break;
        case A::FallDown: kind = K::AppearFallDown; break;
        case A::JumpLeft: kind = K::AppearJumpLeft; break;
        case A::JumpRight: kind = K::AppearJumpRight; break;
        case A::Jump_Window1: kind = K::AppearJumpWindow1; break;
        case A::Jump_Window2: kind = K::AppearJumpWindow2; break;
        case A::Jump_Window3: kind = K::AppearJumpWindow3; break;
        case A::Jump_Window4: kind = K::AppearJumpWindow4; break;
        case A::Jump_Tube: kind = K::AppearJumpTube; break;
        case A::Jump_Container: kind = K::AppearJumpContainer; break;
        case A::Jump_Lancan: kind = K::AppearJumpLancan; break;
        default: return unsupported();
        }
    } else {
        PlayCurrentAt(dg::Random::Range(0.f, GetStateTime(animVars.curStateID)), true);
    }
    if (kind) {
        // Uses EnterState, not SwitchState, so subscribers hear nothing of the appear state. If
        // the graph has no state of that kind the id is -1 and nothing is played.
        EnterState(GetStateType(*kind));
        PlayCurrentAt(0.f, false);
    }
    isSetDefaultState = true;
}

void AnimationManager::SetAnimationSpeed(float animSp) {
    curAnimSpeed = animSp;
    dg::Animation* a = _animation.get();
    if (a)
        for (auto& st : a->states())
            if (st) st->set_speed(animSp);
    // Must follow the loop, which has just set Move clips to the plain speed as well. With animSp
    // 0.5, curMoveSpeed 3 and st.speed 1.5 a Move clip ends at 1 and the others at 0.5.
    ApplyMoveSpeeds();
    // A worn shield swings with its own player, which must slow down and speed up with the body.
    dg::GameObject* o = owner.get();
    ZombieEquipment* worn = o ? o->GetComponent<ZombieEquipment>() : nullptr;
    if (Equipment* shield = worn ? worn->ShieldEquip.get() : nullptr)
        if (dg::Animation* sa = shield->gameObject()->GetComponent<dg::Animation>())
            for (auto& st : sa->states())
                if (st) st->set_speed(animSp);
}

// Reads the attack from words in the state's name, case-sensitively and in this order: Left,
// Right, Head. "AttackLeftUp" gives LeftHandUp, "AttackRight" gives RightHandDown, and a name with
// none of the words, or an empty one, gives Throw.
eAttackAnimation AnimationInfo::GetAttackAnimation() const {
    const auto has = [this](const char* word) { return stateName.find(word) != std::string::npos; };
    if (has("Left")) return has("Up") ? eAttackAnimation::LeftHandUp : eAttackAnimation::LeftHandDown;
    if (has("Right")) return has("Up") ? eAttackAnimation::RightHandUp : eAttackAnimation::RightHandDown;
    if (has("Head")) return eAttackAnimation::Head;
    return eAttackAnimation::Throw;
}

// This and the wrappers below go straight to the player: the graph's state, clock and subscribers
// are untouched, and without a player nothing happens.
void AnimationManager::Blend(const std::string& animName, float) {
    if (dg::Animation* a = _animation.get()) a->Blend(animName);
}

void AnimationManager::CrossFade(const std::string& animName, float fadeLength) {
    if (dg::Animation* a = _animation.get()) a->CrossFade(animName, fadeLength);
}

void AnimationManager::CrossFadeQueued(const std::string& animName, float fadeLength) {
    if (dg::Animation* a = _animation.get()) a->CrossFadeQueued(animName, fadeLength, dg::QueueMode::PlayNow);
}

void AnimationManager::Play(const std::string& animName, float) {
    if (dg::Animation* a = _animation.get()) a->Play(animName, dg::PlayMode::StopAll);
}

void AnimationManager::PlayQueued(const std::string& animName, float) {
    if (dg::Animation* a = _animation.get()) a->PlayQueued(animName, dg::QueueMode::PlayNow);
}

} // namespace KelProject
