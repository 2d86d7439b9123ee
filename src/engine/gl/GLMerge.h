#pragma once
// Small meshes carried into world space on the CPU and drawn from one buffer per view. The buffers of a view are
// kept from frame to frame and are rebuilt and sent again only when something in them changed (a mesh, a
// matrix, a tint): most props stand still, and a software renderer pays for every byte it is sent.
#include <cstdint>
#include <vector>

#include "engine/gl/GLShaders.h"
#include "engine/render/DrawList.h"

namespace dg::gl {

class MeshMerger {
public:
    MeshMerger() = default;
    ~MeshMerger();
    MeshMerger(const MeshMerger&) = delete;
    MeshMerger& operator=(const MeshMerger&) = delete;

    // Views are told apart by their order within the frame (cameras by depth, then eyes).
    void BeginFrame() { viewIndex_ = 0; }
    void BeginView();
    // Records one mesh submesh (tint and texture scale-offset baked into its vertices); returns the first
    // index of its triangles in this view's index buffer. The item must stay valid until EndView.
    std::uint32_t Add(const DrawItem& d, const float tint[4], const float st[4]);
    // The view's vertex array (with its index buffer); `sent` tells whether the buffers were rebuilt.
    GLuint EndView(bool& sent);

private:
    // What one merged draw was built from; equal keys give equal vertices.
    struct Key {
        std::uint64_t mesh = 0;
        std::uint32_t version = 0;
        int submesh = 0;
        float model[16], tint[4], st[4];
        bool operator==(const Key& o) const;
    };
    struct Slot {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<Key> keys;
        bool valid = false;
    };
    struct Pending {
        const DrawItem* item;
        std::uint32_t base; // first vertex in the view's vertex buffer
    };
    void Build();

    std::vector<Slot> slots_;
    std::size_t viewIndex_ = 0;
    std::vector<Key> keys_;
    std::vector<Pending> pending_;
    std::uint32_t vertices_ = 0, indices_ = 0;
    std::vector<GpuVertex> vertexData_;
    std::vector<std::uint32_t> indexData_;
};

} // namespace dg::gl
