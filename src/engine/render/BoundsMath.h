#pragma once
// Box helpers the renderers need on top of the shared Bounds type.
#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/physics/Bounds.h"

namespace dg {

// The axis-aligned box around a box carried through an affine matrix (local bounds to world bounds).
inline Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(b.center);
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
                           std::fabs(m(row, 2)) * b.extents.z;
    }
    return out;
}

} // namespace dg
