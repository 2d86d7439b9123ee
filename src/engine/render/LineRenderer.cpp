/*
 * Turns a list of points into a camera-facing triangle strip, rebuilt for each Collect call.
 * Collect moves the points to world space, derives a width and colour for each from its distance
 * along the line, and passes them to AppendStrip, which writes vertices and indices into the draw
 * context. Collect then records that index range as one dynamic draw.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

namespace dg {

void LineRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("positions", &LineRenderer::positions_);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Field("loop", &LineRenderer::loop);
    f.Field("startWidth", &LineRenderer::startWidth);
    f.Field("endWidth", &LineRenderer::endWidth);
    f.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    f.Field("startColor", &LineRenderer::startColor);
    f.Field("endColor", &LineRenderer::endColor);
    f.Field("textureMode", &LineRenderer::textureMode);
}
DG_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::set_positionCount(int n) { positions_.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3();
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform()->position(), Vector3::zero());
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 first = useWorldSpace ? positions_[0] : m.MultiplyPoint3x4(positions_[0]);
    // The box starts at the first point, not at the origin, which would otherwise be included in
    // it.
    Bounds b(first, Vector3::zero());
    for (const Vector3& p : positions_) b.Encapsulate(useWorldSpace ? p : m.MultiplyPoint3x4(p));
    float w = std::fmax(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier);
    // A NaN or infinite width would spoil the whole box, so it adds nothing.
    b.Expand(std::isfinite(w) ? w : 0.f);
    return b;
}

// Widths and colours need an entry for each point. A loop of 4 points gives 5 pairs of vertices
// and 4 quads, 24 indices in all.
void LineRenderer::AppendStrip(DrawContext& ctx, const std::vector<Vector3>& pts, const std::vector<float>& widths,
                               const std::vector<Color32>& colors, bool loop, bool tile) {
    std::size_t n = pts.size();
    if (n < 2) return;
    std::size_t count = loop ? n + 1 : n; // a loop repeats the first point at the end
    auto at = [&](std::size_t i) -> const Vector3& { return pts[i % n]; };
    float total = 0.f;
    std::vector<float> along(count, 0.f);
    for (std::size_t i = 1; i < count; ++i) {
        total += Vector3::Distance(at(i - 1), at(i));
        along[i] = total;
    }
    // Read before any vertex is pushed, since the indices below count from it.
    std::uint32_t base = ctx.BaseVertex();
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 p = at(i);
        // Both copies of a loop's first point take the last point as previous and the second as
        // next, so they get the same tangent and the seam closes.
        Vector3 prev = i > 0 ? at(i - 1) : (loop ? at(n - 1) : p);
        Vector3 next = i + 1 < count ? at(i + 1) : (loop ? at(1) : p);
        Vector3 tangent = (next - prev).normalized();
        Vector3 side = Vector3::Cross(tangent, ctx.eye - p).normalized();
        // A unit vector has square length 1 and a degenerate one 0, so 0.5 tells them apart.
        if (side.sqrMagnitude() < 0.5f) side = ctx.up; // looking straight along the line
        float w = widths[i % n] * 0.5f;
        if (!std::isfinite(w)) w = 0.f;
        // For points at distances 0, 1 and 4, stretching gives u = 0, 0.25, 1, while tiling gives
        // 0, 1, 4.
        float u = tile ? along[i] : (total > 0.f ? along[i] / total : 0.f);
        Vector3 normal = (ctx.eye - p).normalized();
        ctx.view.vertices.push_back({p + side * w, normal, {u, 1.f}, colors[i % n]});
        ctx.view.vertices.push_back({p - side * w, normal, {u, 0.f}, colors[i % n]});
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        std::uint32_t a = base + 2 * i;
        // Each quad shares its vertex pairs with its neighbours: the first uses 0, 2, 1 and 1, 2,
        // 3 from the base.
        ctx.view.indices.insert(ctx.view.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

void LineRenderer::Collect(DrawContext& ctx) {
    std::size_t n = positions_.size();
    if (n < 2) return;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // The buffers are members so that their memory is reused between calls.
    world_.resize(n);
    widths_.resize(n);
    colors_.resize(n);
    float total = 0.f;
    std::vector<float> along(n, 0.f);
    for (std::size_t i = 0; i < n; ++i) {
        world_[i] = useWorldSpace ? positions_[i] : m.MultiplyPoint3x4(positions_[i]);
        if (i > 0) total += Vector3::Distance(world_[i - 1], world_[i]);
        along[i] = total;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // When all points coincide there is no length to divide by, so the index sets the
        // position: 0, 0.5, 1 for three points. At least two points are ensured above, so n - 1 is
        // not zero.
        float t = total > 0.f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        widths_[i] = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier;
        colors_[i] = Color32(Color::Lerp(startColor, endColor, t));
    }
    // Must be taken before AppendStrip adds indices, or the draw would start after the strip.
    std::uint32_t first = ctx.FirstIndex();
    AppendStrip(ctx, world_, widths_, colors_, loop, textureMode == LineTextureMode::Tile);
    const Material* mat = sharedMaterial() ? sharedMaterial().get() : Graphics::DefaultLineMaterial().get();
    ctx.AddDynamic(*this, mat, first, bounds().center);
}

} // namespace dg
