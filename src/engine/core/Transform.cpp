#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/TransformEdits.h"
#include "engine/core/World.h"

namespace dg {

std::uint64_t TransformEdits::count = 0;

// What an edit's walk reads of a node, on the one line the transform's alignment gives it.
static_assert(sizeof(Component) % 64 == 0);
static_assert(sizeof(Transform*) + sizeof(TransformChildren) + sizeof(std::uint32_t) + 2 * sizeof(bool) <= 64);

void TransformChildren::Insert(std::size_t index, Transform* t) {
    if (size_ == capacity_) {
        Transform** grown = new Transform*[capacity_ * 2];
        std::copy(data_, data_ + size_, grown);
        if (data_ != held_) delete[] data_;
        data_ = grown;
        capacity_ *= 2;
    }
    std::copy_backward(data_ + index, data_ + size_, data_ + size_ + 1);
    data_[index] = t;
    ++size_;
}

void TransformChildren::Erase(const Transform* t) {
    Transform** last = std::remove(data_, data_ + size_, t);
    size_ = static_cast<std::uint32_t>(last - data_);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::Invalidate() {
    ++TransformEdits::count; // once an edit: its readers only ask whether it moved
    ++version_;
    hasChanged = true;
    if (!dirty_) MarkSubtreeStale();
}

// A clean transform and everything under it turn stale and take new versions. Below a dirty transform the
// subtree is dirty already (a child is only ever cleaned after its parent) and every version there has been
// raised since anyone last read its world pose (a read cleans the chain above it), so the walk stops there.
void Transform::MarkSubtreeStale() {
    dirty_ = true;
    // The children lie apart on the heap: all of their lines are asked for before the first is written, so the
    // misses of a bone's children overlap instead of following one another down the walk.
    for (const Transform* c : children_) __builtin_prefetch(&c->version_, 1);
    for (Transform* c : children_) {
        ++c->version_;
        c->hasChanged = true;
        if (!c->dirty_) c->MarkSubtreeStale();
    }
}

namespace {

// Quaternion::Normalize to the bit, without its divisions when the length rounds to 1 (q / 1 is q): stored
// rotations are normalised already, and the divisions sit on the critical path of every bone's rebuild.
// (Always inline: as a call it cost more than the divisions it saves, and every rebuild takes two.)
[[gnu::always_inline]] inline Quaternion NormalizeUnit(Quaternion q) {
    return std::sqrt(Quaternion::Dot(q, q)) == 1.f ? q : Quaternion::Normalize(q);
}

// Quaternion::Inverse to the bit, without its divisions when the squared length is 1 (x / 1 is x): a world
// rotation mostly is, and every walker's turn in the world goes through its parent's inverse.
[[gnu::always_inline]] inline Quaternion InverseUnit(Quaternion q) {
    return Quaternion::Dot(q, q) == 1.f ? Quaternion(-q.x, -q.y, -q.z, q.w) : Quaternion::Inverse(q);
}

// Four floats in one register (GCC vector extension); loads and stores go through memcpy.
using Lanes = float __attribute__((vector_size(16)));
Lanes Load(const float* p) { Lanes v; std::memcpy(&v, p, sizeof v); return v; }
void Store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

} // namespace

void Transform::RebuildWorld() const { Rebuild(); }

void Transform::Rebuild() const {
    // A stale parent first, up the chain, before anything of this transform is held in registers: nothing of this
    // level lives across the call (the local matrix's terms were saved and restored around it).
    const Transform* const up = parent_;
    if (up && up->dirty_) up->Rebuild();
    // The local matrix as Matrix4x4::TRS builds it and the world one as the parent's times it, column by column
    // in four-lane registers: the same products and sums in the same order as the 4x4 product, so every entry
    // equals that path's to the bit, but without building the local matrix as a Matrix4x4 and copying both
    // through glm's types. A crowd's hit test rebuilds every bone after each animation step.
    const Quaternion q = NormalizeUnit(localRotation_);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const Vector3 s = localScale_, t = localPosition_;
    const Lanes local[4] = {{(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0.f},
                            {2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0.f},
                            {2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0.f},
                            {t.x, t.y, t.z, 1.f}};
    float* w = world_.m.data();
    if (up) {
        const float* p = up->world_.m.data();
        const Lanes p0 = Load(p), p1 = Load(p + 4), p2 = Load(p + 8), p3 = Load(p + 12);
        for (int c = 0; c < 4; ++c) {
            const Lanes& l = local[c];
            Store(w + 4 * c, p0 * l[0] + p1 * l[1] + p2 * l[2] + p3 * l[3]);
        }
        worldRotation_ = NormalizeUnit(up->worldRotation_ * localRotation_);
        worldScale_ = Vector3::Scale(localScale_, up->worldScale_);
    } else {
        for (int c = 0; c < 4; ++c) Store(w + 4 * c, local[c]);
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::set_localPosition(Vector3 p) { localPosition_ = p; Invalidate(); }
// Quaternion::Normalize to the bit (the same sum, square root and four divisions, the divisions in one register).
// The quaternion comes in two registers; left to itself the compiler stores both halves and reads them back as one
// 16-byte load, which the processor cannot forward from two stores, and every bone of a crowd paid that stall each
// frame. The empty asm keeps each component in a register of its own, so they are gathered without memory.
[[gnu::always_inline]] inline void Transform::StoreLocalRotation(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    asm("" : "+x"(x), "+x"(y), "+x"(z), "+x"(w));
    const float n = std::sqrt(Quaternion::Dot(Quaternion(x, y, z, w), Quaternion(x, y, z, w)));
    if (n < Mathf::Epsilon || !std::isfinite(n)) {
        localRotation_ = Quaternion::identity();
    } else {
        const Lanes v = Lanes{x, y, z, w} / n;
        localRotation_ = Quaternion(v[0], v[1], v[2], v[3]);
    }
}

void Transform::set_localRotation(Quaternion q) {
    StoreLocalRotation(q);
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    StoreLocalRotation(q);
    Invalidate();
}

void Transform::set_localScale(Vector3 s) { localScale_ = s; Invalidate(); }

namespace {

// The local values that put a transform under `parent` (or at the root) at a world position and rotation; each
// reads only the parent, so a position and a rotation can be set in either order or at once.
Vector3 LocalPositionFor(const Transform* parent, Vector3 p) { return parent ? parent->InverseTransformPoint(p) : p; }
[[gnu::always_inline]] inline Quaternion LocalRotationFor(const Transform* parent, Quaternion q) {
    q = NormalizeUnit(q);
    return parent ? NormalizeUnit(InverseUnit(parent->rotation()) * q) : q;
}

} // namespace

void Transform::set_position(Vector3 p) {
    localPosition_ = LocalPositionFor(parent_, p);
    Invalidate();
}

void Transform::set_rotation(Quaternion q) {
    localRotation_ = LocalRotationFor(parent_, q);
    Invalidate();
}

// The values of set_position then set_rotation, with one invalidation.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = LocalPositionFor(parent_, p);
    localRotation_ = LocalRotationFor(parent_, q);
    Invalidate();
}

namespace {

// The last world matrix inverted on this thread and its inverse. A walker placed in the world each frame inverts
// its group's matrix, the same one for every walker and every frame, and the inverse costs a few hundred
// instructions; it is a function of the matrix's bits alone, so the kept one is taken whenever they match.
const Matrix4x4& InverseOf(const Matrix4x4& world) {
    thread_local Matrix4x4 last = Matrix4x4::identity(), inverse = Matrix4x4::identity().inverse();
    if (std::memcmp(last.m.data(), world.m.data(), sizeof(float) * 16) != 0) {
        last = world;
        inverse = world.inverse();
    }
    return inverse;
}

} // namespace

Vector3 Transform::InverseTransformPoint(Vector3 p) const { return InverseOf(localToWorldMatrix()).MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return InverseOf(localToWorldMatrix()).MultiplyVector(v); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->IsAlive() && c->gameObject()->name() == part) { next = c; break; }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) if (t == other) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) { children_.Erase(child); }

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    GameObject* go = gameObject();
    if (parent) {
        parent->children_.PushBack(this);
        // A child lives in its parent's scene.
        int scene = parent->gameObject()->sceneHandle();
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = scene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    if (keepWorld) {
        localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation_ = parent ? Quaternion::Normalize(Quaternion::Inverse(parent->rotation()) * wr) : wr;
        if (parent) {
            Vector3 ps = parent->lossyScale();
            auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
    }
    Invalidate();
    if (go && !World::Get().constructing) {
        World::Get().RefreshActive(go, parent ? parent->gameObject()->activeInHierarchy() : true);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    TransformChildren& v = parent_->children_;
    v.Erase(this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.Insert(static_cast<std::size_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

void Transform::DetachChildren() {
    const std::vector<Transform*> copy = children_.ToVector();
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::Translate(Vector3 t, Space space) {
    set_position(position() + (space == Space::World ? t : TransformDirection(t)));
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) set_localRotation(localRotation_ * q);
    else set_rotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self) axis = TransformDirection(axis);
    set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

} // namespace dg
