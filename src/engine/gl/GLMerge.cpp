#include "engine/gl/GLMerge.h"

#include <cmath>
#include <cstring>

#include "engine/render/Mesh.h"

namespace dg::gl {
namespace {
// A colour channel that is not a number would reach the byte conversion undefined: it reads as 0.
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }
} // namespace

bool MeshMerger::Key::operator==(const Key& o) const {
    return mesh == o.mesh && version == o.version && submesh == o.submesh &&
           std::memcmp(model, o.model, sizeof model) == 0 && std::memcmp(tint, o.tint, sizeof tint) == 0 &&
           std::memcmp(st, o.st, sizeof st) == 0;
}

MeshMerger::~MeshMerger() {
    for (Slot& s : slots_) {
        glDeleteVertexArrays(1, &s.vao);
        GLuint buffers[2] = {s.vbo, s.ibo};
        glDeleteBuffers(2, buffers);
    }
}

void MeshMerger::BeginView() {
    keys_.clear();
    pending_.clear();
    vertices_ = indices_ = 0;
}

std::uint32_t MeshMerger::Add(const DrawItem& d, const float tint[4], const float st[4]) {
    Key k;
    k.mesh = d.mesh->uid();
    k.version = d.mesh->version();
    k.submesh = d.submesh;
    std::memcpy(k.model, d.model.m.data(), sizeof k.model);
    std::memcpy(k.tint, tint, sizeof k.tint);
    std::memcpy(k.st, st, sizeof k.st);
    keys_.push_back(k);
    pending_.push_back(Pending{&d, vertices_});
    vertices_ += static_cast<std::uint32_t>(d.mesh->vertexCount());
    std::uint32_t first = indices_;
    indices_ += static_cast<std::uint32_t>(d.mesh->GetTriangles(d.submesh).size());
    return first;
}

GLuint MeshMerger::EndView(bool& sent) {
    if (viewIndex_ >= slots_.size()) {
        slots_.emplace_back();
        CreateVertexArray(slots_.back().vao, slots_.back().vbo, slots_.back().ibo);
    }
    Slot& slot = slots_[viewIndex_++];
    sent = !(slot.valid && slot.keys == keys_);
    if (sent) {
        Build();
        glBindVertexArray(slot.vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData_.size() * sizeof(GpuVertex)), vertexData_.data(),
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData_.size() * sizeof(std::uint32_t)),
                     indexData_.data(), GL_DYNAMIC_DRAW);
        slot.keys.swap(keys_);
        slot.valid = true;
    }
    return slot.vao;
}

void MeshMerger::Build() {
    vertexData_.clear();
    indexData_.clear();
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        const DrawItem& d = *pending_[k].item;
        const Key& key = keys_[k];
        const Mesh& m = *d.mesh;
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv();
        const auto& c = m.colors();
        const Matrix4x4& x = d.model;
        for (std::size_t i = 0; i < v.size(); ++i) {
            Vector3 p = x.MultiplyPoint3x4(v[i]);
            Vector3 nn = x.MultiplyVector(i < n.size() ? n[i] : Vector3(0, 0, -1));
            Vector2 t = i < uv.size() ? uv[i] : Vector2();
            Color col = i < c.size() ? c[i] : Color::white();
            Color32 tinted(Color(Finite(col.r * key.tint[0]), Finite(col.g * key.tint[1]), Finite(col.b * key.tint[2]),
                                 Finite(col.a * key.tint[3])));
            vertexData_.push_back(GpuVertex{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z},
                                            {t.x * key.st[0] + key.st[2], t.y * key.st[1] + key.st[3]},
                                            {tinted.r, tinted.g, tinted.b, tinted.a}});
        }
        for (int i : m.GetTriangles(d.submesh)) indexData_.push_back(pending_[k].base + static_cast<std::uint32_t>(i));
    }
}

} // namespace dg::gl
