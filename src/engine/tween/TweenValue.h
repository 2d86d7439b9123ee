#pragma once
// Internal to the tween library: the value a tween drives, read and written through a getter and a setter.
// The start is read when the tween starts (after its delay), so a tween made now and delayed picks up where
// an earlier tween left the value; a "from" tween instead fixes both ends when it is made.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg::detail {

class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Reads the start value once (unless a "from" tween fixed it); a relative end becomes absolute here.
    virtual void Capture(bool relative) = 0;
    // Writes start + (end - start) × eased, shifted by `pass` whole changes for incremental loops.
    virtual void Apply(float eased, std::int64_t pass) = 0;
    // Writes the start value again (a restart); nothing before the tween has started.
    virtual void WriteStart() = 0;
};

inline float TweenMix(float a, float b, float e) { return a + (b - a) * e; }
inline Vector2 TweenMix(Vector2 a, Vector2 b, float e) { return a + (b - a) * e; }
inline Vector3 TweenMix(Vector3 a, Vector3 b, float e) { return Vector3::LerpUnclamped(a, b, e); }
inline Color TweenMix(Color a, Color b, float e) {
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}
inline Quaternion TweenMix(Quaternion a, Quaternion b, float e) { return Quaternion::SlerpUnclamped(a, b, e); }

inline float TweenOffset(float start, float end, std::int64_t n) { return start + (end - start) * static_cast<float>(n); }
inline Vector2 TweenOffset(Vector2 start, Vector2 end, std::int64_t n) { return start + (end - start) * static_cast<float>(n); }
inline Vector3 TweenOffset(Vector3 start, Vector3 end, std::int64_t n) { return start + (end - start) * static_cast<float>(n); }
inline Color TweenOffset(Color start, Color end, std::int64_t n) {
    const float k = static_cast<float>(n);
    return {start.r + (end.r - start.r) * k, start.g + (end.g - start.g) * k, start.b + (end.b - start.b) * k,
            start.a + (end.a - start.a) * k};
}
// Rotations do not pile up: an incremental rotation loops like a restarting one.
inline Quaternion TweenOffset(Quaternion start, Quaternion, std::int64_t) { return start; }

inline float TweenAdd(float a, float b) { return a + b; }
inline Vector2 TweenAdd(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 TweenAdd(Vector3 a, Vector3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return a + b; }
inline Quaternion TweenAdd(Quaternion a, Quaternion b) { return a * b; }

template <class T>
class TypedTweenValue final : public TweenValue {
public:
    TypedTweenValue(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    // A "from" tween: the end is the value now, the start the given one, written at once.
    void FixStart(T from, bool relative) {
        end_ = get_();
        start_ = relative ? TweenAdd(end_, from) : from;
        captured_ = true;
        set_(start_);
    }

    void Capture(bool relative) override {
        if (captured_) return; // a restart keeps the ends it had
        start_ = get_();
        if (relative) end_ = TweenAdd(start_, end_);
        captured_ = true;
    }
    void Apply(float eased, std::int64_t pass) override {
        if (pass == 0) {
            set_(TweenMix(start_, end_, eased));
            return;
        }
        const T base = TweenOffset(start_, end_, pass);
        const T top = TweenOffset(start_, end_, pass + 1);
        set_(TweenMix(base, top, eased));
    }
    void WriteStart() override {
        if (captured_) set_(start_);
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    bool captured_ = false;
};

} // namespace dg::detail
