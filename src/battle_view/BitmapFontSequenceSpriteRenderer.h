#pragma once
// Short runs of glyph sprites (the digits of HP bars and damage numbers): one child sprite renderer per glyph
// place, the glyph sprites taken from a set by index, laid side by side with a gap and aligned. Also the
// compact number format that turns a count into glyph indexes: up to three digits; from 1000 to 9999 a digit,
// a dot, a digit and K; from 10000 up the thousands and K.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "battle_view/BitmapFont.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace dg {
class Sprite;
class SpriteRenderer;
class Transform;
}

namespace KelProject {

// Writes the compact form of n into the shared scratch array (KelUtil::GetTempIntArray) backwards from its
// end, with the given glyph indexes for the dot and the K; `end` is 10 and `start` the first slot written.
// A negative n is shown as 0: there is no glyph for a minus sign, and a count below 0 means nothing here.
void UpdateStringArray(std::int32_t n, std::int32_t dotGlyph, std::int32_t kGlyph, std::int32_t& start,
                       std::int32_t& end);
// The plain decimal digits of n (0 for a negative n) into the scratch array; end = 10.
void UpdateDigitArray(std::int32_t n, std::int32_t& start, std::int32_t& end);

class BitmapFontSequenceSpriteRenderer : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;

    // Shows ids[start] .. ids[end - 1]; indexes outside the glyph set leave their place empty, places beyond
    // the sequence are turned off, and a sequence longer than the places is cut.
    void Setup(std::span<const std::int32_t> ids, std::int32_t start, std::int32_t end);
    // Shows the compact form of n.
    void ShowCompact(std::int32_t n, std::int32_t dotGlyph, std::int32_t kGlyph);
    // Shows the plain decimal digits of n.
    void ShowNumber(std::int32_t n);
    void SetColor(dg::Color color);
    void Disable();
    // The glyph place count and the sprite each place shows (tests and the numbers' bounds).
    std::int32_t shownPlaces() const { return shown_; }

    std::vector<std::shared_ptr<dg::Sprite>> sprites; // glyph set by glyph index
    BitmapFontHAlign hAlign = BitmapFontHAlign::LEFT;
    BitmapFontVAlign vAlign = BitmapFontVAlign::BOTTOM;
    std::int32_t spriteSpacing = 0; // pixels between neighbours

    std::vector<dg::Ref<dg::SpriteRenderer>> renderers;
    std::vector<dg::Ref<dg::Transform>> rendererTransforms;
    std::vector<dg::Vector2> spritePositions;
    std::int32_t numRenderers = 0;
    std::int32_t numSprites = 0;

private:
    void Collect();
    // Whether ids[start, end) is what the places show now, laid out as now: then Setup has nothing to do.
    bool Showing(std::span<const std::int32_t> ids, std::int32_t start, std::int32_t end) const;
    bool collected_ = false;
    std::int32_t shown_ = 0;
    // What the last Setup laid out, and whether its places are on (Disable turns them off).
    std::vector<std::int32_t> shownIds_;
    BitmapFontHAlign shownHAlign_ = BitmapFontHAlign::LEFT;
    BitmapFontVAlign shownVAlign_ = BitmapFontVAlign::BOTTOM;
    std::int32_t shownSpacing_ = 0;
    bool laidOut_ = false;
    bool placesOn_ = false;
};

// Turns its object to face the way its target faces.
class BillBoard : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    dg::Ref<dg::Transform> target;
};

} // namespace KelProject
