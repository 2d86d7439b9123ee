/*
 * Supplies the drawables of a canvas: they register their fields for scene files, name the texture
 * to draw with, and append geometry to the buffer handed to Fill. Fill takes the rectangle from
 * localRect, which asks the RectTransform on the same object, and the colour from drawColor, so
 * authored colour and tint arrive already multiplied. Text measures and draws through the same
 * LayoutText call, which keeps preferred sizes in step with what is drawn. Images turn sprite or
 * texture coordinates into quads built by the FillGeometry helpers.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKind.h"

namespace dg {

void Graphic::Describe(Fields& f) { UIDrawable::Describe(f); }

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", &Text::text);
    f.Field("font", &Text::font_);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("supportRichText", &Text::supportRichText);
    f.Field("horizontalOverflow", &Text::horizontalOverflow);
    f.Field("verticalOverflow", &Text::verticalOverflow);
}
DG_REGISTER_COMPONENT(Text);

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", &Image::sprite);
    f.Field("imageType", &Image::type); // "type" names the component in scene files
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillAmount", &Image::fillAmount);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
    f.Field("fillCenter", &Image::fillCenter);
    f.Field("preserveAspect", &Image::preserveAspect);
    f.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}
DG_REGISTER_COMPONENT(Image);

void RawImage::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("texture", &RawImage::texture);
    f.Field("uvRect", &RawImage::uvRect);
}
DG_REGISTER_COMPONENT(RawImage);

RectTransform* Graphic::rectTransform() const { return ui::FirstOfKind<RectTransform>(gameObject(), ui::kRect); }

Rect Graphic::localRect() const {
    if (RectTransform* rt = rectTransform()) return rt->rect();
    return {-50, -50, 100, 100};
}

// ---- Text ----

const std::shared_ptr<Font>& Text::font() const { return font_ ? font_ : Font::Default(); }
const Texture2D* Text::mainTexture() const { return font()->texture().get(); }

TextSettings Text::Settings() const {
    TextSettings s;
    // A size of zero or less is laid out as 1.
    s.fontSize = static_cast<float>(std::max(1, fontSize));
    s.lineSpacing = lineSpacing;
    // The anchor's value counts along rows of three, so 5 gives alignH 2 and alignV 1; this relies
    // on the enum's order.
    int a = static_cast<int>(alignment);
    s.alignH = a % 3;
    s.alignV = a / 3;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.clampLines = verticalOverflow == VerticalWrapMode::Truncate;
    return s;
}

// Wrapping and clamping are switched off and the null output makes this a measurement only.
float Text::preferredWidth() {
    TextSettings s = Settings();
    s.wrap = false;
    s.clampLines = false;
    return LayoutText(*font(), ParseMarkup(text, supportRichText ? MarkupStyle::RichText : MarkupStyle::None), localRect(), s, nullptr).size.x;
}

// Unlike the width, this keeps the wrap setting, so with Wrap on the answer depends on the
// rectangle's current width; set the width first.
float Text::preferredHeight() {
    TextSettings s = Settings();
    s.clampLines = false;
    return LayoutText(*font(), ParseMarkup(text, supportRichText ? MarkupStyle::RichText : MarkupStyle::None), localRect(), s, nullptr).size.y;
}

void Text::Fill(UIGeometry& out) {
    if (text.empty()) return;
    TextSettings s = Settings();
    // Settings leaves the tint out because measuring shares it.
    s.tint = drawColor();
    LayoutText(*font(), ParseMarkup(text, supportRichText ? MarkupStyle::RichText : MarkupStyle::None), localRect(), s, &out);
}

// ---- Image ----

void Image::set_fillAmount(float f) { fillAmount = f == f ? std::clamp(f, 0.f, 1.f) : 0.f; }

// Joining the anchors makes sizeDelta the whole size, and it comes first because set_sizeDelta
// places the object from them at once.
void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) {
        rt->anchorMax = rt->anchorMin;
        rt->set_sizeDelta({sprite->rect().width, sprite->rect().height});
    }
}

const Texture2D* Image::mainTexture() const { return sprite ? sprite->texture().get() : nullptr; }

void Image::Fill(UIGeometry& out) {
    Rect r = localRect();
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (sprite) { uv0 = sprite->uvMin(); uv1 = sprite->uvMax(); }
    // Shrinks one side and keeps the centre: a 200 x 100 sprite in a 100 x 100 rectangle wants 2,
    // so the height becomes 50 and y moves up 25. The height tests guard the divisions.
    if (preserveAspect && sprite && sprite->rect().height > 0.f && r.height > 0.f) {
        float want = sprite->rect().width / sprite->rect().height;
        if (r.width / r.height > want) { float w = r.height * want; r.x += (r.width - w) * 0.5f; r.width = w; }
        else { float h = r.width / want; r.y += (r.height - h) * 0.5f; r.height = h; }
    }
    Color c = drawColor();
    switch (type) {
    case Type::Simple:
    case Type::Tiled: AddSimpleQuad(out, r, uv0, uv1, c); return;
    case Type::Sliced: {
        if (!sprite) { AddSimpleQuad(out, r, uv0, uv1, c); return; }
        const Vector4& b = sprite->border();
        float m = pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f;
        float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
        // The multiplier scales only the drawn border; the texture cut stays in pixels over the
        // full texture size. A border of 10 with multiplier 2 on a 100-pixel texture draws 5 units
        // wide and cuts at 0.1.
        AddSlicedQuads(out, r, uv0, uv1, {b.x / m, b.y / m, b.z / m, b.w / m}, {b.x / tw, b.y / th, b.z / tw, b.w / th},
                       fillCenter, c);
        return;
    }
    case Type::Filled: AddFilledShape(out, r, uv0, uv1, fillMethod, fillAmount, fillOrigin, fillClockwise, c); return;
    }
}

void RawImage::Fill(UIGeometry& out) {
    // A uvRect with x 0.5 and width 0.5 shows the texture's right half.
    AddSimpleQuad(out, localRect(), {uvRect.x, uvRect.y}, {uvRect.xMax(), uvRect.yMax()}, drawColor());
}

} // namespace dg
