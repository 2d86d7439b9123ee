#pragma once
// The clip player: named clip states that play, cross-fade, queue, blend and stop, advanced in the frame's
// animation phase (after routines, before LateUpdate) by the scaled frame time, sampled onto the transforms
// under the object (bones are ordinary child transforms found by the tracks' paths) and onto named float
// properties, with the clips' events delivered as messages to the object's components.
//
// Scene fields: "clip" (the default clip's resource path), "clips" (further clip paths), "playAutomatically"
// (plays the default clip whenever the player is enabled), "wrapMode", "cullingType" (read, ignored: players
// always animate).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace dg {

enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers, BasedOnClipBounds, BasedOnUserBounds };

class Animation final : public Component {
public:
    static void Describe(Fields& f);
    Animation();
    ~Animation() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The default clip (played by Play() and by playAutomatically).
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<AnimationClip> c) { clip_ = std::move(c); }
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool on) { playAutomatically_ = on; }
    // The player's wrap mode; setting it sets every state's wrap mode too (Default hands each back to its clip).
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode m);
    AnimationCullingType cullingType() const { return cullingType_; }
    void set_cullingType(AnimationCullingType t) { cullingType_ = t; }

    // Adds a state for the clip under `name` (the clip's name when empty). A state of that name (and its
    // queued clones) is replaced: the new state starts stopped at time 0 with weight 0 and speed 1.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);                           // the state and its clones
    void RemoveClip(const std::shared_ptr<AnimationClip>& clip);       // every state playing that clip
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const; // states made by AddClip (clones not counted)

    // Plays the state at full weight at once and stops the others of its layer (or all). A state already
    // playing goes on from where it is. False when there is no such state (a warning line).
    bool Play(PlayMode mode = PlayMode::StopSameLayer); // the default clip
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // The same for a state kept from GetState (or a queued play), without finding it by name: Play(name) on the
    // state of that name does exactly this. False, with the warning line, for a state removed or of another player.
    bool Play(AnimationState& state, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state in to weight 1 over fadeLength seconds while the others of its layer (or all) fade out
    // and stop when they reach 0. A state already playing keeps its time.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // A clone of the state that starts at time 0 once the others of its layer (or all) complete (CompleteOthers:
    // looping ones never complete; others complete fadeLength before their end), or at once (PlayNow), and
    // cross-fades in. The clone is removed when it stops. Null when there is no such state.
    Ref<AnimationState> CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                        QueueMode queue = QueueMode::CompleteOthers,
                                        PlayMode mode = PlayMode::StopSameLayer);
    // The same with Play in place of the cross-fade.
    Ref<AnimationState> PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                                   PlayMode mode = PlayMode::StopSameLayer);
    // Fades only this state's weight towards targetWeight (starting it when stopped); the others go on.
    void Blend(std::string_view name, float targetWeight = 1.f, float fadeLength = 0.3f);
    // Stops and rewinds every state (waiting clones are dropped).
    void Stop();
    // Stops and rewinds the state and its clones.
    void Stop(std::string_view name);
    // Rewinds without stopping; a playing state fires its start events again.
    void Rewind();
    void Rewind(std::string_view name);
    // Applies the pose of the enabled states at their current times now (no time passes, no events).
    void Sample();
    // Forgets the bones and properties found for each clip; they are looked up again at the next sample.
    void Rebind();

    // The state or one of its clones is playing.
    bool IsPlaying(std::string_view name) const;
    // Any state is playing.
    bool isPlaying() const;
    // The state of that name (not a clone), or null.
    Ref<AnimationState> GetState(std::string_view name) const;
    Ref<AnimationState> operator[](std::string_view name) const { return GetState(name); }
    // Every state, clones included, in the order they were made.
    std::vector<Ref<AnimationState>> states() const;

    // The animation phase: advances every enabled player by deltaTime (the engine calls this each frame).
    static void AdvanceAll(float deltaTime);
    // Advances this player alone (tests and tools).
    void Advance(float deltaTime);

    struct Sampler; // bindings and blend buffers (AnimationSampling.cpp)

private:
    AnimationState* Find(std::string_view name) const;
    AnimationState* FindOrAddDefault(std::string_view name);
    AnimationState* MakeClone(AnimationState* base);
    WrapMode EffectiveWrap(const AnimationState& s) const;
    double LocalTime(const AnimationState& s) const;
    void PlayState(AnimationState* s, PlayMode mode);
    void CrossFadeState(AnimationState* s, float fade, PlayMode mode);
    void FadeTo(AnimationState* s, float target, float fade, bool stopWhenFaded);
    void StopState(AnimationState* s);
    void StartState(AnimationState* s);
    bool InScope(const AnimationState* other, const AnimationState* s, PlayMode mode) const;
    bool Completes(const AnimationState& s, float within) const;
    void ProcessQueue();
    void AdvanceState(AnimationState& s, float dt);
    void CollectEvents(const AnimationState& s, double from, double to, bool includeFrom);
    void DispatchEvents();
    void SampleStates();
    void Compact();
    // The states that are enabled or waiting, in the order of states_, made again after a start, a queueing or a
    // removal. The frame's passes walk it instead of every state: a zombie's graph holds some eighty states of
    // which one or two play, and a crowd's states do not stay in the cache from one frame to the next.
    const std::vector<AnimationState*>& Live();
    void Register();
    void Unregister();
    friend class AnimationState;

    std::shared_ptr<AnimationClip> clip_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;
    AnimationCullingType cullingType_ = AnimationCullingType::AlwaysAnimate;

    std::vector<std::unique_ptr<AnimationState>> states_;
    bool hasDead_ = false;
    std::vector<AnimationState*> live_; // may hold states stopped or killed since: every pass checks its own flags
    bool liveStale_ = true;
    struct PendingEvent {
        std::string function;
        MessageArg arg;
    };
    std::vector<PendingEvent> pending_;
    std::unique_ptr<Sampler> sampler_;
    int registryIndex_ = -1;
};

} // namespace dg

DG_ENUM_NAMES(dg::AnimationCullingType, {"AlwaysAnimate", dg::AnimationCullingType::AlwaysAnimate},
              {"BasedOnRenderers", dg::AnimationCullingType::BasedOnRenderers},
              {"BasedOnClipBounds", dg::AnimationCullingType::BasedOnClipBounds},
              {"BasedOnUserBounds", dg::AnimationCullingType::BasedOnUserBounds});
