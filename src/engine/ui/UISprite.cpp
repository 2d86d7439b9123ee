/*
 * Builds the quads for atlas sprites and for whole textures, in the widget's local rectangle and
 * tinted by its colour. A sprite is looked up by name each time it is filled, so changing the
 * atlas or name needs no other step. The sprite type then selects which geometry helper does the
 * work.
 */
#include "engine/ui/UISprite.h"

#include "engine/core/Registry.h"

namespace dg {

void UISprite::Describe(Fields& f) {
    UIWidget::Describe(f);
    f.Field("atlas", &UISprite::atlas);
    f.Field("spriteName", &UISprite::spriteName);
    f.Field("spriteType", &UISprite::type); // "type" names the component in scene files
    f.Field("fillDirection", &UISprite::fillDirection);
    f.Field("fillAmount", &UISprite::fillAmount);
    f.Field("invert", &UISprite::invert);
    f.Field("fillCenter", &UISprite::fillCenter);
}
DG_REGISTER_COMPONENT(UISprite);

void UITexture::Describe(Fields& f) {
    UIWidget::Describe(f);
    f.Field("mainTexture", &UITexture::mainTexture_);
    f.Field("uvRect", &UITexture::uvRect);
}
DG_REGISTER_COMPONENT(UITexture);

std::shared_ptr<Sprite> UISprite::GetAtlasSprite() const { return atlas ? atlas->GetSprite(spriteName) : nullptr; }

const Texture2D* UISprite::mainTexture() const { return atlas ? atlas->texture().get() : nullptr; }

void UISprite::MakePixelPerfect() {
    // Without a sprite the widget keeps its size. Fractions are dropped: 33 pixels at pixelSize
    // 0.5 give 16.
    if (auto s = GetAtlasSprite()) {
        width = static_cast<int>(s->rect().width * atlas->pixelSize);
        height = static_cast<int>(s->rect().height * atlas->pixelSize);
    }
}

void UISprite::Fill(UIGeometry& out) {
    auto s = GetAtlasSprite();
    // A missing atlas or name draws nothing; past this point atlas is known to be set.
    if (!s) return;
    Rect r = localRect();
    Vector2 uv0 = s->uvMin(), uv1 = s->uvMax();
    switch (type) {
    case Type::Simple:
    case Type::Tiled: AddSimpleQuad(out, r, uv0, uv1, color); return;
    case Type::Sliced: {
        const Vector4& b = s->border();
        float px = atlas->pixelSize;
        float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
        // The border is passed twice, as widget units and as a fraction of the texture. A border
        // of 10 with pixelSize 2 on a texture 200 wide is 20 units on screen and 0.05 in texture
        // coordinates, so corners keep their size while the middle stretches.
        AddSlicedQuads(out, r, uv0, uv1, {b.x * px, b.y * px, b.z * px, b.w * px}, {b.x / tw, b.y / th, b.z / tw, b.w / th},
                       fillCenter, color);
        return;
    }
    case Type::Filled: {
        // The kit's directions as canvas origins: left, bottom, lower-left corner, bottom edge, top.
        int origin = 0;
        switch (fillDirection) {
        case FillMethod::Horizontal: origin = invert ? 1 : 0; break;
        case FillMethod::Vertical: origin = invert ? 1 : 0; break;
        case FillMethod::Radial90: origin = 0; break;
        case FillMethod::Radial180: origin = 0; break;
        case FillMethod::Radial360: origin = 2; break;
        }
        // invert acts once per direction: the straight fills have already swapped their origin, so
        // they stay clockwise, while the radial ones keep their origin and turn the other way.
        bool clockwise = fillDirection == FillMethod::Horizontal || fillDirection == FillMethod::Vertical || !invert;
        AddFilledShape(out, r, uv0, uv1, fillDirection, fillAmount, origin, clockwise, color);
        return;
    }
    }
}

void UITexture::Fill(UIGeometry& out) {
    if (!mainTexture_) return;
    // uvRect gives a corner and a size, so the far corner comes from xMax and yMax; the default
    // covers the whole texture.
    AddSimpleQuad(out, localRect(), {uvRect.x, uvRect.y}, {uvRect.xMax(), uvRect.yMax()}, color);
}

} // namespace dg
