#pragma once
// Small meshes carried into world space on the CPU and drawn from one buffer per view. The buffers of a view are
// kept from frame to frame and are rebuilt and sent again only when something in them changed (a mesh, a
// matrix, a tint): most props stand still, and a software renderer pays for every byte it is sent. What moved
// in the last frames (the gun and the hands before the camera, a swinging sign) goes into a second, small buffer
// built every frame, so that it does not send the whole room again with it.
#include <cstdint>
#include <unordered_map>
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
    void BeginFrame() {
        viewIndex_ = 0;
        ++frame_;
    }
    void BeginView();
    // Records one mesh submesh (tint and texture scale-offset baked into its vertices); returns the first
    // index of its triangles in its buffer's index buffer, and `moving` tells which of the view's two buffers
    // it went to. The item must stay valid until EndView.
    std::uint32_t Add(const DrawItem& d, const float tint[4], const float st[4], bool& moving);
    struct Arrays {
        GLuint still = 0, moving = 0; // vertex arrays with their index buffers
        bool stillSent = false;       // the still buffer changed and was sent again
        int movingItems = 0;
    };
    Arrays EndView();

    // An item whose key changed within this many frames is drawn from the moving buffer.
    static constexpr std::int64_t kSettleFrames = 30;

private:
    // What one merged draw was built from; equal keys give equal vertices.
    struct Key {
        std::uint64_t mesh = 0;
        std::uint32_t version = 0;
        int submesh = 0;
        float model[16], tint[4], st[4];
        bool operator==(const Key& o) const;
    };
    struct Buffer {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    // What an item (a renderer's submesh) drew with last, and when that last changed.
    struct Seen {
        Key key;
        std::int64_t changed = 0, used = 0;
    };
    struct Slot {
        Buffer still, moving;
        std::vector<Key> keys; // the still buffer's
        bool valid = false;
        std::unordered_map<std::uint64_t, Seen> seen;
    };
    struct Pending {
        const DrawItem* item;
        std::uint32_t base; // first vertex in its buffer
    };
    struct Group {
        std::vector<Key> keys;
        std::vector<Pending> pending;
        std::uint32_t vertices = 0, indices = 0;
        void Clear();
    };
    Slot& CurrentSlot();
    void Build(const Group& g);
    void Send(const Buffer& b);

    std::vector<Slot> slots_;
    std::size_t viewIndex_ = 0;
    std::int64_t frame_ = 0;
    Group still_, moving_;
    std::vector<GpuVertex> vertexData_;
    std::vector<std::uint32_t> indexData_;
};

} // namespace dg::gl
