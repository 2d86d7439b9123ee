/*
 * Records where the object has been and turns those points into a strip. PrepareFrame() drops
 * expired points, adds new ones and handles autodestruct, while Collect() only reads them. points_
 * runs from oldest to newest; pts_, widths_ and colors_ are scratch lists filled in step, one
 * entry of each per strip point.
 */
#include "engine/render/TrailRenderer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"

namespace dg {

void TrailRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("time", &TrailRenderer::time);
    f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Field("startWidth", &TrailRenderer::startWidth);
    f.Field("endWidth", &TrailRenderer::endWidth);
    f.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    f.Field("startColor", &TrailRenderer::startColor);
    f.Field("endColor", &TrailRenderer::endColor);
    f.Field("emitting", &TrailRenderer::emitting);
    f.Field("autodestruct", &TrailRenderer::autodestruct);
}
DG_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A trail that was off does not stretch from where it was switched off.
    points_.clear();
}

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)].position : Vector3();
}

void TrailRenderer::PrepareFrame() {
    double now = Time::timeAsDouble();
    // A zero, negative or non-finite time gives life 0, so every stored point expires at the next
    // call.
    double life = std::isfinite(time) && time > 0.f ? time : 0.0;
    std::erase_if(points_, [&](const Point& p) { return now - p.born >= life; });
    Vector3 here = transform()->position();
    if (emitting) {
        float step = std::isfinite(minVertexDistance) ? std::fmax(0.f, minVertexDistance) : 0.f;
        if (points_.empty() || Vector3::Distance(points_.back().position, here) >= step) {
            // With a step of 0 the test above passes even for an object at rest; this one keeps it
            // from adding the same point every frame.
            if (points_.empty() || Vector3::Distance(points_.back().position, here) > 0.f) points_.push_back({here, now});
        }
    }
    if (!points_.empty()) hadPoints_ = true;
    // While emitting, an empty list gets a point at once, so this fires only with emitting off.
    // Clear() and OnEnable() leave hadPoints_ set, so emptying the trail that way counts as faded.
    if (autodestruct && hadPoints_ && points_.empty()) Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    Vector3 here = transform()->position();
    Bounds b(here, Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    // Either end may be the wider one, and negative widths count by their size.
    float w = std::fmax(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier);
    b.Expand(std::isfinite(w) ? w : 0.f);
    return b;
}

void TrailRenderer::Collect(DrawContext& ctx) {
    // Newest first: the head of the trail (at the object) takes the start values.
    pts_.clear();
    widths_.clear();
    colors_.clear();
    double now = Time::timeAsDouble();
    // Falls back to 1, not 0 as in PrepareFrame(), because the age is divided by it.
    float life = std::isfinite(time) && time > 0.f ? time : 1.f;
    Vector3 here = transform()->position();
    // The object may have moved less than minVertexDistance since the last point; this extra head
    // joins the trail to it. It is left out when it would repeat that point.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) > 0.f) {
        pts_.push_back(here);
        widths_.push_back(startWidth * widthMultiplier);
        colors_.push_back(Color32(startColor));
    }
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // With time 5, a point 2 seconds old has t = 0.4, so widths from 1 to 0 give 0.6.
        float t = Mathf::Clamp01(static_cast<float>((now - it->born) / life));
        pts_.push_back(it->position);
        widths_.push_back(Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier);
        colors_.push_back(Color32(Color::Lerp(startColor, endColor, t)));
    }
    std::uint32_t first = ctx.FirstIndex();
    LineRenderer::AppendStrip(ctx, pts_, widths_, colors_, false, false);
    const Material* mat = sharedMaterial() ? sharedMaterial().get() : Graphics::DefaultLineMaterial().get();
    ctx.AddDynamic(*this, mat, first, here);
}

} // namespace dg
