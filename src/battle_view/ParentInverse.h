#pragma once
// The inverse of one parent's world matrix, kept while the parent's change count stays. A piece that is moved to
// a world point many times a frame under the same parent (a hit sound's channel, a flying damage number) pays
// Transform::set_position's inversion of the parent's matrix every time; this inverts it once per change of the
// parent. It is the same inverse of the same matrix, so the piece lands where set_position puts it, to the bit.
// Main thread only, as every transform edit.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"

namespace KelProject {

// Where t stands in the world, as its next rebuild puts it: its parent's world matrix times its local position
// (the same products and sums in the same order as the rebuild's, so the same bits as t.position()), without
// rebuilding t. For a piece just moved and then turned or moved again before anything else reads it: reading
// position() there rebuilt its matrix only for the next write to mark it stale again.
inline dg::Vector3 PlacedPosition(const dg::Transform& t) {
    const dg::Transform* parent = t.parent();
    return parent ? parent->localToWorldMatrix().MultiplyPoint3x4(t.localPosition()) : t.localPosition();
}

class ParentInverse {
public:
    // t.set_position(at), with the kept inverse of t's parent.
    void SetPosition(dg::Transform& t, dg::Vector3 at) {
        dg::Transform* parent = t.parent();
        if (!parent) {
            t.set_position(at);
            return;
        }
        t.set_localPosition(Inverse(*parent).MultiplyPoint3x4(at));
    }
    // t.set_position(at) the same way, left out when it would leave t's local position as it is (to the bit):
    // a write marks t and all it carries changed. Whether it wrote.
    bool MoveTo(dg::Transform& t, dg::Vector3 at) {
        dg::Transform* parent = t.parent();
        const dg::Vector3 local = parent ? Inverse(*parent).MultiplyPoint3x4(at) : at;
        if (dg::SameBits(local, t.localPosition())) return false;
        t.set_localPosition(local);
        return true;
    }
    // t.SetPositionAndRotation(at, rotation), the same way.
    void SetPositionAndRotation(dg::Transform& t, dg::Vector3 at, dg::Quaternion rotation) {
        SetPosition(t, at);
        t.set_rotation(rotation);
    }

private:
    const dg::Matrix4x4& Inverse(dg::Transform& parent) {
        // Brought up to date first: a dirty transform does not count a further change above it again.
        const dg::Matrix4x4& world = parent.localToWorldMatrix();
        if (parent_.get() != &parent || version_ != parent.changeVersion()) {
            parent_ = &parent;
            version_ = parent.changeVersion();
            inverse_ = world.inverse();
        }
        return inverse_;
    }

    dg::Ref<dg::Transform> parent_;
    std::uint32_t version_ = 0;
    dg::Matrix4x4 inverse_;
};

} // namespace KelProject
