#pragma once
// The frame walk and the back-end seam. Once a frame (Phase::Render) the walk advances particles and trails,
// then for every enabled camera (by depth) and every eye it culls the renderers, collects their geometry into
// a ViewPlan and hands that to the back end. The null back end (the default, used by every test) draws
// nothing; the GL back end (src/engine/gl) draws the same plans.
#include <functional>
#include <memory>

#include "engine/render/DrawList.h"

namespace dg {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(const FrameGlobals& globals) {}
    virtual void DrawView(const ViewPlan& view, const FrameGlobals& globals) {}
    virtual void EndFrame() {}
};

// Components on a camera's object that want to hear about each of its renders (once per eye in stereo)
// inherit this next to Component. Camera::current() and stereoActiveEye() tell which one is running.
class CameraEvents {
public:
    virtual ~CameraEvents() = default;
    virtual void OnPreCull() {}    // before culling: the culling mask may still change for this eye
    virtual void OnPreRender() {}  // after culling, before drawing
    virtual void OnPostRender() {} // after drawing
};

// Handed to Renderer::Collect while one view is built.
struct DrawContext {
    ViewPlan& view;
    const Camera& camera;
    Vector3 eye, forward, up, right; // the eye's world pose (billboards face it)
    std::int64_t frame;
    // The camera's values for the whole view, worked out once: the height of the view one unit from the eye
    // (perspective) or at any distance (orthographic).
    float viewHeightPerDistance = 0.f;
    float orthographicHeight = 0.f;
    bool orthographic = false;

    // Fills in the camera's per-view values above (the walk calls it once a view; without it PixelHeight asks
    // the camera on every call, with the same result).
    void PrepareCamera();
    // Pixels tall that something `worldSize` across at `centre` stands in this view.
    float PixelHeight(const Vector3& centre, float worldSize) const;
    // A mesh submesh drawn with a model matrix. The item is built in place in the view's list; the reference
    // holds until the next item is added.
    DrawItem& AddMesh(const Renderer& r, const Mesh& mesh, int submesh, const Matrix4x4& model, const Material* m,
                      const Vector3& centre);
    // Dynamic geometry: append vertices (world space) and indices relative to the returned base, then call
    // AddDynamic with the first index; null when nothing was appended.
    std::uint32_t BaseVertex() const { return static_cast<std::uint32_t>(view.vertices.size()); }
    std::uint32_t FirstIndex() const { return static_cast<std::uint32_t>(view.indices.size()); }
    DrawItem* AddDynamic(const Renderer& r, const Material* m, std::uint32_t firstIndex, const Vector3& centre);
    // A quad of four vertices (in the order lower-left, lower-right, upper-left, upper-right).
    void AddQuad(const DynVertex& ll, const DynVertex& lr, const DynVertex& ul, const DynVertex& ur);
};

class Graphics {
public:
    // Null restores the null back end.
    static void SetBackend(std::shared_ptr<RenderBackend> backend);
    static RenderBackend& backend();
    // One frame of drawing; the engine runs it in Phase::Render. Benchmarks call it to time the walk.
    static void RenderFrame();
    // What the last frame drew.
    struct Stats {
        int views = 0;
        int items = 0;     // draw items handed to the back end
        int culled = 0;
        int particles = 0; // live particles simulated
    };
    static const Stats& lastFrameStats();

    // Materials used by renderers without one.
    static const std::shared_ptr<Material>& DefaultMeshMaterial();     // "Standard", white
    static const std::shared_ptr<Material>& DefaultSpriteMaterial();   // "Sprites/Default"
    static const std::shared_ptr<Material>& DefaultParticleMaterial(); // "Particles/Alpha Blended", round dot
    static const std::shared_ptr<Material>& DefaultLineMaterial();     // "Sprites/Default"
};

} // namespace dg
