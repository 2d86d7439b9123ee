#pragma once
// Inside the clip player: which transforms and properties each clip drives for one player, and the buffers
// that blend the states' values before they are written. Private to src/engine/anim.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"

namespace dg {

struct Animation::Sampler {
    // Blend lanes of a bone: position x, y, z (0-2), rotation quaternion x, y, z, w (3-6), scale x, y, z (7-9),
    // two lanes of padding. Every lane has its own weight sum, so that layers fold lane by lane.
    static constexpr int kLanes = 12;
    static constexpr int kPosition = 0, kRotation = 3, kScale = 7;

    struct Sums {
        alignas(16) float w[kLanes] = {};
        alignas(16) float v[kLanes] = {};
        void Clear() {
            for (float& x : w) x = 0.f;
            for (float& x : v) x = 0.f;
        }
    };

    // The fields every sample touches come first, so that a bone's hot part is two cache lines.
    struct Bone {
        Transform* live = nullptr; // target, read once per sample (no game code runs while the sums are made)
        Quaternion reference;      // contributions are brought to this one's hemisphere before they are summed
        bool hasReference = false;
        bool hasAdditive = false;
        std::uint16_t layerMask = 0; // AnimatedProperty bits the layer being summed touched (0: none)
        Sums total;
        // Layers and additive states only.
        Sums layer;
        alignas(16) float remaining[kLanes] = {};
        Vector3 addPosition;
        Quaternion addRotation;
        Vector3 addScale;
    };

    struct Float {
        Ref<AnimatedProperties> target;
        std::string property;
        float totalW = 0.f, totalV = 0.f, layerW = 0.f, layerV = 0.f, remaining = 1.f;
    };

    // The channels one clip drives on this player: per clip bone and per named-float track, -1 when absent.
    struct ClipBinding {
        // One per clip bone found on this player, in clip order: what the sampling loop needs and nothing else.
        struct Op {
            int channel;                             // index into bones
            int bone;                                // index into the clip's bones
            const AnimationClip::PackedTrack* packed; // the bone's packed track, or null
            int hint;                                // index into a state's hints for the packed track
            std::uint16_t mask;
            // The packed track is the three Euler angles alone, x, y, z in its first three lanes: how this game's
            // clips key a bone's turn (the Euler case of Accumulate).
            bool euler;
        };
        const AnimationClip* clip = nullptr;
        std::uint64_t version = 0;
        std::vector<Op> ops;
        // The channels the ops drive lie in [lo, hi): a sample clears, folds and writes that span alone, not
        // every bone any clip of the player has bound.
        int lo = 0, hi = 0;
        std::vector<int> bones;
        std::vector<int> floats;
        bool complete = true; // every path and property was found
        bool stale = false;   // look the missing ones up again before the next use
        // Every bone found is a packed position-and-quaternion track and no named float is bound: the usual
        // skeletal clip, which the sampler blends in registers (SampleSkeleton).
        bool skeletal = false;
        // Skeletal clips: per op, its channel (low 16 bits) and its packed track (high 16 bits).
        std::vector<std::uint32_t> skeleton;
    };

    std::vector<Ref<Transform>> targets; // the transform of each bone channel (kept apart: every sample reads all)
    std::vector<Bone> bones;
    std::vector<Float> floats;
    std::vector<ClipBinding> bindings;
    std::uint64_t generation = 1;
    std::vector<AnimationState*> contributors; // scratch, reused every frame
    std::vector<AnimationState*> byLayer;      // scratch: the blending contributors, highest layer first
    std::vector<int> startHints;               // scratch: an additive state's key hints for its first frame

    void Clear() {
        targets.clear();
        bones.clear();
        floats.clear();
        bindings.clear();
        ++generation;
    }
};

} // namespace dg
