#pragma once
// Position, rotation and scale of an object, local to its parent, with the world values derived on demand.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Re-parents; keepWorld keeps the world pose (the default), otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const; // null when out of range
    // A descendant by relative path "a/b/c" (inactive ones included); null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const; // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

    Vector3 position() const { const Matrix4x4& m = localToWorldMatrix(); return {m.m[12], m.m[13], m.m[14]}; }
    void set_position(Vector3 p);
    Quaternion rotation() const { localToWorldMatrix(); return worldRotation_; }
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { localToWorldMatrix(); return worldScale_; } // kept with the world matrix
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void set_right(Vector3 r) { set_rotation(Quaternion::FromToRotation(Vector3::right(), r)); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_up(Vector3 u) { set_rotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    // Inline when current: hit tests and skinning read world values of every bone on every query.
    const Matrix4x4& localToWorldMatrix() const {
        if (checked_ != clock_ || builtStamp_ != chainStamp_) Refresh();
        return world_;
    }
    Matrix4x4 worldToLocalMatrix() const { return WorldInverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    enum class Space { Self, World };
    void Translate(Vector3 t, Space space = Space::Self);
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

    // Changes whenever this transform's world pose may have changed: an edit of its own or of an ancestor's local
    // pose, or a new parent anywhere up the chain (physics and navigation sync by it). Never returns to a value
    // it had before (short of 2^32 edits).
    std::uint32_t changeVersion() const {
        if (checked_ != clock_) Check();
        return static_cast<std::uint32_t>(chainStamp_);
    }

private:
    friend class GameObject;
    friend class World;
    void Invalidate();
    void RemoveChild(Transform* child);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr; // the hierarchy is kept consistent by the engine: no dangling parents
    std::vector<Transform*> children_;
    // The world values are pulled, not pushed: an edit stamps only the edited transform with the next tick of one
    // clock for all transforms, and a reader finds the latest stamp up its chain (chainStamp_). The world matrix
    // is current while that latest stamp is the one it was built under: any edit up the chain is a later tick, so
    // it moves the latest stamp. The walk up the chain is done once per tick of the clock (checked_); readers
    // after a run of edits share it, parents first. A moved zombie no longer visits each of its bones.
    // The inverse of the world matrix, kept while the world matrix stands: a child placed in the world (a walker
    // under its group, every frame) inverts its parent's matrix each time otherwise.
    const Matrix4x4& WorldInverse() const;
    struct KeptInverse {
        Matrix4x4 m;
        std::uint64_t stamp = ~std::uint64_t{0}; // builtStamp_ it was taken from
    };
    mutable std::unique_ptr<KeptInverse> inverse_; // made on the first use: most bones are never inverted
    void Check() const;   // brings chainStamp_ up to the clock, parents first
    void Refresh() const; // Check, then the rebuild when the chain moved since the world matrix was built
    void RebuildWorld() const;
    static std::uint64_t NextStamp() { return ++clock_; }
    static inline std::uint64_t clock_ = 0; // ticks at every edit of any transform
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1}; // the product of the scales up to the root
    std::uint64_t stamp_ = NextStamp();                    // the clock at this transform's last own edit
    mutable std::uint64_t chainStamp_ = 0;                 // the latest stamp up the chain, itself included
    mutable std::uint64_t checked_ = ~std::uint64_t{0};    // the clock when chainStamp_ was last brought up
    mutable std::uint64_t builtStamp_ = ~std::uint64_t{0}; // chainStamp_ when the world values were built
};

} // namespace dg
