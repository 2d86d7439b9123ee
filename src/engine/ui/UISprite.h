#pragma once
// A picture of the 2D kit, cut from an atlas by name. Simple stretches the picture over the widget; Sliced
// keeps the sprite's border (in atlas pixels x the atlas's pixel size) and stretches the rest; Filled shows the
// part of the picture a fill amount gives, in a direction: Horizontal from the left, Vertical from the bottom,
// Radial90 about the lower-left corner, Radial180 about the middle of the bottom edge, Radial360 about the
// centre from the top, all clockwise; `invert` starts from the other side and turns the other way.
#include <memory>
#include <string>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIWidget.h"

namespace dg {

class UISprite : public UIWidget {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    static void Describe(Fields& f);

    std::shared_ptr<UIAtlas> atlas;
    std::string spriteName;
    Type type = Type::Simple; // Tiled draws as Simple
    FillMethod fillDirection = FillMethod::Radial360;
    float fillAmount = 1.f;
    bool invert = false;
    bool fillCenter = true;

    // The atlas's sprite of that name; null when either is missing.
    std::shared_ptr<Sprite> GetAtlasSprite() const;
    // Sizes the widget to the sprite's pixels.
    void MakePixelPerfect();
    bool isValid() const { return GetAtlasSprite() != nullptr; }

    const Texture2D* mainTexture() const override;
    void Fill(UIGeometry& out) override;
};

// A whole texture (or the part `uvRect` names) on a widget.
class UITexture : public UIWidget {
public:
    static void Describe(Fields& f);

    std::shared_ptr<Texture2D> mainTexture_;
    Rect uvRect{0, 0, 1, 1};

    void set_mainTexture(std::shared_ptr<Texture2D> t) { mainTexture_ = std::move(t); }
    const Texture2D* mainTexture() const override { return mainTexture_.get(); }
    void Fill(UIGeometry& out) override;
};

} // namespace dg

DG_ENUM_NAMES(dg::UISprite::Type, {"Simple", dg::UISprite::Type::Simple}, {"Sliced", dg::UISprite::Type::Sliced},
              {"Tiled", dg::UISprite::Type::Tiled}, {"Filled", dg::UISprite::Type::Filled});
