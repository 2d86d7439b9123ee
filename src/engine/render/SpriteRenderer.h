#pragma once
// Draws a sprite as a quad in the object's x-y plane (facing -z), tinted by `color`; batched with the other
// sprites of the same material and texture.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace dg {

class SpriteRenderer : public Renderer {
public:
    static void Describe(Fields& f);

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // Clip tracks "color.r" ... "color.a" drive `color`; "material..." tracks go to the renderer's block.
    bool HasAnimatedFloat(std::string_view property) const override;
    void SetAnimatedFloat(std::string_view property, float value) override;

    Bounds bounds() const override;
    void Collect(DrawContext& ctx) override;
};

} // namespace dg
