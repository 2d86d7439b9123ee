#pragma once
// Draws the mesh of the object's MeshFilter (or the text of its TextMesh), one material per submesh.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace dg {

class Mesh;
class MeshFilter;
class TextMesh;

class MeshRenderer : public Renderer {
public:
    static void Describe(Fields& f);
    Bounds bounds() const override;
    void Collect(DrawContext& ctx) override;
    // Round primitives that stand fewer pixels tall than this (times QualitySettings::lodBias) draw their
    // coarse form (Mesh::CoarsePrimitiveFor).
    static constexpr float kCoarsePrimitiveBelowPixels = 32.f;

private:
    const Mesh* FindMesh() const;
    mutable Ref<MeshFilter> filter_;
    mutable Ref<TextMesh> text_;
};

} // namespace dg
