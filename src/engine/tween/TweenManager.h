#pragma once
// Internal to the tween library: the slots every tween lives in, and the stepping.
//
// Slots live in fixed chunks, so a callback that makes new tweens never moves the tween being stepped, and the
// fields a step reads sit together at the front of each slot with the tween's value stored inline after them:
// a step over 10,000 tweens walks memory in order instead of chasing a pointer per tween. A slot's generation
// changes when its tween ends, which turns every handle to it inactive at once; what the tween held (its
// closures, the target's liveness block) is released only when no tween code is running, because a tween may
// end itself from inside its own callback.
#include <cstdint>
#include <new>
#include <type_traits>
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
    // Room for the largest value a tween drives (a colour with its getter and setter).
    static constexpr std::size_t kValueBytes = 112;

    struct Slot {
        enum class State : std::uint8_t { Free, Live, Dead };
        // Read by every step.
        std::uint32_t generation = 1;
        State state = State::Free;
        UpdateType update = UpdateType::Scaled;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool paused = false;
        bool started = false;
        bool finishing = false;
        bool hasUpdate = false;        // onUpdate is set
        int loops = 1;                 // -1: for ever
        float duration = 0.f;          // one pass
        float timeScale = 1.f;
        double delayLeft = 0.0;
        float invDuration = 0.f;       // 1 / duration, or 0
        double position = 0.0;         // seconds into the passes
        double passTime = 0.0;         // seconds into the current pass
        std::int64_t pass = 0;         // passes completed
        const detail::RefBlock* alive = nullptr; // the target's liveness (held by `target`), when it has one
        detail::TweenValue* value = nullptr;     // in `storage`
        alignas(16) unsigned char storage[kValueBytes];
        // Read when the tween is set up, starts or ends.
        bool relative = false;
        bool hasNumberId = false;
        double delay = 0.0;
        std::shared_ptr<detail::RefBlock> target;
        std::shared_ptr<detail::RefBlock> owner;  // the target component's object
        std::shared_ptr<const AnimationCurve> curve;
        std::function<void()> onStart, onUpdate, onComplete;
        std::int64_t numberId = 0;
        std::string textId;
        std::string property; // what of the target it drives, for overwriting
    };

    static TweenManager& Get();

    // A new tween driving a value of type V built in place from args.
    template <class V, class... Args>
    Tween Create(float duration, Ease ease, Args&&... args) {
        static_assert(sizeof(V) <= kValueBytes && alignof(V) <= 16 && std::is_base_of_v<detail::TweenValue, V>);
        const std::uint32_t index = NewSlot(duration, ease);
        Slot& s = At(index);
        s.value = ::new (static_cast<void*>(s.storage)) V(std::forward<Args>(args)...);
        return Tween(index, s.generation);
    }
    // The value of a tween being set up.
    template <class V>
    V* ValueOf(const Tween& t) {
        Slot* s = Find(t);
        return s ? static_cast<V*>(s->value) : nullptr;
    }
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

    static constexpr std::uint32_t kChunkBits = 10;
    static constexpr std::uint32_t kChunk = 1u << kChunkBits;
    Slot& At(std::uint32_t i) { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    const Slot& At(std::uint32_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
    std::uint32_t NewSlot(float duration, Ease ease);
    void Advance(std::uint32_t index, double delta);
    bool Begin(std::uint32_t index, std::uint32_t generation);
    void Overwrite(std::uint32_t index);
    void Finish(std::uint32_t index, std::uint32_t generation);
    void Write(Slot& s);
    void WriteFinal(Slot& s);
    void Drop(std::uint32_t index);
    void Release();
    bool LiveAs(std::uint32_t index, std::uint32_t generation) const;
    void Step(bool fixed, float scaledDelta, float unscaledDelta);

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> dead_;
    std::vector<Entry> active_;
    int live_ = 0;
    int busy_ = 0;
    bool stepping_ = false;
    bool releasing_ = false;
};

} // namespace dg
