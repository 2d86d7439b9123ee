/*
 * Shows numbers as a row of sprites, one child renderer per place. A number is first written as
 * glyph indices into the shared temp array, right-aligned, and Setup then gives each place its
 * sprite and position. Setup remembers what it laid out, so that repeating the same number costs
 * only a comparison. BillBoard is a separate small component that turns its object to face the way
 * its target does.
 */
#include "battle_view/BitmapFontSequenceSpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/KelUtil.h"

namespace KelProject {

void BitmapFontSequenceSpriteRenderer::Describe(dg::Fields& f) {
    f.Field("sprites",       &BitmapFontSequenceSpriteRenderer::sprites)
     .Field("hAlign",        &BitmapFontSequenceSpriteRenderer::hAlign)
     .Field("vAlign",        &BitmapFontSequenceSpriteRenderer::vAlign)
     .Field("spriteSpacing", &BitmapFontSequenceSpriteRenderer::spriteSpacing);
}

void BillBoard::Describe(dg::Fields& f) { f.Field("target", &BillBoard::target); }

DG_REGISTER_COMPONENT(BitmapFontSequenceSpriteRenderer);
DG_REGISTER_COMPONENT(BillBoard);

namespace {

// Enough for the largest 32-bit number, 2147483647, which has ten digits; the temp array must hold
// at least this many.
constexpr std::int32_t kSlots = 10;

// Writes from the right, lowest digit first, and leaves slot at the leading digit. The loop tests
// after writing, so 0 still gives one digit.
void WriteDigits(std::int32_t n, std::int32_t& slot) {
    auto& a = KelUtil::GetTempIntArray();
    for (;;) {
        a[static_cast<std::size_t>(--slot)] = n % 10;
        if (n < 10 || slot == 0) return;
        n /= 10;
    }
}

} // namespace

// Shortens from 1000 up, cutting and not rounding. 1234 becomes 1, dot, 2, k in slots 6 to 9, so
// start is 6 and end 10; 12345 becomes 1, 2, k without a decimal, and 1999 shows as 1.9k. Negative
// numbers show as 0.
void UpdateStringArray(std::int32_t n, std::int32_t dotGlyph, std::int32_t kGlyph, std::int32_t& start,
                       std::int32_t& end) {
    auto& a = KelUtil::GetTempIntArray();
    n = std::max(n, 0);
    std::int32_t slot = kSlots;
    if (n >= 1000) {
        a[static_cast<std::size_t>(--slot)] = kGlyph;
        if (n <= 9999) {
            a[static_cast<std::size_t>(--slot)] = (n / 100) % 10;
            a[static_cast<std::size_t>(--slot)] = dotGlyph;
        }
        n /= 1000;
    }
    WriteDigits(n, slot);
    start = slot;
    end = kSlots;
}

void UpdateDigitArray(std::int32_t n, std::int32_t& start, std::int32_t& end) {
    std::int32_t slot = kSlots;
    WriteDigits(std::max(n, 0), slot);
    start = slot;
    end = kSlots;
}

void BitmapFontSequenceSpriteRenderer::Awake() { Collect(); }

// Runs once, from Awake or from whichever public call comes first, so the number can be used
// before Awake. The order in which the renderers are found is the order of the places, and
// numSprites stays at the size the set had then.
void BitmapFontSequenceSpriteRenderer::Collect() {
    if (collected_) return;
    collected_ = true;
    for (dg::SpriteRenderer* r : GetComponentsInChildren<dg::SpriteRenderer>(true)) {
        renderers.emplace_back(r);
        rendererTransforms.emplace_back(r->transform());
    }
    numRenderers = static_cast<std::int32_t>(renderers.size());
    numSprites = static_cast<std::int32_t>(sprites.size());
    spritePositions.assign(renderers.size(), dg::Vector2());
}

// True when a new layout would change nothing: same alignment and spacing, same ids, same sprites
// in place. The count is cut to the number of renderers just as Setup cuts it, or a number too
// long for the places would never match.
bool BitmapFontSequenceSpriteRenderer::Showing(std::span<const std::int32_t> ids, std::int32_t start,
                                               std::int32_t end) const {
    if (!laidOut_ || hAlign != shownHAlign_ || vAlign != shownVAlign_ || spriteSpacing != shownSpacing_) return false;
    const std::int32_t count = std::max(0, std::min(end - start, numRenderers));
    if (static_cast<std::size_t>(count) != shownIds_.size()) return false;
    for (std::int32_t p = 0; p < count; ++p) {
        const std::int32_t j = ids[static_cast<std::size_t>(start + p)];
        if (j != shownIds_[static_cast<std::size_t>(p)]) return false;
        // The glyph set may have been given anew since: each place must still show its entry's sprite.
        const dg::SpriteRenderer* r = renderers[static_cast<std::size_t>(p)].get();
        // The same range test as in Setup, so both expect the same sprite, or none, for an id.
        const bool inSet = j >= 0 && j < numSprites && static_cast<std::size_t>(j) < sprites.size();
        if (r && r->sprite != (inSet ? sprites[static_cast<std::size_t>(j)] : nullptr)) return false;
    }
    return true;
}

void BitmapFontSequenceSpriteRenderer::Setup(std::span<const std::int32_t> ids, std::int32_t start, std::int32_t end) {
    Collect();
    start = std::max(start, 0);
    end = std::min(end, static_cast<std::int32_t>(ids.size()));
    // A hit of the same damage as the number's last shows the same glyphs in the same places: only places that
    // were turned off are turned on again, nothing is laid out or re-pointed.
    if (Showing(ids, start, end)) {
        // False only after Disable, which leaves the layout as it was.
        if (!placesOn_) {
            for (std::int32_t p = 0; p < shown_; ++p)
                if (dg::SpriteRenderer* r = renderers[static_cast<std::size_t>(p)].get()) r->set_enabled(true);
            placesOn_ = true;
        }
        return;
    }
    float pen = 0.f, tallest = 0.f;
    std::int32_t p = 0;
    for (; p < numRenderers && start + p < end; ++p) {
        const std::int32_t j = ids[static_cast<std::size_t>(start + p)];
        dg::SpriteRenderer* r = renderers[static_cast<std::size_t>(p)].get();
        // A set given later may be shorter than the authored one; its missing entries show nothing.
        const dg::Sprite* s = j >= 0 && j < numSprites && static_cast<std::size_t>(j) < sprites.size()
                                  ? sprites[static_cast<std::size_t>(j)].get() : nullptr;
        if (r) {
            r->set_enabled(true);
            r->sprite = s ? sprites[static_cast<std::size_t>(j)] : nullptr;
        }
        float w = 0.f;
        if (s) {
            w = s->rect().width / 100.f;
            tallest = std::max(tallest, s->rect().height / 100.f);
        }
        // Spacing goes between places only, and sizes are pixels over 100. Two glyphs 20 wide with
        // spacing -2 get their centres at 0.1 and 0.28, and the row ends at 0.38.
        if (p > 0) pen += static_cast<float>(spriteSpacing) / 100.f;
        spritePositions[static_cast<std::size_t>(p)] = dg::Vector2(pen + w / 2.f, 0.f);
        pen += w;
    }
    shown_ = p;
    shownIds_.assign(ids.begin() + start, ids.begin() + start + p);
    shownHAlign_ = hAlign;
    shownVAlign_ = vAlign;
    shownSpacing_ = spriteSpacing;
    laidOut_ = true;
    placesOn_ = true;
    // Places left over from a longer number go dark: 7 after 125 turns off the second and third.
    for (std::int32_t q = p; q < numRenderers; ++q)
        if (dg::SpriteRenderer* r = renderers[static_cast<std::size_t>(q)].get()) r->set_enabled(false);
    const float dx = hAlign == BitmapFontHAlign::RIGHT ? -pen : hAlign == BitmapFontHAlign::CENTER ? -pen / 2.f : 0.f;
    const float y = vAlign == BitmapFontVAlign::TOP ? -tallest : vAlign == BitmapFontVAlign::CENTER ? -tallest / 2.f : 0.f;
    // A second pass, because the shift needs the full width and the tallest glyph. In the example
    // above RIGHT moves the centres to -0.28 and -0.1.
    for (std::int32_t q = 0; q < p; ++q) {
        dg::Vector2& at = spritePositions[static_cast<std::size_t>(q)];
        at.x += dx;
        at.y = y;
        if (dg::Transform* t = rendererTransforms[static_cast<std::size_t>(q)].get())
            t->set_localPosition(dg::Vector3(at.x, at.y, 0.f));
    }
}

void BitmapFontSequenceSpriteRenderer::ShowCompact(std::int32_t n, std::int32_t dotGlyph, std::int32_t kGlyph) {
    std::int32_t start = 0, end = 0;
    UpdateStringArray(n, dotGlyph, kGlyph, start, end);
    // The temp array is shared and the next number overwrites it; Setup keeps its own copy of the
    // ids for later comparison.
    Setup(KelUtil::GetTempIntArray(), start, end);
}

void BitmapFontSequenceSpriteRenderer::ShowNumber(std::int32_t n) {
    std::int32_t start = 0, end = 0;
    UpdateDigitArray(n, start, end);
    Setup(KelUtil::GetTempIntArray(), start, end);
}

// Colours the places that are off as well, so a longer number shown later matches.
void BitmapFontSequenceSpriteRenderer::SetColor(dg::Color color) {
    Collect();
    for (auto& r : renderers)
        if (r) r->color = color;
}

// Turns the renderers off but keeps the recorded layout, so that Setup with the same ids only has
// to turn them on again.
void BitmapFontSequenceSpriteRenderer::Disable() {
    Collect();
    placesOn_ = false;
    for (auto& r : renderers)
        if (r) r->set_enabled(false);
}

void BillBoard::Update() {
    // Copies the target's direction instead of looking at its position, so the object stays
    // parallel to the target's view wherever it stands.
    if (dg::Transform* t = target.get()) transform()->set_forward(t->forward());
}

} // namespace KelProject
