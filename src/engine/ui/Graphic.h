#pragma once
// The canvas kit's drawables: Text, Image and RawImage. Each fills the rectangle of the RectTransform on its
// object (a 100 x 100 square around the object when it has none) and draws in hierarchy order inside its canvas.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIBehaviour.h"

namespace dg {

class Font;
class RectTransform;

class Graphic : public UIDrawable {
public:
    static void Describe(Fields& f);
    RectTransform* rectTransform() const;
    Rect localRect() const override;
    // Tints now (canvas buttons call it with their state's colour); multiplies the authored colour.
    void CrossFadeColor(Color target) { tint_ = target; }
    Color tint() const { return tint_; }

protected:
    Color drawColor() const { return color * tint_; }
    Color tint_ = Color::white();
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Text in the rectangle; rich-text colour tags when supportRichText (see TextMarkup.h).
class Text : public Graphic {
public:
    static void Describe(Fields& f);

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    const std::shared_ptr<Font>& font() const;
    void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }
    // Width and height the text needs unwrapped, in canvas units.
    float preferredWidth();
    float preferredHeight();

    const Texture2D* mainTexture() const override;
    void Fill(UIGeometry& out) override;

private:
    TextSettings Settings() const;
    std::shared_ptr<Font> font_;
};

// A sprite in the rectangle: Simple, Sliced (the sprite's border, in pixels / pixelsPerUnitMultiplier), or
// Filled by fillAmount (see FillGeometry.h for the origins). Without a sprite it is a plain coloured rectangle.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    static void Describe(Fields& f);

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.f;

    void set_fillAmount(float f); // kept within 0..1 (NaN reads as 0)
    void SetNativeSize();

    const Texture2D* mainTexture() const override;
    void Fill(UIGeometry& out) override;
};

// A texture (or the part uvRect names) in the rectangle.
class RawImage : public Graphic {
public:
    static void Describe(Fields& f);

    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    const Texture2D* mainTexture() const override { return texture.get(); }
    void Fill(UIGeometry& out) override;
};

} // namespace dg

DG_ENUM_NAMES(dg::HorizontalWrapMode, {"Wrap", dg::HorizontalWrapMode::Wrap}, {"Overflow", dg::HorizontalWrapMode::Overflow});
DG_ENUM_NAMES(dg::VerticalWrapMode, {"Truncate", dg::VerticalWrapMode::Truncate}, {"Overflow", dg::VerticalWrapMode::Overflow});
DG_ENUM_NAMES(dg::Image::Type, {"Simple", dg::Image::Type::Simple}, {"Sliced", dg::Image::Type::Sliced},
              {"Tiled", dg::Image::Type::Tiled}, {"Filled", dg::Image::Type::Filled});
