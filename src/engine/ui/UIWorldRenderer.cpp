#include "engine/ui/UIWorldRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UISystem.h"

namespace dg {

Bounds UIWorldRenderer::bounds() const {
    UIDrawRoot* r = root.get();
    if (!r || r->drawList().vertices.empty()) return Bounds(transform()->position(), Vector3::zero());
    Vector3 lo = r->drawList().vertices.front().position, hi = lo;
    for (const UIDrawVertex& v : r->drawList().vertices) {
        lo = Vector3(std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z));
        hi = Vector3(std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z));
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

void UIWorldRenderer::Collect(DrawContext& ctx) {
    UIDrawRoot* r = root.get();
    if (!r || r->screenSpace()) return;
    const UIDrawList& list = r->drawList();
    if (list.batches.empty()) return;
    Vector3 normal = transform()->TransformDirection(Vector3::back()).normalized();
    Vector3 centre = bounds().center;
    const Material* mat = UISystem::DefaultMaterial().get();
    std::uint32_t base = ctx.BaseVertex();
    for (const UIDrawVertex& v : list.vertices) ctx.view.vertices.push_back({v.position, normal, v.uv, v.color});
    // Later batches draw over earlier ones: each stands a hair nearer the eye than the one before, so the
    // far-to-near sort of transparent objects keeps them in order while the root sorts by its own distance.
    Vector3 towardEye = (ctx.eye - centre).normalized();
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const UIDrawList::Batch& b = list.batches[i];
        std::uint32_t first = ctx.FirstIndex();
        for (std::uint32_t k = 0; k < b.indexCount; ++k) ctx.view.indices.push_back(base + list.indices[b.firstIndex + k]);
        Vector3 at = centre + towardEye * (1e-3f * static_cast<float>(i));
        if (DrawItem* d = ctx.AddDynamic(*this, mat, first, at)) d->texture = b.texture;
    }
}

} // namespace dg
