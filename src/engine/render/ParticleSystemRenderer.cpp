/*
 * Turns the live particles of the system on the same object into one quad each and hands them to
 * the draw context as a single dynamic draw. Collect first builds an index order, sorted by
 * distance if asked, then works out a centre, a half size and two axes for each particle. The axes
 * depend on the render mode, while the corners are built the same way for all modes. Positions and
 * velocities pass through the object's matrix when the system simulates in local space and are
 * used as they stand otherwise.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"

namespace dg {

void ParticleSystemRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("renderMode", &ParticleSystemRenderer::renderMode);
    f.Field("sortMode", &ParticleSystemRenderer::sortMode);
    f.Field("lengthScale", &ParticleSystemRenderer::lengthScale);
    f.Field("velocityScale", &ParticleSystemRenderer::velocityScale);
}
DG_REGISTER_COMPONENT(ParticleSystemRenderer);

ParticleSystem* ParticleSystemRenderer::System() const {
    // Looked up again on each call until a system is found, then kept.
    if (!system_) system_ = gameObject()->GetComponent<ParticleSystem>();
    return system_.get();
}

namespace {
float MaxScale(const Transform* t) {
    Vector3 s = t->lossyScale();
    // The largest absolute axis counts, so a mirrored object still gets a positive size: a scale
    // of (-3, 1, 2) gives 3.
    return std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
}
} // namespace

Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* ps = System();
    if (!ps || ps->particleCount() == 0) return Bounds(transform()->position(), Vector3::zero());
    Bounds b = ps->particleBounds();
    float biggest = 0.f;
    for (const Particle& p : ps->particles()) biggest = std::fmax(biggest, std::fabs(ps->CurrentSize(p)));
    // One pad serves all particles, using the same scale factor as Collect: sizes 0.5 and 2 under
    // a scale of 3 pass 6 to Expand.
    b.Expand(biggest * MaxScale(transform()));
    return b;
}

void ParticleSystemRenderer::Collect(DrawContext& ctx) {
    ParticleSystem* ps = System();
    if (!ps || ps->particleCount() == 0) return;
    const auto& list = ps->particles();
    bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    float scale = MaxScale(transform());

    order_.resize(list.size());
    std::iota(order_.begin(), order_.end(), 0u);
    if (sortMode == ParticleSystemSortMode::Distance) {
        // Indexed by particle, not by place in order_, so the values stay valid while the sort
        // moves the indices. Squared distances order the same as true ones.
        std::vector<float> d(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            Vector3 w = local ? m.MultiplyPoint3x4(list[i].position) : list[i].position;
            d[i] = Vector3::SqrDistance(w, ctx.eye);
        }
        // Farthest first, so nearer particles are drawn over those behind; equal distances keep
        // the list's order.
        std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return d[a] > d[b]; });
    }

    // Must be read before the first AddQuad, since AddDynamic below takes it as the start of these
    // quads.
    std::uint32_t first = ctx.FirstIndex();
    Vector3 normal = -ctx.forward;
    for (std::uint32_t i : order_) {
        const Particle& p = list[i];
        Vector3 c = local ? m.MultiplyPoint3x4(p.position) : p.position;
        float half = ps->CurrentSize(p) * scale * 0.5f;
        Color32 col(ps->CurrentColor(p));
        Vector3 ax, ay;
        switch (renderMode) {
        case ParticleSystemRenderMode::HorizontalBillboard:
            ax = Vector3::right();
            ay = Vector3::forward();
            break;
        case ParticleSystemRenderMode::VerticalBillboard:
            ax = Vector3::Cross(Vector3::up(), ctx.forward).normalized();
            ay = Vector3::up();
            break;
        case ParticleSystemRenderMode::Stretch: {
            Vector3 v = local ? m.MultiplyVector(p.velocity) : p.velocity;
            Vector3 dir = v.normalized();
            // A unit vector has squared length 1, so less than 0.5 means the velocity was too
            // small to give a direction.
            if (dir.sqrMagnitude() < 0.5f) dir = ctx.up;
            // With lengthScale 2, velocityScale 0.5 and speed 4 the factor is 4; scaled by half
            // and laid out both ways from the centre, the quad is 4 sizes long.
            ay = dir * (lengthScale + velocityScale * v.magnitude());
            ax = Vector3::Cross(dir, ctx.forward).normalized();
            // A particle flying straight along the view direction leaves no cross product to use
            // as width.
            if (ax.sqrMagnitude() < 0.5f) ax = ctx.right;
            break;
        }
        case ParticleSystemRenderMode::Billboard:
        default: {
            float a = p.rotation * Mathf::Deg2Rad;
            float cs = std::cos(a), sn = std::sin(a);
            // Both axes turn together and stay perpendicular: at 90 degrees ax becomes the
            // camera's up and ay its left.
            ax = ctx.right * cs + ctx.up * sn;
            ay = ctx.up * cs - ctx.right * sn;
            break;
        }
        }
        ax = ax * half;
        ay = ay * half;
        ctx.AddQuad({c - ax - ay, normal, {0, 0}, col}, {c + ax - ay, normal, {1, 0}, col},
                    {c - ax + ay, normal, {0, 1}, col}, {c + ax + ay, normal, {1, 1}, col});
    }
    const Material* mat = sharedMaterial() ? sharedMaterial().get() : Graphics::DefaultParticleMaterial().get();
    ctx.AddDynamic(*this, mat, first, ps->particleBounds().center);
}

} // namespace dg
