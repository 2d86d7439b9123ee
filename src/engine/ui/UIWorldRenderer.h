#pragma once
// Engine-internal: stands for a world-space panel or canvas in the cameras' frame walk. It hands the root's
// batches over as dynamic geometry, one draw per batch, so the root sorts with the transparent objects by its
// sorting layer, sorting order and distance while its own batches keep their order. Added by the root when it
// is enabled in world space; it has no authored fields.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace dg {

class UIDrawRoot;

class UIWorldRenderer : public Renderer {
public:
    Ref<UIDrawRoot> root;
    Bounds bounds() const override;
    void Collect(DrawContext& ctx) override;
};

} // namespace dg
