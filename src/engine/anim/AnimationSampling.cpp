// Sampling: each contributing state evaluates its clip's tracks at its local time, the values are blended per
// bone lane and per named float (layers from the highest down, weights normalised within a layer), and the
// result is written to the transforms and properties. Lanes no state drives keep their current values.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/anim/AnimationSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace dg {

namespace {

using Sampler = Animation::Sampler;
// Four floats in one register (GCC vector extension); loads and stores go through memcpy.
using Lanes = float __attribute__((vector_size(16)));
inline Lanes Load(const float* p) { Lanes v; std::memcpy(&v, p, sizeof v); return v; }
inline void Store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
constexpr std::uint16_t Bit(AnimatedProperty p) { return static_cast<std::uint16_t>(1u << static_cast<int>(p)); }
constexpr std::uint16_t kQuatMask = Bit(AnimatedProperty::RotationX) | Bit(AnimatedProperty::RotationY) |
                                    Bit(AnimatedProperty::RotationZ) | Bit(AnimatedProperty::RotationW);
constexpr std::uint16_t kEulerMask = Bit(AnimatedProperty::EulerX) | Bit(AnimatedProperty::EulerY) | Bit(AnimatedProperty::EulerZ);
constexpr std::uint16_t kPositionMask = Bit(AnimatedProperty::PositionX) | Bit(AnimatedProperty::PositionY) | Bit(AnimatedProperty::PositionZ);
constexpr std::uint16_t kScaleMask = Bit(AnimatedProperty::ScaleX) | Bit(AnimatedProperty::ScaleY) | Bit(AnimatedProperty::ScaleZ);

int BoneChannel(Sampler& sm, Transform* t) {
    for (std::size_t i = 0; i < sm.targets.size(); ++i) if (sm.targets[i].get() == t) return static_cast<int>(i);
    sm.targets.emplace_back(t);
    sm.bones.emplace_back();
    return static_cast<int>(sm.bones.size()) - 1;
}

int FloatChannel(Sampler& sm, Component* owner, AnimatedProperties* target, const std::string& property) {
    for (std::size_t i = 0; i < sm.floats.size(); ++i) {
        if (sm.floats[i].target.get() == target && sm.floats[i].property == property) return static_cast<int>(i);
    }
    Sampler::Float f;
    f.target = Ref<AnimatedProperties>(owner, target);
    f.property = property;
    sm.floats.push_back(std::move(f));
    return static_cast<int>(sm.floats.size()) - 1;
}

// [lo, hi) grown to take in [b, e); an empty span takes it as it is.
void Widen(int& lo, int& hi, int b, int e) {
    if (b == e) return;
    if (lo == hi) {
        lo = b;
        hi = e;
        return;
    }
    lo = std::min(lo, b);
    hi = std::max(hi, e);
}

void BuildBinding(Sampler& sm, Sampler::ClipBinding& b, const AnimationClip& clip, Transform* root) {
    b.clip = &clip;
    b.version = clip.version();
    b.complete = true;
    b.stale = false;
    b.bones.assign(clip.bones().size(), -1);
    b.ops.clear();
    for (std::size_t i = 0; i < clip.bones().size(); ++i) {
        const AnimationClip::Bone& bone = clip.bones()[i];
        Transform* t = bone.path.empty() ? root : root->Find(bone.path);
        if (!t) { b.complete = false; continue; }
        b.bones[i] = BoneChannel(sm, t);
        const AnimationClip::PackedTrack* packed =
            bone.packed >= 0 ? &clip.packedTracks()[static_cast<std::size_t>(bone.packed)] : nullptr;
        const int hint = static_cast<int>(clip.tracks().size()) + bone.packed;
        const bool euler = packed && bone.mask == kEulerMask && packed->comps == 3 && packed->stride == 4 &&
                           packed->property[0] == static_cast<std::uint8_t>(AnimatedProperty::EulerX) &&
                           packed->property[1] == static_cast<std::uint8_t>(AnimatedProperty::EulerY) &&
                           packed->property[2] == static_cast<std::uint8_t>(AnimatedProperty::EulerZ);
        b.ops.push_back({b.bones[i], static_cast<int>(i), packed, hint, bone.mask, euler});
    }
    b.lo = b.hi = 0;
    for (const Sampler::ClipBinding::Op& op : b.ops) Widen(b.lo, b.hi, op.channel, op.channel + 1);
    b.floats.assign(clip.floatTracks().size(), -1);
    for (std::size_t i = 0; i < clip.floatTracks().size(); ++i) {
        const AnimationTrack& track = clip.tracks()[static_cast<std::size_t>(clip.floatTracks()[i])];
        Transform* t = track.path.empty() ? root : root->Find(track.path);
        if (!t) { b.complete = false; continue; }
        for (const auto& c : t->gameObject()->components()) {
            if (!c->IsAlive()) continue;
            auto* target = dynamic_cast<AnimatedProperties*>(c.get());
            if (!target || (!track.component.empty() && c->type().name != track.component)) continue;
            if (!target->HasAnimatedFloat(track.property)) continue;
            b.floats[i] = FloatChannel(sm, c.get(), target, track.property);
            break;
        }
        if (b.floats[i] < 0) b.complete = false;
    }
    b.skeletal = std::none_of(b.floats.begin(), b.floats.end(), [](int f) { return f >= 0; }) &&
                 std::all_of(b.ops.begin(), b.ops.end(), [&](const Sampler::ClipBinding::Op& op) {
                     return op.packed && op.mask == (kPositionMask | kQuatMask) && op.channel <= 0xffff &&
                            clip.bones()[static_cast<std::size_t>(op.bone)].packed <= 0xffff;
                 });
    b.skeleton.clear();
    if (b.skeletal) {
        for (const Sampler::ClipBinding::Op& op : b.ops) {
            const auto packed = static_cast<std::uint32_t>(clip.bones()[static_cast<std::size_t>(op.bone)].packed);
            b.skeleton.push_back(static_cast<std::uint32_t>(op.channel) | packed << 16);
        }
    }
}

// The binding of a state's clip on this player, built on first use and again when the clip's tracks change.
Sampler::ClipBinding* Bind(Sampler& sm, AnimationState& s, int& index, std::uint64_t& generation,
                           std::vector<int>& hints, Transform* root) {
    const AnimationClip& clip = *s.clip();
    auto usable = [&](std::size_t i) {
        return sm.bindings[i].clip == &clip && sm.bindings[i].version == clip.version();
    };
    std::size_t at = sm.bindings.size();
    if (index >= 0 && generation == sm.generation && static_cast<std::size_t>(index) < sm.bindings.size() &&
        usable(static_cast<std::size_t>(index))) {
        at = static_cast<std::size_t>(index);
    } else {
        for (std::size_t i = 0; i < sm.bindings.size(); ++i) if (usable(i)) { at = i; break; }
        if (at == sm.bindings.size()) sm.bindings.emplace_back();
        if (sm.bindings[at].clip != &clip || sm.bindings[at].version != clip.version()) sm.bindings[at].stale = true;
        index = static_cast<int>(at);
        generation = sm.generation;
        hints.assign(clip.tracks().size() + clip.packedTracks().size(), -1);
    }
    if (sm.bindings[at].stale) BuildBinding(sm, sm.bindings[at], clip, root);
    if (hints.size() != clip.tracks().size() + clip.packedTracks().size())
        hints.assign(clip.tracks().size() + clip.packedTracks().size(), -1);
    return &sm.bindings[at];
}

constexpr int kPosition = static_cast<int>(AnimatedProperty::PositionX);
constexpr int kQuat = static_cast<int>(AnimatedProperty::RotationX);
constexpr int kEuler = static_cast<int>(AnimatedProperty::EulerX);
constexpr int kScale = static_cast<int>(AnimatedProperty::ScaleX);

float Eval(const AnimationClip& clip, int track, float t, int* hints) {
    return clip.tracks()[static_cast<std::size_t>(track)].curve.Evaluate(t, hints[track]);
}

// The values a clip bone holds at time t, by AnimatedProperty (those in the bone's mask). `hints` holds one
// entry per track and then one per packed track.
inline void BoneValues(const AnimationClip& clip, const AnimationClip::Bone& bone, float t, int* hints, float* v) {
    if (bone.packed >= 0) {
        const std::size_t p = static_cast<std::size_t>(bone.packed);
        clip.packedTracks()[p].Evaluate(t, hints[clip.tracks().size() + p], v);
        return;
    }
    for (int k = 0; k < kTransformChannels; ++k) {
        const int idx = bone.track[static_cast<std::size_t>(k)];
        if (idx >= 0) v[k] = Eval(clip, idx, t, hints);
    }
}

// The bone's rotation as a quaternion in q[0..3]: its quaternion tracks, else its Euler tracks; components the
// clip lacks come from the transform's current rotation. Returns q, which may point into v.
inline const float* RotationOf(std::uint16_t mask, float* v, const Transform& target, float* q) {
    if ((mask & kQuatMask) == kQuatMask) return v + kQuat;
    if (mask & kQuatMask) {
        Quaternion c = target.localRotation();
        const float cur[4] = {c.x, c.y, c.z, c.w};
        for (int k = 0; k < 4; ++k) q[k] = (mask & (1u << (kQuat + k))) ? v[kQuat + k] : cur[k];
        return q;
    }
    Vector3 e = (mask & kEulerMask) == kEulerMask ? Vector3() : target.localEulerAngles();
    for (int k = 0; k < 3; ++k) if (mask & (1u << (kEuler + k))) e[k] = v[kEuler + k];
    Quaternion r = Quaternion::Euler(e);
    q[0] = r.x; q[1] = r.y; q[2] = r.z; q[3] = r.w;
    return q;
}

inline void AddRotation(Sampler::Bone& ch, Sampler::Sums& sums, const float* q, float w) {
    if (!ch.hasReference) {
        ch.reference = Quaternion(q[0], q[1], q[2], q[3]);
        ch.hasReference = true;
    }
    // The same rotation from the other hemisphere counts with its sign turned.
    const float signedW =
        ch.reference.x * q[0] + ch.reference.y * q[1] + ch.reference.z * q[2] + ch.reference.w * q[3] < 0.f ? -w : w;
    for (int k = 0; k < 4; ++k) {
        sums.w[Sampler::kRotation + k] += w;
        sums.v[Sampler::kRotation + k] += signedW * q[k];
    }
}

// A packed position-and-quaternion track at t: position x, y, z and quaternion x in lo, quaternion y, z, w and a
// zero in hi (the lane order of the packing). The values stay in registers: reading them back from memory would
// stall on the stores.
inline void PositionAndQuaternion(const AnimationClip::PackedTrack& p, float t, int& hint, Lanes& lo, Lanes& hi) {
    float u = 0.f;
    const int seg = p.Segment(t, hint, u);
    if (seg >= 0) {
        const float* a = p.coef.data() + static_cast<std::size_t>(seg) * 32;
        lo = Load(a) + u * (Load(a + 8) + u * (Load(a + 16) + u * Load(a + 24)));
        hi = Load(a + 4) + u * (Load(a + 12) + u * (Load(a + 20) + u * Load(a + 28)));
    } else {
        const float* e = seg == -1 ? p.first.data() : p.last.data();
        lo = Load(e);
        hi = Load(e + 4);
        hi[3] = 0.f;
    }
}

// Adds one blending state's values, weighted, into each channel's sums (the layer's, or the total's).
template <bool Layered>
void Accumulate(Sampler& sm, const Sampler::ClipBinding& b, AnimationState& s, int* hints, float t, float w) {
    const AnimationClip& clip = *s.clip();
    Sampler::Bone* chans = sm.bones.data();
    const Sampler::ClipBinding::Op* ops = b.ops.data();
    const std::size_t count = b.ops.size();
    for (std::size_t n = 0; n < count; ++n) {
        const Sampler::ClipBinding::Op& op = ops[n];
        // The next bone's keys and sums: each state reads its own spot of its clip, out of the first-level cache.
        if (n + 1 < count) {
            const Sampler::ClipBinding::Op& next = ops[n + 1];
            if (next.packed && hints[next.hint] >= 0) {
                const float* c = next.packed->coef.data() +
                                 static_cast<std::size_t>(hints[next.hint]) * static_cast<std::size_t>(next.packed->stride) * 4;
                __builtin_prefetch(c);
                __builtin_prefetch(c + 16);
            }
            __builtin_prefetch(&chans[next.channel].total);
        }
        Sampler::Bone& ch = chans[op.channel];
        const Transform* target = ch.live;
        if (!target) continue;
        Sampler::Sums& sums = Layered ? ch.layer : ch.total;
        const std::uint16_t mask = op.mask;
        if (Layered) ch.layerMask |= mask;
        if (op.packed && mask == (kPositionMask | kQuatMask)) {
            // The usual skeletal bone: position and quaternion, packed in lane order (lane 7 is padding, 0).
            static_assert(kPosition == Sampler::kPosition && kQuat == Sampler::kRotation);
            Lanes lo, hi;
            PositionAndQuaternion(*op.packed, t, hints[op.hint], lo, hi);
            if (!ch.hasReference) {
                ch.reference = Quaternion(lo[3], hi[0], hi[1], hi[2]);
                ch.hasReference = true;
            }
            const float dot = ch.reference.x * lo[3] + ch.reference.y * hi[0] + ch.reference.z * hi[1] + ch.reference.w * hi[2];
            const float sw = dot < 0.f ? -w : w;
            const Lanes w0 = {w, w, w, sw}, w1 = {sw, sw, sw, 0.f}, weights0 = {w, w, w, w}, weights1 = {w, w, w, 0.f};
            Store(sums.v, Load(sums.v) + w0 * lo);
            Store(sums.v + 4, Load(sums.v + 4) + w1 * hi);
            Store(sums.w, Load(sums.w) + weights0);
            Store(sums.w + 4, Load(sums.w + 4) + weights1);
            continue;
        }
        if (op.euler) {
            // A bone turned by Euler keys alone: the three angles in one register, then the turn's quaternion.
            // The same values as Evaluate and RotationOf give (the same Horner steps; ends copied from the
            // track's own), without the lane masks of the general case.
            const AnimationClip::PackedTrack& p = *op.packed;
            float u = 0.f;
            const int seg = p.Segment(t, hints[op.hint], u);
            Quaternion r;
            if (seg >= 0) {
                const float* a = p.coef.data() + static_cast<std::size_t>(seg) * 16;
                const Lanes e = Load(a) + u * (Load(a + 4) + u * (Load(a + 8) + u * Load(a + 12)));
                r = Quaternion::Euler(e[0], e[1], e[2]);
            } else {
                const auto& ends = seg == -1 ? p.first : p.last;
                r = Quaternion::Euler(ends[kEuler], ends[kEuler + 1], ends[kEuler + 2]);
            }
            const float q[4] = {r.x, r.y, r.z, r.w};
            AddRotation(ch, sums, q, w);
            continue;
        }
        float v[kPackedValues];
        if (op.packed) op.packed->Evaluate(t, hints[op.hint], v);
        else BoneValues(clip, clip.bones()[static_cast<std::size_t>(op.bone)], t, hints, v);
        for (int k = 0; k < 3; ++k) {
            if (mask & (1u << (kPosition + k))) {
                sums.w[Sampler::kPosition + k] += w;
                sums.v[Sampler::kPosition + k] += w * v[kPosition + k];
            }
            if (mask & (1u << (kScale + k))) {
                sums.w[Sampler::kScale + k] += w;
                sums.v[Sampler::kScale + k] += w * v[kScale + k];
            }
        }
        if (mask & (kQuatMask | kEulerMask)) {
            float q[4];
            AddRotation(ch, sums, RotationOf(mask, v, *target, q), w);
        }
    }
    for (std::size_t i = 0; i < b.floats.size(); ++i) {
        const int ci = b.floats[i];
        if (ci < 0) continue;
        Sampler::Float& ch = sm.floats[static_cast<std::size_t>(ci)];
        const float v = Eval(clip, clip.floatTracks()[i], t, hints);
        if (Layered) { ch.layerW += w; ch.layerV += w * v; }
        else { ch.totalW += w; ch.totalV += w * v; }
    }
}

// An additive state adds its change since the clip's first frame, weighted, on top of the blend.
void AccumulateAdditive(Sampler& sm, const Sampler::ClipBinding& b, AnimationState& s, int* hints, float t, float w) {
    const AnimationClip& clip = *s.clip();
    const auto& bones = clip.bones();
    std::vector<int>& startHints = sm.startHints;
    startHints.assign(clip.tracks().size() + clip.packedTracks().size(), -1);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const int ci = b.bones[i];
        if (ci < 0) continue;
        Sampler::Bone& ch = sm.bones[static_cast<std::size_t>(ci)];
        const Transform* target = ch.live;
        if (!target) continue;
        const AnimationClip::Bone& bone = bones[i];
        const std::uint16_t mask = bone.mask;
        float now[kPackedValues], start[kPackedValues];
        BoneValues(clip, bone, t, hints, now);
        BoneValues(clip, bone, 0.f, startHints.data(), start);
        for (int k = 0; k < 3; ++k) {
            if (mask & (1u << (kPosition + k))) ch.addPosition[k] += w * (now[kPosition + k] - start[kPosition + k]);
            if (mask & (1u << (kScale + k))) ch.addScale[k] += w * (now[kScale + k] - start[kScale + k]);
        }
        if (mask & (kQuatMask | kEulerMask)) {
            float qa[4], qb[4];
            const float* n = RotationOf(mask, now, *target, qa);
            const float* z = RotationOf(mask, start, *target, qb);
            Quaternion q1 = Quaternion::Normalize(Quaternion(n[0], n[1], n[2], n[3]));
            Quaternion q0 = Quaternion::Normalize(Quaternion(z[0], z[1], z[2], z[3]));
            Quaternion delta = Quaternion::Normalize(Quaternion::Inverse(q0) * q1);
            ch.addRotation = ch.addRotation * Quaternion::SlerpUnclamped(Quaternion::identity(), delta, w);
        }
        ch.hasAdditive = true;
    }
}

// Ends a layer: its channels take what weight the higher layers left, normalised when the layer sums above 1.
// Lane by lane and without branches: a lane the layer left alone has weight and value 0 and changes nothing.
void FoldLayer(Sampler& sm, int lo, int hi) {
    // Lanes 0-3 hold position and the quaternion's x, 4-7 the rest of the quaternion and scale x, 8-11 scale y, z.
    constexpr std::uint16_t kGroups[3] = {
        kPositionMask | kQuatMask | kEulerMask, kQuatMask | kEulerMask | kScaleMask,
        Bit(AnimatedProperty::ScaleY) | Bit(AnimatedProperty::ScaleZ)};
    const Lanes one = {1.f, 1.f, 1.f, 1.f}, zero = {0.f, 0.f, 0.f, 0.f};
    for (Sampler::Bone& ch : std::span(sm.bones).subspan(lo, hi - lo)) {
        if (!ch.layerMask) continue;
        for (int g = 0; g < 3; ++g) {
            if (!(ch.layerMask & kGroups[g])) continue;
            const int k = 4 * g;
            const Lanes s = Load(ch.layer.w + k);
            const Lanes rem = Load(ch.remaining + k);
            const Lanes scale = rem / (s > one ? s : one);
            Store(ch.total.w + k, Load(ch.total.w + k) + s * scale);
            Store(ch.total.v + k, Load(ch.total.v + k) + Load(ch.layer.v + k) * scale);
            Store(ch.remaining + k, rem - rem * (s < one ? s : one));
            Store(ch.layer.w + k, zero); // the next layer starts from clean sums
            Store(ch.layer.v + k, zero);
        }
        ch.layerMask = 0;
    }
    for (Sampler::Float& ch : sm.floats) {
        if (ch.layerW > 0.f) {
            const float scale = ch.remaining / std::max(ch.layerW, 1.f);
            ch.totalW += ch.layerW * scale;
            ch.totalV += ch.layerV * scale;
            ch.remaining -= ch.remaining * std::min(ch.layerW, 1.f);
        }
        ch.layerW = ch.layerV = 0.f;
    }
}

void Write(Sampler& sm, int lo, int hi) {
    constexpr float kTiny = 1e-12f;
    constexpr int P = Sampler::kPosition, R = Sampler::kRotation, S = Sampler::kScale;
    for (Sampler::Bone& ch : std::span(sm.bones).subspan(lo, hi - lo)) {
        Transform* t = ch.live;
        if (!t) continue;
        const Sampler::Sums& s = ch.total;
        // Each value from the transform's own where the clip leaves it; a bone given both position and rotation
        // is written once (one invalidation of its subtree instead of two).
        const bool movePosition = s.w[P] > kTiny || s.w[P + 1] > kTiny || s.w[P + 2] > kTiny || ch.hasAdditive;
        const bool moveRotation = s.w[R] > kTiny || ch.hasAdditive;
        Vector3 p;
        if (movePosition) {
            p = t->localPosition();
            for (int k = 0; k < 3; ++k) if (s.w[P + k] > kTiny) p[k] = s.v[P + k] / s.w[P + k];
            if (ch.hasAdditive) p = p + ch.addPosition;
        }
        Quaternion q;
        if (moveRotation) {
            q = t->localRotation();
            if (s.w[R] > kTiny) {
                Quaternion sum(s.v[R], s.v[R + 1], s.v[R + 2], s.v[R + 3]);
                if (Quaternion::Dot(sum, sum) > 1e-20f) q = sum; // set_localRotation normalises
            }
            if (ch.hasAdditive) q = q * ch.addRotation;
        }
        if (movePosition && moveRotation) t->SetLocalPositionAndRotation(p, q);
        else if (movePosition) t->set_localPosition(p);
        else if (moveRotation) t->set_localRotation(q);
        if (s.w[S] > kTiny || s.w[S + 1] > kTiny || s.w[S + 2] > kTiny || ch.hasAdditive) {
            Vector3 sc = t->localScale();
            for (int k = 0; k < 3; ++k) if (s.w[S + k] > kTiny) sc[k] = s.v[S + k] / s.w[S + k];
            if (ch.hasAdditive) sc = sc + ch.addScale;
            t->set_localScale(sc);
        }
    }
    for (Sampler::Float& ch : sm.floats) {
        if (!(ch.totalW > kTiny)) continue;
        if (AnimatedProperties* p = ch.target.get()) p->SetAnimatedFloat(ch.property, ch.totalV / ch.totalW);
    }
}

void ResetChannels(Sampler& sm, bool layered, int lo, int hi) {
    for (Sampler::Bone& ch : std::span(sm.bones).subspan(lo, hi - lo)) {
        ch.live = sm.targets[static_cast<std::size_t>(&ch - sm.bones.data())].get();
        ch.total.Clear();
        // (The layer sums are always left clean by the fold that ends each layer.)
        if (layered) for (float& r : ch.remaining) r = 1.f;
        ch.hasReference = false;
        if (ch.hasAdditive) {
            ch.addPosition = Vector3();
            ch.addScale = Vector3();
            ch.addRotation = Quaternion::identity();
            ch.hasAdditive = false;
        }
    }
    for (Sampler::Float& ch : sm.floats) {
        ch.totalW = ch.totalV = ch.layerW = ch.layerV = 0.f;
        ch.remaining = 1.f;
    }
}

// Sign-bit masks over the lanes of a packed position-and-quaternion sample: lo holds the quaternion's x in lane
// 3, hi its y, z, w in lanes 0-2 (and a zero in lane 3).
using Bits = std::uint32_t __attribute__((vector_size(16)));
constexpr Bits kSignBits = {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u};
constexpr Bits kQuatLanes0 = {0u, 0u, 0u, ~0u};
constexpr Bits kQuatLanes1 = {~0u, ~0u, ~0u, 0u};
inline Lanes Flip(Lanes v, Bits signs) { return reinterpret_cast<Lanes>(reinterpret_cast<Bits>(v) ^ signs); }

// One bone's blend while SampleSkeleton runs: position and quaternion in two groups of four lanes, with the
// weight shared by all seven (every state keys all of them).
struct SkeletonBlend {
    Lanes total0, total1, layer0, layer1;
    float totalW, layerW, remaining;
    float reference[4];
    bool hasReference;
    Transform* live;
};

// The usual skeletal sample (every state a blending one whose bones are packed position-and-quaternion tracks):
// the same blend as Accumulate, FoldLayer and Write give, summed in a small buffer that stays in the first-level
// cache from player to player instead of in each bone's lane sums. `order` is highest layer first when layered.
struct SkeletonPart {
    const Sampler::ClipBinding* binding;
    const AnimationClip::PackedTrack* tracks; // the clip's packed tracks
    const float* shared;                      // the clip's shared key coefficients, or null
    std::size_t trackCount;                   // how many packed tracks the clip has
    float time, weight;
    int* hints; // one per packed track
    int layer;
};

template <class PartOf>
void SampleSkeleton(Sampler& sm, std::size_t states, bool layered, PartOf&& partOf) {
    static std::vector<SkeletonBlend> scratch;
    const std::size_t nb = sm.bones.size();
    if (scratch.size() < nb) scratch.resize(nb);
    SkeletonBlend* acc = scratch.data();
    const Lanes zero = {0.f, 0.f, 0.f, 0.f};
    for (std::size_t i = 0; i < nb; ++i) {
        SkeletonBlend& a = acc[i];
        a.total0 = a.total1 = a.layer0 = a.layer1 = zero;
        a.totalW = a.layerW = 0.f;
        a.remaining = 1.f;
        a.hasReference = false;
        a.live = sm.targets[i].get();
    }
    SkeletonPart next = states ? partOf(0) : SkeletonPart{};
    for (std::size_t si = 0; si < states; ++si) {
        const SkeletonPart part = next;
        if (si + 1 < states) next = partOf(si + 1);
        const float t = part.time;
        const float w = part.weight;
        int* hints = part.hints;
        const std::uint32_t* ops = part.binding->skeleton.data();
        const std::size_t count = part.binding->skeleton.size();
        // A clip keyed on one grid: the segment is found once for all bones, and its keys are one run of memory.
        const float* segment = nullptr;
        float u = 0.f;
        if (part.shared) {
            const int seg = part.tracks[0].Segment(t, hints[0], u);
            if (seg >= 0) segment = part.shared + static_cast<std::size_t>(seg) * part.trackCount * 32;
        }
        // Otherwise the keys a few bones ahead are fetched while this one is summed: each state reads its own
        // spot of a clip that other players have pushed out of the nearer caches.
        constexpr std::size_t kAhead = 3;
        auto prefetch = [&](std::size_t n) {
            const std::uint32_t k = ops[n] >> 16;
            const int h = hints[k];
            if (h < 0) return;
            const float* c = part.tracks[k].coef.data() + static_cast<std::size_t>(h) * 32;
            __builtin_prefetch(c);
            __builtin_prefetch(c + 16);
        };
        if (!segment) for (std::size_t n = 0; n < std::min(kAhead, count); ++n) prefetch(n);
        for (std::size_t n = 0; n < count; ++n) {
            if (!segment && n + kAhead < count) prefetch(n + kAhead);
            const std::uint32_t op = ops[n];
            SkeletonBlend& a = acc[op & 0xffffu];
            if (!a.live) continue;
            const std::uint32_t k = op >> 16;
            Lanes lo, hi;
            if (segment) {
                const float* c = segment + static_cast<std::size_t>(k) * 32;
                lo = Load(c) + u * (Load(c + 8) + u * (Load(c + 16) + u * Load(c + 24)));
                hi = Load(c + 4) + u * (Load(c + 12) + u * (Load(c + 20) + u * Load(c + 28)));
            } else {
                PositionAndQuaternion(part.tracks[k], t, hints[k], lo, hi);
            }
            if (!a.hasReference) {
                a.reference[0] = lo[3];
                a.reference[1] = hi[0];
                a.reference[2] = hi[1];
                a.reference[3] = hi[2];
                a.hasReference = true;
            }
            const float dot = a.reference[0] * lo[3] + a.reference[1] * hi[0] + a.reference[2] * hi[1] + a.reference[3] * hi[2];
            // The quaternion from the other hemisphere counts with its sign turned: (-w) x is -(w x) to the bit,
            // so the products need not wait for the test, which only flips their sign bits.
            // (A lane compare rather than `?:`, which the compiler makes a branch.)
            const Lanes dots = {dot, dot, dot, dot};
            const Bits flip = reinterpret_cast<Bits>(dots < Lanes{}) & kSignBits;
            const Lanes c0 = Flip(w * lo, flip & kQuatLanes0);
            const Lanes c1 = Flip(w * hi, flip & kQuatLanes1);
            if (layered) {
                a.layer0 += c0;
                a.layer1 += c1;
                a.layerW += w;
            } else {
                a.total0 += c0;
                a.total1 += c1;
                a.totalW += w;
            }
        }
        if (!layered || (si + 1 < states && next.layer == part.layer)) continue;
        // The layer ends: it takes what weight the layers above left, normalised when it sums above 1.
        for (std::size_t i = 0; i < nb; ++i) {
            SkeletonBlend& a = acc[i];
            if (!(a.layerW > 0.f)) continue;
            const float scale = a.remaining / (a.layerW > 1.f ? a.layerW : 1.f);
            a.totalW += a.layerW * scale;
            a.total0 += a.layer0 * scale;
            a.total1 += a.layer1 * scale;
            a.remaining -= a.remaining * (a.layerW < 1.f ? a.layerW : 1.f);
            a.layer0 = a.layer1 = zero;
            a.layerW = 0.f;
        }
    }
    constexpr float kTiny = 1e-12f;
    for (std::size_t i = 0; i < nb; ++i) {
        const SkeletonBlend& a = acc[i];
        if (!a.live || !(a.totalW > kTiny)) continue;
        const Vector3 p(a.total0[0] / a.totalW, a.total0[1] / a.totalW, a.total0[2] / a.totalW);
        const Quaternion sum(a.total0[3], a.total1[0], a.total1[1], a.total1[2]);
        // One write (and one invalidation) for both; the rotation normalised as set_localRotation does.
        if (Quaternion::Dot(sum, sum) > 1e-20f) a.live->SetLocalPositionAndRotation(p, sum);
        else a.live->set_localPosition(p);
    }
}

} // namespace

void Animation::Sample() {
    Compact();
    SampleStates();
}

void Animation::SampleStates() {
    Sampler& sm = *sampler_;
    std::vector<AnimationState*>& list = sm.contributors;
    list.clear();
    bool additive = false, blending = false, oneLayer = true;
    int firstLayer = 0;
    for (AnimationState* s : Live()) {
        if (s->dead_ || !s->enabled_ || !(s->weight_ > 0.f) || !s->clip_) continue;
        list.push_back(s);
        if (s->blend_ == AnimationBlendMode::Additive) {
            additive = true;
        } else if (!blending) {
            blending = true;
            firstLayer = s->layer_;
        } else if (s->layer_ != firstLayer) {
            oneLayer = false;
        }
    }
    if (list.empty()) return;
    Transform* root = transform();
    // Bind first: binding may add channels, and the sums below are cleared for every channel.
    bool skeletal = !additive;
    for (AnimationState* s : list) {
        skeletal &= Bind(sm, *s, s->binding_, s->bindingGeneration_, s->hints_, root)->skeletal;
    }
    // Blending states highest layer first, equal layers in their order (a stable insertion sort: a player has a
    // handful of states, and this runs every frame without allocating).
    std::vector<AnimationState*>& byLayer = sm.byLayer;
    if (!oneLayer) {
        byLayer.clear();
        for (AnimationState* s : list) {
            if (s->blend_ != AnimationBlendMode::Blend) continue;
            byLayer.push_back(s);
            for (std::size_t j = byLayer.size() - 1; j > 0 && byLayer[j - 1]->layer_ < byLayer[j]->layer_; --j)
                std::swap(byLayer[j - 1], byLayer[j]);
        }
    }
    if (skeletal) {
        const std::vector<AnimationState*>& order = oneLayer ? list : byLayer;
        SampleSkeleton(sm, order.size(), !oneLayer, [&](std::size_t i) {
            AnimationState& s = *order[i];
            const AnimationClip& clip = *s.clip_;
            const std::vector<float>& shared = clip.sharedKeyCoef();
            return SkeletonPart{&sm.bindings[static_cast<std::size_t>(s.binding_)], clip.packedTracks().data(),
                                shared.empty() ? nullptr : shared.data(), clip.packedTracks().size(),
                                static_cast<float>(LocalTime(s)), s.weight_, s.hints_.data() + clip.tracks().size(),
                                s.layer_};
        });
        return;
    }
    // The span of channels this sample drives (channels beyond it keep whatever sums they were left with:
    // nothing reads them before a sample that drives them clears them).
    int lo = 0, hi = 0;
    for (AnimationState* s : list) {
        const Sampler::ClipBinding& b = sm.bindings[static_cast<std::size_t>(s->binding_)];
        Widen(lo, hi, b.lo, b.hi);
    }
    ResetChannels(sm, !oneLayer, lo, hi);

    auto accumulate = [&](AnimationState* s, bool layered) {
        const Sampler::ClipBinding& b = sm.bindings[static_cast<std::size_t>(s->binding_)];
        const float t = static_cast<float>(LocalTime(*s));
        if (layered) Accumulate<true>(sm, b, *s, s->hints_.data(), t, s->weight_);
        else Accumulate<false>(sm, b, *s, s->hints_.data(), t, s->weight_);
    };
    if (oneLayer) {
        // One layer: the blend is each value's weighted mean, whatever the weights sum to.
        for (AnimationState* s : list) if (s->blend_ == AnimationBlendMode::Blend) accumulate(s, false);
    } else {
        for (std::size_t i = 0; i < byLayer.size(); ++i) {
            accumulate(byLayer[i], true);
            if (i + 1 == byLayer.size() || byLayer[i + 1]->layer_ != byLayer[i]->layer_) FoldLayer(sm, lo, hi);
        }
    }
    if (additive) {
        for (AnimationState* s : list) {
            if (s->blend_ != AnimationBlendMode::Additive) continue;
            const Sampler::ClipBinding& b = sm.bindings[static_cast<std::size_t>(s->binding_)];
            AccumulateAdditive(sm, b, *s, s->hints_.data(), static_cast<float>(LocalTime(*s)), s->weight_);
        }
    }
    Write(sm, lo, hi);
}

} // namespace dg
