#pragma once
// One clip inside a player: where it is in time, how fast it goes, how much it counts and how it wraps. States
// are made by Animation::AddClip (named after the clip) and by the queued plays (clones); a Ref to a state
// reads null once the player removes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace dg {

class Animation;

enum class AnimationBlendMode { Blend, Additive };
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };

class AnimationState final : public Object {
public:
    // name() is the state's name (the clip's, or the name given to AddClip; clones add " - Queued Clone").

    // Seconds since the start; keeps counting past the end (a looping state at 2.5 clip lengths has played 2.5
    // loops). Setting it moves the state without firing the events in between.
    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds);
    float normalizedTime() const; // time / length (0 for an empty clip)
    void set_normalizedTime(float t);
    // Playback rate; negative plays backwards, 0 stands still.
    float speed() const { return speed_; }
    void set_speed(float s);
    float normalizedSpeed() const; // speed / length
    void set_normalizedSpeed(float s);
    // Blend weight (0 or more); setting it ends a fade in progress.
    float weight() const { return weight_; }
    void set_weight(float w);
    // Higher layers take their weight first; the rest goes to lower layers.
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    // Default defers to the clip's wrap mode, then the player's, then Once.
    WrapMode wrapMode() const { return wrap_; }
    void set_wrapMode(WrapMode m) { wrap_ = m; }
    // A disabled state keeps its time and weight and is neither advanced nor sampled. Enabling starts it:
    // events at its current time fire with the first advance.
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    AnimationBlendMode blendMode() const { return blend_; }
    void set_blendMode(AnimationBlendMode m) { blend_ = m; }
    float length() const { return clip_ ? clip_->length() : 0.f; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    // A clone made by CrossFadeQueued or PlayQueued (removed when it stops), and the state it copies.
    bool isQueuedClone() const { return clone_; }
    const std::string& cloneOf() const { return cloneOf_; }
    // True while a queued clone waits for the others to complete.
    bool isWaiting() const { return waiting_; }

private:
    friend class Animation;
    AnimationState(Animation* owner, std::shared_ptr<AnimationClip> clip, std::string name);
    void Kill();

    Animation* owner_; // the player owns its states: never outlived
    std::shared_ptr<AnimationClip> clip_;
    double time_ = 0.0;
    float speed_ = 1.f;
    float weight_ = 0.f;
    int layer_ = 0;
    WrapMode wrap_ = WrapMode::Default;
    AnimationBlendMode blend_ = AnimationBlendMode::Blend;
    bool enabled_ = false;
    bool dead_ = false;
    // The next advance includes the current time (a start fires the events at its start time).
    bool startPending_ = false;
    bool stopAfterSample_ = false;
    // Weight fade.
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    float fadeTarget_ = 0.f;
    float fadeRate_ = 0.f; // weight per second
    // Queued clones.
    bool clone_ = false;
    bool waiting_ = false;
    bool queuedCrossFade_ = false;
    float queuedFade_ = 0.f;
    PlayMode queuedMode_ = PlayMode::StopSameLayer;
    std::string cloneOf_;
    // Sampling: the clip binding used and the last key segment of each track.
    int binding_ = -1;
    std::uint64_t bindingGeneration_ = 0;
    std::vector<int> hints_;
};

} // namespace dg
