#pragma once
// One hit along a shot, and the ordered insertion every hit list is built with. A hit list stays in ascending
// distance from the shot's start, so the shot resolution can walk it front to back up to the penetration limit.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace KelProject {

struct BulletHit {
    dg::Ref<dg::Transform> hitObject; // the bone of a body-part shape, the equipment piece or the world object
    dg::Vector3 hitPosition;          // where the shot met it
    float distance = 0.f;             // from the shot's start: the sort key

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
