#pragma once
// Position, rotation and scale of an object, local to its parent, with the world values derived on demand.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

// The children of a transform in order. The first few are held in the transform itself: an edit's walk down a
// skeleton reads every bone's children, and a bone has one to three, so the walk finds them on the line it read
// the bone's flags from rather than on a block of the heap of its own. More spill to the heap, all of them.
class TransformChildren {
public:
    static constexpr std::uint32_t kHeld = 3;
    TransformChildren() = default;
    TransformChildren(const TransformChildren&) = delete;
    TransformChildren& operator=(const TransformChildren&) = delete;
    ~TransformChildren() { if (data_ != held_) delete[] data_; }

    Transform* const* begin() const { return data_; }
    Transform* const* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Transform* operator[](std::size_t i) const { return data_[i]; }
    std::vector<Transform*> ToVector() const { return {begin(), end()}; }
    // Puts t at index (at most size()), the ones from there on one later.
    void Insert(std::size_t index, Transform* t);
    void PushBack(Transform* t) { Insert(size_, t); }
    // Takes t out (every entry of it), the ones after it one earlier.
    void Erase(const Transform* t);

private:
    Transform** data_ = held_;
    std::uint32_t size_ = 0, capacity_ = kHeld;
    Transform* held_[kHeld];
};

// Aligned to a cache line: the component's fields before it fill whole lines, so the fields an edit's walk reads of
// each node it reaches (the first ones below) lie on one line.
class alignas(64) Transform final : public Component {
    // First, side by side: what an edit's walk down the hierarchy reads and writes on every node it reaches, so
    // a walker's move touches one cache line of each bone.
    Transform* parent_ = nullptr; // the hierarchy is kept consistent by the engine: no dangling parents
    TransformChildren children_;
    std::uint32_t version_ = 0;
    mutable bool dirty_ = true;

public:
    // Set when the world pose changed; cleared by whoever consumes it.
    bool hasChanged = true;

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
    // Both local values with one invalidation: the same local values and world matrices as set_localPosition
    // then set_localRotation, and new change versions on the same transforms (the clip player writes bones so).
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);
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

    // Inline when clean: hit tests and skinning read world values of every bone on every query.
    const Matrix4x4& localToWorldMatrix() const {
        if (dirty_) RebuildWorld();
        return world_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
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

    // Increments whenever this transform's world pose may have changed (physics syncs by it).
    std::uint32_t changeVersion() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    void Invalidate();
    // The walk below an edited transform and the rebuild up a stale chain call themselves inside the engine
    // library only; hidden, they are direct calls rather than calls through the library's import table.
    [[gnu::visibility("hidden")]] void MarkSubtreeStale();
    [[gnu::visibility("hidden")]] void Rebuild() const;
    void RemoveChild(Transform* child);
    void StoreLocalRotation(Quaternion q); // normalised; no invalidation

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    void RebuildWorld() const;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1}; // the product of the scales up to the root
};

} // namespace dg
