/*
 * Gathers a view's small meshes and writes them, already transformed, into one still and one
 * moving buffer. Each frame starts with BeginFrame; each view then runs BeginView, Add for every
 * item, and EndView, which uploads and steps to the next view's slot. Add only records keys and
 * offsets, and Build later produces the vertices in that same order, so the index positions Add
 * returned hold once EndView has run. A slot keeps its keys between frames, which is how an
 * unchanged still buffer is recognised.
 */
#include "engine/gl/GLMerge.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Mesh.h"

namespace dg::gl {
namespace {
// A colour channel that is not a number would reach the byte conversion undefined: it reads as 0.
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }
} // namespace

// Comparing bytes makes a NaN equal to itself, so a bad matrix does not force an upload every
// frame. 0 and -0 count as different, which only costs a rebuild.
bool MeshMerger::Key::operator==(const Key& o) const {
    return mesh == o.mesh && version == o.version && submesh == o.submesh &&
           std::memcmp(model, o.model, sizeof model) == 0 && std::memcmp(tint, o.tint, sizeof tint) == 0 &&
           std::memcmp(st, o.st, sizeof st) == 0;
}

MeshMerger::~MeshMerger() {
    for (Slot& s : slots_) {
        for (Buffer* b : {&s.still, &s.moving}) {
            glDeleteVertexArrays(1, &b->vao);
            GLuint buffers[2] = {b->vbo, b->ibo};
            glDeleteBuffers(2, buffers);
        }
    }
}

void MeshMerger::Group::Clear() {
    keys.clear();
    pending.clear();
    vertices = indices = 0;
}

MeshMerger::Slot& MeshMerger::CurrentSlot() {
    // One new slot is enough, because viewIndex_ advances by one per EndView.
    if (viewIndex_ >= slots_.size()) {
        slots_.emplace_back();
        CreateVertexArray(slots_.back().still.vao, slots_.back().still.vbo, slots_.back().still.ibo);
        CreateVertexArray(slots_.back().moving.vao, slots_.back().moving.vbo, slots_.back().moving.ibo);
    }
    return slots_[viewIndex_];
}

void MeshMerger::BeginView() {
    still_.Clear();
    moving_.Clear();
}

std::uint32_t MeshMerger::Add(const DrawItem& d, const float tint[4], const float st[4], bool& moving) {
    Key k;
    k.mesh = d.mesh->uid();
    k.version = d.mesh->version();
    k.submesh = d.submesh;
    std::memcpy(k.model, d.model.m.data(), sizeof k.model);
    std::memcpy(k.tint, tint, sizeof k.tint);
    std::memcpy(k.st, st, sizeof k.st);
    // The renderer and submesh name the item from frame to frame (an address reused by a new renderer only
    // makes it count as moving for a while).
    Slot& slot = CurrentSlot();
    // The low six bits carry the submesh and the rest the address: submesh 3 of a renderer at
    // address 1000 gets 64003.
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(d.renderer)) * 64u +
                    static_cast<std::uint64_t>(static_cast<unsigned>(d.submesh) & 63u);
    auto [it, fresh] = slot.seen.try_emplace(id);
    Seen& seen = it->second;
    if (fresh) {
        seen.key = k;
        seen.changed = frame_ - kSettleFrames; // a newcomer joins the still buffer at once
    } else if (!(seen.key == k)) {
        // A key that changes in frame 100 keeps its item in the moving buffer through frame 129;
        // in frame 130 the difference reaches 30 and it returns to the still one.
        seen.key = k;
        seen.changed = frame_;
    }
    seen.used = frame_;
    // Items without a renderer share ids, so their history says nothing about them; they go to the
    // still group.
    moving = d.renderer && frame_ - seen.changed < kSettleFrames;
    Group& g = moving ? moving_ : still_;
    g.keys.push_back(k);
    g.pending.push_back(Pending{&d, g.vertices});
    g.vertices += static_cast<std::uint32_t>(d.mesh->vertexCount());
    // Read before the count grows: after a mesh of 24 vertices and 36 indices, the next item gets
    // base 24 and first index 36.
    std::uint32_t first = g.indices;
    g.indices += static_cast<std::uint32_t>(d.mesh->GetTriangles(d.submesh).size());
    return first;
}

MeshMerger::Arrays MeshMerger::EndView() {
    Slot& slot = CurrentSlot();
    ++viewIndex_;
    Arrays out;
    out.still = slot.still.vao;
    out.moving = slot.moving.vao;
    // The keys are compared in order, so a mere reordering also rebuilds; the offsets Add returned
    // depend on that order.
    out.stillSent = !(slot.valid && slot.keys == still_.keys);
    if (out.stillSent) {
        Build(still_);
        Send(slot.still);
        // Swapped only after Build, which reads still_.keys. The old keys left behind are cleared
        // by the next BeginView.
        slot.keys.swap(still_.keys);
        slot.valid = true;
    }
    out.movingItems = static_cast<int>(moving_.pending.size());
    if (out.movingItems > 0) {
        Build(moving_);
        Send(slot.moving);
    }
    // Items out of view for a while are forgotten (their renderers may be gone).
    if (frame_ % 300 == 0) {
        for (auto it = slot.seen.begin(); it != slot.seen.end();) {
            if (frame_ - it->second.used > 300) it = slot.seen.erase(it);
            else ++it;
        }
    }
    return out;
}

void MeshMerger::Send(const Buffer& b) {
    // Bound first, because the index upload below goes to the index buffer of the bound vertex
    // array.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData_.size() * sizeof(GpuVertex)), vertexData_.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData_.size() * sizeof(std::uint32_t)),
                 indexData_.data(), GL_DYNAMIC_DRAW);
}

void MeshMerger::Build(const Group& g) {
    vertexData_.clear();
    indexData_.clear();
    for (std::size_t k = 0; k < g.pending.size(); ++k) {
        const DrawItem& d = *g.pending[k].item;
        const Key& key = g.keys[k];
        const Mesh& m = *d.mesh;
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv();
        const auto& c = m.colors();
        const Matrix4x4& x = d.model;
        // Every vertex of the mesh is copied, even those the submesh does not use, to agree with
        // the vertexCount that Add reserved.
        for (std::size_t i = 0; i < v.size(); ++i) {
            Vector3 p = x.MultiplyPoint3x4(v[i]);
            Vector3 nn = x.MultiplyVector(i < n.size() ? n[i] : Vector3(0, 0, -1));
            Vector2 t = i < uv.size() ? uv[i] : Vector2();
            Color col = i < c.size() ? c[i] : Color::white();
            Color32 tinted(Color(Finite(col.r * key.tint[0]), Finite(col.g * key.tint[1]), Finite(col.b * key.tint[2]),
                                 Finite(col.a * key.tint[3])));
            // Scale and offset are applied to the uv here: scale 2 and offset 0.5 turn 0.25 into
            // 1.
            vertexData_.push_back(GpuVertex{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z},
                                            {t.x * key.st[0] + key.st[2], t.y * key.st[1] + key.st[3]},
                                            {tinted.r, tinted.g, tinted.b, tinted.a}});
        }
        // Mesh indices start at the mesh's own first vertex: index 3 with base 24 becomes 27.
        for (int i : m.GetTriangles(d.submesh)) indexData_.push_back(g.pending[k].base + static_cast<std::uint32_t>(i));
    }
}

} // namespace dg::gl
