/*
 * Plays clips by name on one object, with fades, layers and queued starts. Each clip gets a state,
 * and play, fade and queue calls only change the state's flags, weight and fade fields; AdvanceAll
 * then moves the enabled players forward once per Animation phase. A queued start works on a
 * temporary clone of the clip's state, which dies when it stops. Removing a state only marks it
 * dead, and Compact erases it later, so loops over the states and raw pointers to them survive a
 * stop or removal made halfway through.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSampler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace dg {

void Animation::Describe(Fields& f) {
    f.Field("clip", &Animation::clip_);
    f.Field("clips", &Animation::clips_);
    f.Field("playAutomatically", &Animation::playAutomatically_);
    f.Field("wrapMode", &Animation::wrapMode_);
    f.Field("cullingType", &Animation::cullingType_);
}
DG_REGISTER_COMPONENT(Animation);

// ---- the registry of enabled players and the animation phase --------------------------------------------

namespace {

// Enabled players in the order they were enabled; a player leaves its slot empty when it is disabled, and the
// list is compacted at the start of the next animation phase.
struct Players {
    std::vector<Animation*> list;
    bool holes = false;
};
Players& ThePlayers() {
    static Players p;
    return p;
}

// The initialiser exists for its side effect: it hooks the animation and reset phases before any
// player is enabled.
const bool g_systems [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Animation, [] { Animation::AdvanceAll(Time::deltaTime()); });
    Engine::AddSystem(Phase::Reset, [] {
        ThePlayers().list.clear();
        ThePlayers().holes = false;
        AnimationClip::ClearCache();
    });
    return true;
}();

} // namespace

void Animation::Register() {
    if (registryIndex_ >= 0) return;
    Players& p = ThePlayers();
    registryIndex_ = static_cast<int>(p.list.size());
    p.list.push_back(this);
}

// Empties the slot instead of erasing it, because an erase would shift the other players' indexes
// and could break a running AdvanceAll. The slot must still hold this player: a reset clears the
// list without touching the players' indexes, so an old index may be past the end or belong to
// another. Repeated calls do nothing, which lets disable, destroy and the destructor all make
// them.
void Animation::Unregister() {
    if (registryIndex_ < 0) return;
    Players& p = ThePlayers();
    if (static_cast<std::size_t>(registryIndex_) < p.list.size() && p.list[static_cast<std::size_t>(registryIndex_)] == this) {
        p.list[static_cast<std::size_t>(registryIndex_)] = nullptr;
        p.holes = true;
    }
    registryIndex_ = -1;
}

void Animation::AdvanceAll(float deltaTime) {
    Players& p = ThePlayers();
    if (p.holes) {
        // Closing the gaps moves players down, so every index is written again; with slots A,
        // empty, C, player C goes from 2 to 1.
        std::erase(p.list, nullptr);
        for (std::size_t i = 0; i < p.list.size(); ++i) p.list[i]->registryIndex_ = static_cast<int>(i);
        p.holes = false;
    }
    // Players enabled by an event during this phase start with the next frame.
    const std::size_t n = p.list.size();
    // Goes by index, since a player enabled by an event may grow the list and move its storage;
    // one disabled meanwhile leaves a null that is skipped.
    for (std::size_t i = 0; i < n; ++i) {
        Animation* a = p.list[i];
        if (!a || !a->IsAlive() || !a->isActiveAndEnabled()) continue;
        GuardedCall(a, "Animation", [a, deltaTime] { a->Advance(deltaTime); });
    }
}

// ---- lifecycle -------------------------------------------------------------------------------------------

Animation::Animation() : sampler_(std::make_unique<Sampler>()) {}
Animation::~Animation() { Unregister(); }

void Animation::Awake() {
    for (const auto& c : clips_) if (c) AddClip(c);
    // The default clip is added only when no listed clip has its name, as AddClip would otherwise
    // replace the state just made.
    if (clip_ && !Find(clip_->name())) AddClip(clip_);
}

void Animation::OnEnable() {
    Register();
    if (playAutomatically_ && clip_) Play();
}

void Animation::OnDisable() { Unregister(); }
void Animation::OnDestroy() {
    Unregister();
    // Handles to the states read null from now on, like handles to the player itself.
    for (auto& s : states_) s->Kill();
    pending_.clear();
}

// ---- states ----------------------------------------------------------------------------------------------

AnimationState::AnimationState(Animation* owner, std::shared_ptr<AnimationClip> clip, std::string name)
    : owner_(owner), clip_(std::move(clip)) {
    set_name(std::move(name));
}

// Marks the state dead but leaves it in the owner's list, so callers may kill while looping. The
// flag on the owner tells Compact that there is something to erase.
void AnimationState::Kill() {
    if (dead_) return;
    dead_ = true;
    enabled_ = false;
    waiting_ = false;
    MarkDead();
    owner_->hasDead_ = true;
}

namespace {
// Guards the setters: a NaN or infinity is logged and the old value stays, so it can't spread into
// later times and weights.
bool Finite(float v, const char* what, const std::string& state) {
    if (std::isfinite(v)) return true;
    Debug::LogError("AnimationState \"" + state + "\": refused " + what + " " + std::to_string(v));
    return false;
}
} // namespace

void AnimationState::set_time(float seconds) {
    if (Finite(seconds, "time", name())) time_ = seconds;
}
// Not wrapped: at 3 s of a 2 s clip it gives 1.5. A clip of zero length gives 0 rather than a
// division by zero.
float AnimationState::normalizedTime() const {
    float l = length();
    return l > 0.f ? static_cast<float>(time_ / l) : 0.f;
}
void AnimationState::set_normalizedTime(float t) {
    if (Finite(t, "normalized time", name())) time_ = static_cast<double>(t) * length();
}
void AnimationState::set_speed(float s) {
    if (Finite(s, "speed", name())) speed_ = s;
}
// Clip lengths per second: speed 1 on a 2 s clip is 0.5.
float AnimationState::normalizedSpeed() const {
    float l = length();
    return l > 0.f ? speed_ / l : 0.f;
}
void AnimationState::set_normalizedSpeed(float s) {
    if (Finite(s, "normalized speed", name())) speed_ = s * length();
}
// A weight set by hand ends a running fade, which would otherwise go on changing it; negative
// weights become 0.
void AnimationState::set_weight(float w) {
    if (!Finite(w, "weight", name())) return;
    weight_ = std::max(w, 0.f);
    fading_ = false;
}
// Switching off keeps the time, unlike StopState, so switching on again goes on from the same
// place. Other states are not stopped either way.
void AnimationState::set_enabled(bool on) {
    if (dead_ || on == enabled_) return;
    if (on) {
        waiting_ = false; // a queued clone enabled by hand starts now
        owner_->StartState(this);
    } else {
        enabled_ = false;
    }
}

// Clones are passed over, so a name leads to the clip's lasting state and never to a queued copy.
AnimationState* Animation::Find(std::string_view name) const {
    for (auto& s : states_) if (!s->dead_ && !s->clone_ && s->name() == name) return s.get();
    return nullptr;
}

// Gives the default clip a state on first use, for a clip that has none under its own name, such
// as one removed earlier.
AnimationState* Animation::FindOrAddDefault(std::string_view name) {
    if (AnimationState* s = Find(name)) return s;
    if (clip_ && clip_->name() == name) {
        AddClip(clip_);
        return Find(name);
    }
    Debug::LogWarning(gameObject()->path() + " (Animation): no clip state \"" + std::string(name) + "\"");
    return nullptr;
}

// Overwrites the mode of every present state, clones included; a state added later takes its
// clip's mode instead.
void Animation::set_wrapMode(WrapMode m) {
    wrapMode_ = m;
    for (auto& s : states_) s->wrap_ = m;
}

// A state already under this name is killed together with its queued clones, so a name has one
// live original at most. Handles to the old state don't carry over to the new one.
void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        Debug::LogError(gameObject()->path() + " (Animation): AddClip without a clip");
        return;
    }
    if (name.empty()) name = clip->name();
    for (auto& s : states_) {
        if (!s->dead_ && (s->name() == name || (s->clone_ && s->cloneOf_ == name))) s->Kill();
    }
    auto* s = new AnimationState(this, clip, name);
    s->wrap_ = clip->wrapMode();
    states_.emplace_back(s);
    sampler_->Clear();
}

void Animation::RemoveClip(std::string_view name) {
    for (auto& s : states_) {
        if (!s->dead_ && (s->name() == name || (s->clone_ && s->cloneOf_ == name))) s->Kill();
    }
    sampler_->Clear();
}

// Matches by clip, not by name, so it removes every state that shares the clip, clones included.
void Animation::RemoveClip(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) return;
    for (auto& s : states_) if (!s->dead_ && s->clip_ == clip) s->Kill();
    sampler_->Clear();
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    AnimationState* s = Find(name);
    return s ? s->clip_ : nullptr;
}

int Animation::GetClipCount() const {
    int n = 0;
    for (auto& s : states_) if (!s->dead_ && !s->clone_) ++n;
    return n;
}

void Animation::Compact() {
    if (!hasDead_) return;
    std::erase_if(states_, [](const std::unique_ptr<AnimationState>& s) { return s->dead_; });
    hasDead_ = false;
    // The cached live list may still point to the erased states, so it must be rebuilt before its
    // next use.
    liveStale_ = true;
}

// Holds the enabled and the waiting states in list order, rebuilt only after a start, a queueing
// or a compaction. A state stopped or killed since then stays on it, so readers must check the
// flags again.
const std::vector<AnimationState*>& Animation::Live() {
    if (liveStale_) {
        live_.clear();
        for (const auto& s : states_)
            if (!s->dead_ && (s->enabled_ || s->waiting_)) live_.push_back(s.get());
        liveStale_ = false;
    }
    return live_;
}

// ---- playing ---------------------------------------------------------------------------------------------

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrap_ != WrapMode::Default) return s.wrap_;
    if (s.clip_ && s.clip_->wrapMode() != WrapMode::Default) return s.clip_->wrapMode();
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    return WrapMode::Once;
}

// Tells whether playing `s` affects `other`: with StopAll on any layer, else only on the same
// layer. Dead and waiting states never count, so a play doesn't cancel what is queued.
bool Animation::InScope(const AnimationState* other, const AnimationState* s, PlayMode mode) const {
    return other != s && !other->dead_ && !other->waiting_ && (mode == PlayMode::StopAll || other->layer_ == s->layer_);
}

// Leaves time and weight to the caller, and does nothing for a state that is already running.
void Animation::StartState(AnimationState* s) {
    if (s->enabled_) return;
    s->enabled_ = true;
    liveStale_ = true;
    s->startPending_ = true;
    s->stopAfterSample_ = false;
    // A clip whose bones were missing when it was bound looks for them again at each start.
    if (s->binding_ >= 0 && s->bindingGeneration_ == sampler_->generation &&
        static_cast<std::size_t>(s->binding_) < sampler_->bindings.size() &&
        !sampler_->bindings[static_cast<std::size_t>(s->binding_)].complete) {
        sampler_->bindings[static_cast<std::size_t>(s->binding_)].stale = true;
    }
}

// Rewinds as well, so the next play begins at time 0. For a clone this is the end: it is killed
// and handles to it read null.
void Animation::StopState(AnimationState* s) {
    s->enabled_ = false;
    s->time_ = 0.0;
    s->fading_ = false;
    s->startPending_ = false;
    s->stopAfterSample_ = false;
    if (s->clone_) s->Kill();
}

// Sets a linear fade in weight per second: from 0.25 to 1 over 0.5 s the rate is 1.5. A zero,
// negative or non-finite length takes the target at once, and with `stopWhenFaded` a target of 0
// then stops the state here.
void Animation::FadeTo(AnimationState* s, float target, float fade, bool stopWhenFaded) {
    if (!(fade > 0.f) || !std::isfinite(fade)) {
        s->weight_ = target;
        s->fading_ = false;
        if (target <= 0.f && stopWhenFaded) StopState(s);
        return;
    }
    s->fading_ = true;
    s->fadeTarget_ = target;
    s->fadeRate_ = (target - s->weight_) / fade;
    s->stopWhenFaded_ = stopWhenFaded;
}

// Stops the running states in scope, then gives `s` full weight. A state that is already playing
// is not rewound, so repeated calls let it run on.
void Animation::PlayState(AnimationState* s, PlayMode mode) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState* o = states_[i].get();
        if (InScope(o, s, mode) && o->enabled_) StopState(o);
    }
    StartState(s);
    s->weight_ = 1.f;
    s->fading_ = false;
}

void Animation::CrossFadeState(AnimationState* s, float fade, PlayMode mode) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState* o = states_[i].get();
        if (InScope(o, s, mode) && o->enabled_) FadeTo(o, 0.f, fade, true);
    }
    // A state already running keeps its present weight and fades from there, so the pose doesn't
    // jump; a fresh one rises from 0.
    if (!s->enabled_) {
        s->weight_ = 0.f;
        StartState(s);
    }
    FadeTo(s, 1.f, fade, false);
}

bool Animation::Play(PlayMode mode) {
    if (!clip_) {
        Debug::LogWarning(gameObject()->path() + " (Animation): Play without a default clip");
        return false;
    }
    return Play(clip_->name(), mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = FindOrAddDefault(name);
    if (!s) return false;
    PlayState(s, mode);
    return true;
}

// A state of another player is refused, since starting it here would stop this player's states and
// bind against the wrong sampler.
bool Animation::Play(AnimationState& state, PlayMode mode) {
    if (state.dead_ || state.owner_ != this) {
        Debug::LogWarning(gameObject()->path() + " (Animation): Play of state \"" + state.name() + "\", which " +
                          (state.dead_ ? "was removed" : "is another player's"));
        return false;
    }
    PlayState(&state, mode);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (AnimationState* s = FindOrAddDefault(name)) CrossFadeState(s, fadeLength, mode);
}

// Changes this state alone and leaves the others playing. A fade down to 0 doesn't stop it: it
// stays enabled with no weight.
void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = FindOrAddDefault(name);
    if (!s) return;
    if (!std::isfinite(targetWeight)) targetWeight = 1.f;
    targetWeight = std::max(targetWeight, 0.f);
    if (!s->enabled_) {
        s->weight_ = 0.f;
        StartState(s);
    }
    FadeTo(s, targetWeight, fadeLength, false);
}

// Copies speed, layer, wrap and blend, so later changes to the original don't reach the clone.
// From "walk" comes "walk - Queued Clone", and cloneOf_ keeps "walk" so that Stop, IsPlaying and
// RemoveClip by name still find it.
AnimationState* Animation::MakeClone(AnimationState* base) {
    auto* c = new AnimationState(this, base->clip_, base->name() + " - Queued Clone");
    c->speed_ = base->speed_;
    c->layer_ = base->layer_;
    c->wrap_ = base->wrap_;
    c->blend_ = base->blend_;
    c->clone_ = true;
    c->cloneOf_ = base->name();
    states_.emplace_back(c);
    return c;
}

// PlayNow fades the clone in at once; otherwise it waits for ProcessQueue. The fade length is also
// the lead: the clone may start that long before the others end, so the two overlap.
Ref<AnimationState> Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    AnimationState* base = FindOrAddDefault(name);
    if (!base) return {};
    AnimationState* c = MakeClone(base);
    c->queuedCrossFade_ = true;
    c->queuedFade_ = std::isfinite(fadeLength) ? std::max(fadeLength, 0.f) : 0.f;
    c->queuedMode_ = mode;
    if (queue == QueueMode::PlayNow) CrossFadeState(c, c->queuedFade_, mode);
    else c->waiting_ = liveStale_ = true;
    return Ref<AnimationState>(c);
}

Ref<AnimationState> Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    AnimationState* base = FindOrAddDefault(name);
    if (!base) return {};
    AnimationState* c = MakeClone(base);
    c->queuedCrossFade_ = false;
    c->queuedMode_ = mode;
    if (queue == QueueMode::PlayNow) PlayState(c, mode);
    else c->waiting_ = liveStale_ = true;
    return Ref<AnimationState>(c);
}

// Tells whether a state ends within `within` seconds, so a queued one may start. At 1.8 s of a 2 s
// clip with speed 1, 0.2 s remain: done for a fade of 0.3, not for 0.1. Played backwards, the time
// left runs to 0. Looping, ping-pong and zero-speed states never end by themselves and hold the
// queue until stopped or faded out.
bool Animation::Completes(const AnimationState& s, float within) const {
    if (!s.enabled_) return true;
    if (s.fading_ && s.stopWhenFaded_ && s.fadeTarget_ <= 0.f) return true; // already on its way out
    WrapMode w = EffectiveWrap(s);
    if (w == WrapMode::Loop || w == WrapMode::PingPong) return false;
    double remaining;
    if (s.speed_ > 0.f) remaining = (static_cast<double>(s.length()) - s.time_) / s.speed_;
    else if (s.speed_ < 0.f) remaining = s.time_ / -static_cast<double>(s.speed_);
    else return false;
    return remaining <= static_cast<double>(within) + 1e-6;
}

void Animation::ProcessQueue() {
    // Only live states can be waiting, and only enabled (live) ones can keep a waiting state waiting: every
    // other state completes at once. A start in this pass starts a state already on the list.
    const std::vector<AnimationState*>& live = Live();
    for (std::size_t i = 0; i < live.size(); ++i) {
        AnimationState* c = live[i];
        if (c->dead_ || !c->waiting_) continue;
        bool othersDone = true;
        for (std::size_t j = 0; j < live.size() && othersDone; ++j) {
            const AnimationState* o = live[j];
            if (InScope(o, c, c->queuedMode_)) othersDone = Completes(*o, c->queuedFade_);
        }
        if (!othersDone) continue;
        // Cleared before the start, so the clone now counts in scope: a second one queued behind
        // it on the same layer sees it running and goes on waiting, which keeps the queue in
        // order.
        c->waiting_ = false;
        if (c->queuedCrossFade_) CrossFadeState(c, c->queuedFade_, c->queuedMode_);
        else PlayState(c, c->queuedMode_);
    }
}

void Animation::Stop() {
    for (auto& s : states_) {
        if (s->dead_) continue;
        // A waiting clone has not begun, so it is dropped outright; left alone, it would start as
        // soon as the others had stopped.
        if (s->waiting_) s->Kill();
        else StopState(s.get());
    }
}

void Animation::Stop(std::string_view name) {
    for (auto& s : states_) {
        if (s->dead_ || !(s->name() == name || (s->clone_ && s->cloneOf_ == name))) continue;
        if (s->waiting_) s->Kill();
        else StopState(s.get());
    }
}

// Sets the time back without stopping: running states stay enabled at their weight and are marked
// as starting again.
void Animation::Rewind() {
    for (auto& s : states_) {
        if (s->dead_ || s->waiting_) continue;
        s->time_ = 0.0;
        if (s->enabled_) s->startPending_ = true;
    }
}

void Animation::Rewind(std::string_view name) {
    for (auto& s : states_) {
        if (s->dead_ || s->waiting_ || !(s->name() == name || (s->clone_ && s->cloneOf_ == name))) continue;
        s->time_ = 0.0;
        if (s->enabled_) s->startPending_ = true;
    }
}

// Counts a running clone under its original's name, but not one still waiting. Weight doesn't
// matter: a state faded to 0 by Blend still plays.
bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_) {
        if (!s->dead_ && s->enabled_ && (s->name() == name || (s->clone_ && s->cloneOf_ == name))) return true;
    }
    return false;
}

bool Animation::isPlaying() const {
    for (auto& s : states_) if (!s->dead_ && s->enabled_) return true;
    return false;
}

Ref<AnimationState> Animation::GetState(std::string_view name) const { return Ref<AnimationState>(Find(name)); }

// Includes clones, running or waiting, which GetState doesn't find by the clip's name.
std::vector<Ref<AnimationState>> Animation::states() const {
    std::vector<Ref<AnimationState>> out;
    for (auto& s : states_) if (!s->dead_) out.emplace_back(s.get());
    return out;
}

// Clears only the sampler; the states keep their time, weight and enabled flags, so playback goes
// on.
void Animation::Rebind() {
    sampler_->Clear();
}

} // namespace dg
