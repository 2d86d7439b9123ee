#pragma once
// The OpenGL 3.3 back end: forward shading of the frame walk's view plans. Small meshes (every primitive) are
// merged into one buffer per view, kept while nothing in it moves (what moved lately has a small buffer of its
// own); bigger meshes that share a mesh, material and texture are drawn instanced in one call; dynamic geometry
// (sprites, text, particles, lines, trails) is batched by material and texture. Create it with a current GL
// context (after Window::Open) and hand it to Graphics::SetBackend; destroy it (SetBackend(nullptr)) before the
// context goes.
#include <memory>

#include "engine/render/Graphics.h"

namespace dg {

class GLRenderer : public RenderBackend {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // False when the GL programs could not be built (an error line says why); nothing is drawn then.
    bool ok() const;

    void BeginFrame(const FrameGlobals& globals) override;
    void DrawView(const ViewPlan& view, const FrameGlobals& globals) override;
    void EndFrame() override;

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int meshUploads = 0;
        int textureUploads = 0;
        int mergedUploads = 0; // views whose merged small meshes that stand still changed and were sent again
        int movingMerged = 0;  // small meshes that moved lately, sent with their view's moving buffer
        int triangles = 0;
        int clears = 0;       // glClear calls (each fills its whole scissor box)
        int indexUploads = 0; // meshes whose triangles were sent (a skinned mesh sends only its vertices again)
    };
    const Stats& lastFrameStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dg
