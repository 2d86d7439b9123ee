#pragma once
// Internal to the tween library: the slots every tween lives in, and the stepping.
//
// Slots sit in a deque so a callback that makes new tweens never moves the tween being stepped. A slot's
// generation changes when its tween ends, which turns every handle to it inactive at once; what the tween held
// (its closures, the target's liveness block) is released only when no tween code is running, because a tween
// may end itself from inside its own callback.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace dg {

class TweenManager {
public:
    struct Slot {
        enum class State : std::uint8_t { Free, Live, Dead };
        std::uint32_t generation = 1;
        State state = State::Free;
        UpdateType update = UpdateType::Scaled;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool paused = false;
        bool started = false;
        bool finishing = false;
        bool relative = false;
        bool hasNumberId = false;
        int loops = 1;                 // -1: for ever
        float duration = 0.f;          // one pass
        float timeScale = 1.f;
        double delayLeft = 0.0;
        double delay = 0.0;
        double position = 0.0;         // seconds into the passes
        std::shared_ptr<detail::RefBlock> target; // liveness of the target, when it has one
        std::shared_ptr<detail::RefBlock> owner;  // the target component's object
        std::shared_ptr<const AnimationCurve> curve;
        std::unique_ptr<detail::TweenValue> value;
        std::function<void()> onStart, onUpdate, onComplete;
        std::int64_t numberId = 0;
        std::string textId;
    };

    static TweenManager& Get();

    Tween Create(std::unique_ptr<detail::TweenValue> value, float duration, Ease ease);
    // The live slot of a handle, or null.
    Slot* Find(const Tween& t);
    const Slot* Find(const Tween& t) const;

    // Advances the scaled and unscaled tweens (the frame's tween phase) or the fixed ones (one fixed step).
    void StepFrame(float scaledDelta, float unscaledDelta);
    void StepFixed(float fixedDelta);

    void Kill(const Tween& t, bool complete);
    void Restart(const Tween& t);
    // Handles of the live tweens that match, in creation order.
    std::vector<Tween> Matching(const std::function<bool(const Slot&)>& match) const;
    // Ends every tween without touching any target (engine reset).
    void Clear();
    int LiveCount() const { return live_; }

private:
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // Counts nested tween work; closures of ended tweens are released when it drops to 0.
    struct Busy {
        explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
        ~Busy();
        TweenManager& m_;
    };

    void Advance(std::uint32_t index, double delta);
    bool Begin(std::uint32_t index, std::uint32_t generation);
    void Finish(std::uint32_t index, std::uint32_t generation);
    void Write(Slot& s, double position);
    void WriteFinal(Slot& s);
    void Drop(std::uint32_t index);
    void Release();
    bool LiveAs(std::uint32_t index, std::uint32_t generation) const;
    void Step(bool fixed, float scaledDelta, float unscaledDelta);

    std::deque<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> dead_;
    std::vector<Entry> active_;
    int live_ = 0;
    int busy_ = 0;
    bool stepping_ = false;
    bool releasing_ = false;
};

} // namespace dg
