/*
 * Builds one world-space quad per Collect() call from the sprite's rectangle, the object's matrix
 * and the colour, and gives it to the draw context as a dynamic item. bounds() uses the same
 * rectangle and matrix, so it encloses what is drawn. Animated properties that are not colour
 * channels go on to Renderer.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

namespace dg {

void SpriteRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
    f.Field("flipX", &SpriteRenderer::flipX);
    f.Field("flipY", &SpriteRenderer::flipY);
}
DG_REGISTER_COMPONENT(SpriteRenderer);

bool SpriteRenderer::HasAnimatedFloat(std::string_view property) const {
    return ColorChannel(property) >= 0 || Renderer::HasAnimatedFloat(property);
}

void SpriteRenderer::SetAnimatedFloat(std::string_view property, float value) {
    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
    if (int c = ColorChannel(property); c >= 0) *channels[c] = value;
    else Renderer::SetAnimatedFloat(property, value);
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Bounds(transform()->position(), Vector3::zero());
    return TransformBounds(sprite->bounds(), transform()->localToWorldMatrix());
}

void SpriteRenderer::Collect(DrawContext& ctx) {
    if (!sprite || !sprite->texture()) return;
    Bounds b = sprite->bounds();
    Vector3 lo = b.min(), hi = b.max();
    Vector2 u0 = sprite->uvMin(), u1 = sprite->uvMax();
    // Only the texture coordinates swap, so the corners, the winding and bounds() stay the same: u
    // from 0.25 to 0.5 becomes 0.5 to 0.25.
    if (flipX) std::swap(u0.x, u1.x);
    if (flipY) std::swap(u0.y, u1.y);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 n = m.MultiplyVector(Vector3::back()).normalized();
    Color32 c(color);
    // Read before AddQuad, so that the item below starts at this quad's indices.
    std::uint32_t first = ctx.FirstIndex();
    ctx.AddQuad({m.MultiplyPoint3x4({lo.x, lo.y, 0}), n, {u0.x, u0.y}, c},
                {m.MultiplyPoint3x4({hi.x, lo.y, 0}), n, {u1.x, u0.y}, c},
                {m.MultiplyPoint3x4({lo.x, hi.y, 0}), n, {u0.x, u1.y}, c},
                {m.MultiplyPoint3x4({hi.x, hi.y, 0}), n, {u1.x, u1.y}, c});
    const Material* mat = sharedMaterial() ? sharedMaterial().get() : Graphics::DefaultSpriteMaterial().get();
    // AddDynamic may give null, and then there is no item to texture.
    if (DrawItem* d = ctx.AddDynamic(*this, mat, first, m.MultiplyPoint3x4(b.center))) d->texture = sprite->texture().get();
}

} // namespace dg
