#pragma once
// One hit along a shot, and the ordered insertion every hit list is built with. A hit list stays in ascending
// distance from the shot's start, so the shot resolution can walk it front to back up to the penetration limit.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"

namespace KelProject {

class ZombiePartDetectOnHit;

// Whether `layer` is the layer LayerMask::NameToLayer(name) gives. The layer's own name is read first, and the
// search over every layer's name runs only when it matches: a hit list asks this of every hit it counts.
inline bool IsLayerNamed(int layer, std::string_view name) {
    return dg::LayerMask::LayerToName(layer) == name && dg::LayerMask::NameToLayer(name) == layer;
}

struct BulletHit {
    dg::Ref<dg::Transform> hitObject; // the bone of a body-part shape, the equipment piece or the world object
    dg::Vector3 hitPosition;          // where the shot met it
    float distance = 0.f;             // from the shot's start: the sort key
    // The part detector on hitObject's object when the shot met a hit shape (the shape's own, so the resolution
    // need not search the object's components for it again); empty otherwise.
    dg::Ref<ZombiePartDetectOnHit> detector;

    // Inserts hit behind every entry that is not farther, so equal distances keep the order they arrived in.
    static void InsertOrdered(const BulletHit& hit, std::vector<BulletHit>& list) {
        list.push_back(hit);
        std::size_t i = list.size() - 1;
        while (i > 0 && list[i - 1].distance > hit.distance) {
            list[i] = std::move(list[i - 1]);
            --i;
        }
        list[i] = hit;
    }
};

} // namespace KelProject
