/*
 * Holds two separate components that write widget sizes. UIStretch::Apply, run by the layout pass,
 * derives a size from a container or the screen. UISlider clamps and snaps its value in set_value,
 * pushes it to the foreground widget through Show, and then runs the change handlers.
 */
#include "engine/ui/UIStretch.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKind.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace dg {

void UIStretch::Describe(Fields& f) {
    f.Field("style", &UIStretch::style);
    f.Field("container", &UIStretch::container);
    f.Field("relativeSize", &UIStretch::relativeSize);
    f.Field("borderPadding", &UIStretch::borderPadding);
}
DG_REGISTER_COMPONENT(UIStretch);

void UISlider::Describe(Fields& f) {
    f.Field("foregroundWidget", &UISlider::foregroundWidget);
    f.Field("direction", &UISlider::direction);
    f.Field("numberOfSteps", &UISlider::numberOfSteps);
    f.Field("onChange", &UISlider::onChange);
    f.Field("value", &UISlider::value_);
}
DG_REGISTER_COMPONENT(UISlider);

void UIStretch::Apply() {
    if (style == Style::None) return;
    auto* w = ui::FirstOfKind<UIWidget>(gameObject(), ui::kWidget);
    if (!w) return;
    Rect rect;
    if (GameObject* c = container.get()) {
        if (auto* rt = ui::FirstOfKind<RectTransform>(c, ui::kRect)) rect = rt->rect();
        else if (auto* cw = ui::FirstOfKind<UIWidget>(c, ui::kWidget)) rect = cw->localRect();
        else return;
    } else {
        // With no container the rect is the whole screen in virtual units. Outside a screen-space
        // tree there is none, and the widget keeps its size.
        Transform* space = nullptr;
        float scale = 1.f;
        if (!UISystem::ScreenSpaceOf(transform(), space, scale, rect)) return;
    }
    // Whole pixels, at least 1. NaN and infinity are caught first because lround has no defined
    // result for them.
    auto size = [](float v) { return std::isfinite(v) ? std::max(1, static_cast<int>(std::lround(v))) : 1; };
    // The padding comes off both sides: a 1280 wide rect with relativeSize.x 0.5 and padding 10
    // gives 640 - 20 = 620.
    float wantW = rect.width * relativeSize.x - borderPadding.x * 2.f;
    float wantH = rect.height * relativeSize.y - borderPadding.y * 2.f;
    switch (style) {
    case Style::None: break;
    case Style::Horizontal: w->width = size(wantW); break;
    case Style::Vertical: w->height = size(wantH); break;
    case Style::Both: w->width = size(wantW); w->height = size(wantH); break;
    case Style::BasedOnHeight: w->width = size(rect.height * relativeSize.x - borderPadding.x * 2.f); w->height = size(wantH); break;
    }
}

namespace {
UISlider* g_current = nullptr;
} // namespace

UISlider* UISlider::current() { return g_current; }

void UISlider::Awake() { Show(); }

void UISlider::set_value(float v) {
    // v == v fails only for NaN, which becomes 0.
    v = v == v ? std::fmin(1.f, std::fmax(0.f, v)) : 0.f;
    // The steps count both ends: with 5 of them the stops are 0.25 apart, and 0.6 becomes
    // round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    // Compared after snapping, so moving within one step runs no handlers.
    if (v == value_) return;
    value_ = v;
    Show();
    // Put back afterwards, so a handler that sets a second slider finds its own as current again
    // when that call returns.
    UISlider* outer = g_current;
    g_current = this;
    onChange.Invoke();
    g_current = outer;
}

void UISlider::Show() {
    UIWidget* w = foregroundWidget.get();
    if (!w) return;
    if (auto* s = dynamic_cast<UISprite*>(w); s && s->type == UISprite::Type::Filled) {
        s->fillAmount = value_;
        return;
    }
    int& side = direction == Direction::Horizontal ? w->width : w->height;
    // The full size is read from the widget once, before the first resize. Later values scale that
    // and not the shrunken side: 200 at 0.25 gives 50, and then 0.5 gives 100.
    if (fullSize_ < 0) fullSize_ = side;
    side = std::max(0, static_cast<int>(std::lround(static_cast<float>(fullSize_) * value_)));
}

} // namespace dg
