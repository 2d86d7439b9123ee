/*
 * Registers the canvas components' fields and works out how the screen maps to canvas units. The
 * screen rectangle is the pixel size divided by the canvas's scale, which comes from an enabled
 * scaler on the same object or else from the canvas's own field. Nothing is cached, so a new
 * screen size or parent shows at the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIKind.h"

namespace dg {

void Canvas::Describe(Fields& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("scaleFactor", &Canvas::scaleFactor);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("sortingLayerName", &Canvas::sortingLayerName);
    f.Field("worldCamera", &Canvas::worldCamera);
}
DG_REGISTER_COMPONENT(Canvas);

void CanvasScaler::Describe(Fields& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    f.Field("scaleFactor", &CanvasScaler::scaleFactor);
    f.Field("referenceResolution", &CanvasScaler::referenceResolution);
    f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}
DG_REGISTER_COMPONENT(CanvasScaler);

void CanvasGroup::Describe(Fields& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
DG_REGISTER_COMPONENT(CanvasGroup);

// Climbs to the top of the hierarchy without stopping at the first hit, so the last enabled canvas
// found wins. Disabled ones are skipped, yet those above them still count; with none above, the
// result is this canvas, even if it is itself disabled.
Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = ui::FirstOfKind<Canvas>(t->gameObject(), ui::kCanvas); c && c->enabled()) top = c;
    return top;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::screenScale() const {
    if (auto* s = ui::FirstOfKind<const CanvasScaler>(gameObject(), ui::kScaler); s && s->enabled()) return s->ComputeScaleFactor();
    return std::isfinite(scaleFactor) && scaleFactor > 1e-4f ? scaleFactor : 1.f;
}

// At 1920 x 1080 and scale 2 this gives {-480, -270, 960, 540}. The division relies on screenScale
// never returning zero.
Rect Canvas::screenRectInUnits() const {
    float s = screenScale();
    float w = static_cast<float>(Screen::width()) / s, h = static_cast<float>(Screen::height()) / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

float CanvasScaler::ComputeScaleFactor() const {
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        float rw = std::max(1.f, referenceResolution.x), rh = std::max(1.f, referenceResolution.y);
        // The floors of 1 keep the division and logarithm finite when a size is zero.
        float lw = std::log2(static_cast<float>(std::max(1, Screen::width())) / rw);
        float lh = std::log2(static_cast<float>(std::max(1, Screen::height())) / rh);
        float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        // Blending logarithms makes opposite ratios cancel: width doubled and height halved give 1
        // and -1, so a match of 0.5 yields 2^0 = 1, where a plain average would give 1.25.
        s = std::exp2(lw + (lh - lw) * m);
    }
    // A zero, negative or non-finite factor would collapse or mirror the canvas.
    return std::isfinite(s) && s > 1e-4f ? s : 1.f;
}

} // namespace dg
