#pragma once
// A clip: keyframed tracks for the transforms under an animated object (by relative path) and for named float
// properties, plus timed events. Clips are JSON assets loaded by resource path and shared: every player and
// every state that plays a clip reads the same tracks and the same event list, so an event added at run time
// reaches every player of the clip.
//
// File format (see docs/engine.md, "Animation"):
//   {"name": "HandIdle", "length": 1.0, "frameRate": 30, "wrapMode": "Loop",
//    "tracks": [{"path": "Arm/Hand", "property": "localPosition.x", "keys": [[0, 0], [1, 0.2]]},
//               {"path": "Arm", "property": "localRotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
//               {"path": "Bar", "property": "color.a", "component": "SpriteRenderer", "keys": [[0, 1], [1, 0]]}],
//    "events": [{"time": 0.8, "functionName": "EndHandAnimationEvt", "int": 4}]}
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Message.h"

namespace dg {

// A clip event: at `time` (seconds into the clip) the animated object receives the message `functionName`.
struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    std::optional<int> intParameter;
    std::optional<float> floatParameter;
    std::optional<std::string> stringParameter;

    AnimationEvent() = default;
    AnimationEvent(float t, std::string function) : time(t), functionName(std::move(function)) {}
    // The message argument: the string when set, else the float when set, else the int (0 when unset, so a
    // receiver taking an int or a float reads 0 as the classic players pass it).
    MessageArg argument() const;
};

// What a track drives. Transform components are blended per bone; anything else is a named float handed to a
// component that implements AnimatedProperties.
enum class AnimatedProperty : std::uint8_t {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ, RotationW, // quaternion components
    EulerX, EulerY, EulerZ,                     // Euler angles in degrees
    ScaleX, ScaleY, ScaleZ,
    Float,
};
inline constexpr int kTransformChannels = 13;
// Room a packed track may write: its components rounded up to whole groups of four.
inline constexpr int kPackedValues = 16;

struct AnimationTrack {
    std::string path;      // transform path from the animated object, "" for the object itself
    std::string property;  // "localPosition.x" ... "localScale.z", or a named float such as "color.a"
    std::string component; // named floats: the component type that takes it ("" = the first that does)
    AnimatedProperty kind = AnimatedProperty::Float;
    AnimationCurve curve;
};

class AnimationClip {
public:
    // The clip at a resource path ("Guns/M1911/HandIdle", file .json), cached. Null with an error line when it
    // is absent, refused or malformed.
    static std::shared_ptr<AnimationClip> Load(std::string_view path);
    static void ClearCache();
    // A clip from parsed JSON; null when malformed, with every problem in `errors` (prefixed by `where`).
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string name,
                                                   std::vector<std::string>& errors, const std::string& where = "clip");
    // The property a track name drives ("localPosition.x" -> PositionX; unknown names are named floats).
    static AnimatedProperty PropertyOf(std::string_view property);

    AnimationClip() = default;
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}
    // An independent copy with its own tracks and events (loaded clips are shared; copy before changing one
    // privately).
    std::shared_ptr<AnimationClip> Clone() const;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    // The authored length, or else the time of the latest key of any track.
    float length() const { return length_ ? *length_ : keyLength_; }
    void set_length(float seconds); // negative or non-finite: refused, keeps the old length
    float frameRate() const { return frameRate_; }
    void set_frameRate(float fps) { if (fps > 0.f && std::isfinite(fps)) frameRate_ = fps; }
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode m) { wrapMode_ = m; }
    const std::string& path() const { return path_; } // resource path it was loaded from ("" when built)

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    // Sets the curve of (path, property[, component]), replacing an existing one; an empty curve removes it.
    void SetCurve(std::string path, std::string property, AnimationCurve curve, std::string component = "");
    void ClearCurves();

    // Events in time order (equal times keep the order they were added in).
    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent e);
    void set_events(std::vector<AnimationEvent> events);

    // A bone's transform tracks when all are keyed at the same times and clamp outside them: packed as one cubic
    // per segment and component, so that a player finds the segment once per bone. Values equal the tracks'
    // own evaluation.
    struct PackedTrack {
        int comps = 0;
        std::array<std::uint8_t, kTransformChannels> property{}; // the AnimatedProperty of each component
        std::vector<float> times;
        std::vector<float> invSpans; // 1 / segment length
        bool canonical = false;      // component k is AnimatedProperty k for every k (no reordering needed)
        int stride = 0;              // comps rounded up to a multiple of 4 (the padding lanes are 0)
        std::vector<float> coef;     // per segment: a[stride], b[stride], c[stride], d[stride] of a + u(b + u(c + u d))
        std::array<float, kTransformChannels> first{}; // values before the first key, by component
        std::array<float, kTransformChannels> last{};  // values from the last key on
        // Writes each component's value at t into out[its AnimatedProperty]; out holds kPackedValues floats.
        // `hint` remembers the segment between calls (players sample forwards, a segment at a time).
        void Evaluate(float t, int& hint, float* out) const;
        // The segment holding t (and u, t's place in it from 0 to 1), or -1 before the first key (NaN too) and
        // -2 from the last key on.
        int Segment(float t, int& hint, float& u) const;
    };

    // Tracks grouped per bone for sampling; rebuilt when tracks change. `version` changes with them.
    struct Bone {
        std::string path;
        std::array<int, kTransformChannels> track; // index into tracks() per AnimatedProperty, -1 when absent
        int packed = -1;                           // index into packedTracks(), -1 when not packed
        std::uint16_t mask = 0;                    // bit per AnimatedProperty present
    };
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<PackedTrack>& packedTracks() const { return packed_; }
    const std::vector<int>& floatTracks() const { return floats_; } // indexes of named-float tracks
    // When every packed track is a position-and-quaternion track (stride 8) on the same key times, which is how
    // a skeletal clip is keyed: their coefficients again, segment by segment and within a segment track by track
    // (32 floats each), so that a player finds the segment once for all bones and reads one run of memory.
    // Empty otherwise.
    const std::vector<float>& sharedKeyCoef() const { return sharedCoef_; }
    std::uint64_t version() const { return version_; }

private:
    void Rebuild();
    void BuildSharedKeys();

    std::string name_;
    std::string path_;
    std::optional<float> length_;
    float keyLength_ = 0.f;
    float frameRate_ = 60.f;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
    std::vector<Bone> bones_;
    std::vector<PackedTrack> packed_;
    std::vector<int> floats_;
    std::vector<float> sharedCoef_;
    std::uint64_t version_ = 0;
};

// Inline: the sampling loop calls this for every bone of every playing state each frame.
inline int AnimationClip::PackedTrack::Segment(float t, int& hint, float& u) const {
    const float* T = times.data();
    const int n = static_cast<int>(times.size());
    int h = hint;
    if (!(h >= 0 && h < n - 1 && T[h] <= t && t < T[h + 1])) {
        if (n == 1 || !(t > T[0])) return -1; // NaN included
        if (t >= T[n - 1]) return -2;
        ++h;
        if (!(h < n - 1 && T[h] <= t && t < T[h + 1])) h = static_cast<int>(std::upper_bound(T, T + n, t) - T) - 1;
        hint = h;
    }
    u = (t - T[h]) * invSpans[static_cast<std::size_t>(h)];
    return h;
}

inline void AnimationClip::PackedTrack::Evaluate(float t, int& hint, float* out) const {
    float u = 0.f;
    const int h = Segment(t, hint, u);
    if (h < 0) {
        const auto& ends = h == -1 ? first : last;
        for (int k = 0; k < comps; ++k) out[property[static_cast<std::size_t>(k)]] = ends[property[static_cast<std::size_t>(k)]];
        return;
    }
    const std::size_t i = static_cast<std::size_t>(h);
    const std::size_t m = static_cast<std::size_t>(stride);
    const float* a = coef.data() + i * m * 4;
    float dense[kPackedValues];
    float* o = canonical ? out : dense;
    // Four components at a time, one vector Horner step each (a bone's position and rotation are two steps).
    using Lanes = float __attribute__((vector_size(16)));
    for (std::size_t k = 0; k < m; k += 4) {
        Lanes va, vb, vc, vd;
        std::memcpy(&va, a + k, sizeof va);
        std::memcpy(&vb, a + m + k, sizeof vb);
        std::memcpy(&vc, a + 2 * m + k, sizeof vc);
        std::memcpy(&vd, a + 3 * m + k, sizeof vd);
        const Lanes r = va + u * (vb + u * (vc + u * vd));
        std::memcpy(o + k, &r, sizeof r);
    }
    if (!canonical) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(comps); ++k) out[property[k]] = dense[k];
    }
}

// Clip fields in scene files: the clip's resource path ("Guns/M1911/HandIdle") or null.
template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<AnimationClip>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<AnimationClip>& s, std::shared_ptr<AnimationClip>& d, const CloneMap&) { d = s; }
};

} // namespace dg
