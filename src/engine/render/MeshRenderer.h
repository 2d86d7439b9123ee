#pragma once
// Draws the mesh of the object's MeshFilter (or the text of its TextMesh), one material per submesh; a shared
// round primitive in the form its size on screen calls for (Mesh::PrimitiveDetailFor, times QualitySettings::lodBias).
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

private:
    const Mesh* FindMesh() const;
    mutable Ref<MeshFilter> filter_;
    mutable Ref<TextMesh> text_;
};

} // namespace dg
