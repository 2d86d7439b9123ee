#pragma once
// A float curve of Hermite keys: each key has a time, a value and the slopes on its two sides. Timetables,
// effects and clip tracks evaluate these; scene files author them as plain records.
//
// Scene form (an AnimationCurve field): either the list of keys alone, or a record
//   {"keys": [[0, 0], [0.5, 1, 0, 0], {"time": 1, "value": 0}], "preWrapMode": "Clamp", "postWrapMode": "Loop"}
// where a key is [time, value], [time, value, inTangent, outTangent] or {"time", "value", "inTangent",
// "outTangent"}; a tangent of "Infinity" makes the segment a step. Keys are sorted by time when read.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/anim/WrapMode.h"
#include "engine/core/Fields.h"

namespace dg {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;  // slope arriving at the key (value per second)
    float outTangent = 0.f; // slope leaving the key; an infinite slope holds the value until the next key
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    // The authored fields: "keys", "preWrapMode", "postWrapMode".
    static void Describe(Fields& f);

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: starts and ends slowly.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    // The value at a time; outside the keys the wrap modes apply (Clamp holds the end key). No keys: 0.
    float Evaluate(float time) const;
    // The same, remembering the segment in `hint` so that a player sampling forwards finds it at once.
    float Evaluate(float time, int& hint) const;

    // Adds a key with smooth tangents (the slope between its neighbours, or to its only neighbour; flat when
    // alone). Returns its index, or -1 when a key already has that time.
    int AddKey(float time, float value);
    // Adds a key as given; -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    // Replaces key `index` and returns its new index (-1 when out of range or the time is taken by another key).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index); // out of range: nothing
    const std::vector<Keyframe>& keys() const { return keys_; }
    void set_keys(std::vector<Keyframe> keys); // sorted by time (stable for equal times)
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }
    // Time of the first and last key (0 without keys).
    float firstTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    WrapMode preWrapMode() const { return pre_; }
    void set_preWrapMode(WrapMode m) { pre_ = m; }
    WrapMode postWrapMode() const { return post_; }
    void set_postWrapMode(WrapMode m) { post_ = m; }

    bool operator==(const AnimationCurve&) const = default;

    // The Hermite step between two keys, a.time <= t < b.time; an infinite tangent on either side holds a's
    // value. Inline, so that callers sampling many curves in a tight loop pay no call.
    static float HermiteSegment(const Keyframe& a, const Keyframe& b, float t) {
        const float dt = b.time - a.time;
        if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
        const float s = (t - a.time) / dt;
        const float s2 = s * s;
        const float s3 = s2 * s;
        const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
        const float h10 = s3 - 2.f * s2 + s;
        const float h01 = -2.f * s3 + 3.f * s2;
        const float h11 = s3 - s2;
        return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
    }

private:
    friend struct FieldCodec<AnimationCurve>;
    void SortKeys();
    float EvaluateSegment(int i, float t) const;

    std::vector<Keyframe> keys_;
    WrapMode pre_ = WrapMode::Clamp;
    WrapMode post_ = WrapMode::Clamp;
};

// A key in scene and clip files: [time, value], [time, value, in, out] or a record.
template <>
struct FieldCodec<Keyframe> {
    static void Read(const nlohmann::json& v, Keyframe& o, FieldReader& r);
    static void Copy(const Keyframe& s, Keyframe& d, const CloneMap&) { d = s; }
};

// A curve field: the keys list alone or the record of Describe; keys come out sorted.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& v, AnimationCurve& o, FieldReader& r);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, const CloneMap&) { d = s; }
};

} // namespace dg
