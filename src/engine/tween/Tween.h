#pragma once
// A handle to one running tween. Handles are weak: once the tween finishes or is killed (or its target is
// destroyed, or the engine resets) every handle to it reads inactive and every call on it does nothing, so a
// component may keep a handle in a field and test it (`if (tween.IsActive())`) without caring how it ended.
// Setters return the handle so a tween is configured in one chain:
//     Tweens::Move(transform(), goal, 0.3f).SetEase(Ease::Linear).OnComplete([this] { Arrive(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"

namespace dg {

class AnimationCurve;
class Object;

// What a tween does after each pass: start again, run back (the ease mirrored), or go on from where it ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Which clock advances a tween: game time (scaled, the default), real time (unscaled: runs while the game is
// paused), or the fixed step (one fixedDeltaTime per physics step; none while time stands still).
enum class UpdateType { Scaled, Unscaled, Fixed };

class Tween {
public:
    Tween() = default;

    // True until the tween finishes or is killed.
    bool IsActive() const;
    // Active, not paused, and past its delay.
    bool IsPlaying() const;

    // The ease of every pass (default: Tweens::defaultEase at creation).
    Tween& SetEase(Ease ease);
    // An authored curve in place of the ease: evaluated at the time fraction 0..1, 0 meaning start, 1 the end.
    Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
    // Seconds to wait before the first pass; only while the tween has not started.
    Tween& SetDelay(float seconds);
    // Number of passes (-1: for ever; 0 reads as 1) and what happens between them.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is taken as an offset from the start value (for a rotation: a turn applied after it).
    Tween& SetRelative(bool relative = true);
    // Multiplies this tween's clock; a negative or non-finite scale is refused with an error line and reads as 0.
    Tween& SetTimeScale(float scale);
    Tween& SetUpdate(UpdateType type);
    // Ids for Tweens::Kill(id) / Tweens::Complete(id). A tween has at most one number and one text id.
    Tween& SetId(std::int64_t id);
    Tween& SetId(std::string_view id);
    // The object this tween works on: its destruction ends the tween, and Tweens::Kill(target) finds it.
    // The shortcuts set it themselves; a tween of a component's field should name the component.
    Tween& SetTarget(const Object* target);
    // What of the target this tween drives ("position", "color.a", a field's name). With Tweens::overwrite on,
    // a tween that starts stops the running tweens of the same property of the same target. The shortcuts set it.
    Tween& SetProperty(std::string_view property);

    // Called once when the delay is over, just before the first value is written.
    Tween& OnStart(std::function<void()> fn);
    // Called after every write of the value (each advancing frame, and the final write).
    Tween& OnUpdate(std::function<void()> fn);
    // Called once after the final value is written, when the tween ends by itself or is completed.
    Tween& OnComplete(std::function<void()> fn);

    float timeScale() const;
    // Seconds into the tween, delay excluded, over all passes so far.
    float Elapsed() const;
    // Seconds of one pass.
    float Duration() const;

    // Ends the tween; with complete, first jumps to the end value and runs OnComplete (as Complete does).
    void Kill(bool complete = false);
    // Jumps to the value the last pass ends on (the end of this pass for an endless tween), runs OnUpdate and
    // OnComplete, and ends. A tween that had not started runs OnStart first.
    void Complete();
    void Pause();
    void Play();
    // Back to the start value and the start of the delay; the next step counts from there.
    void Restart();

    bool operator==(const Tween& o) const { return index_ == o.index_ && generation_ == o.generation_; }

private:
    friend class Tweens;
    friend class TweenManager;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0; // 0: never a tween
};

} // namespace dg
