/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the slider's rectangle, then a value through set_normalizedValue and
 * set_value, which clamps, redraws and notifies in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace dg {

void Slider::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    f.Field("direction", &Slider::direction);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("value", &Slider::value_);
    f.Field("onValueChanged", &Slider::onValueChanged);
}
DG_REGISTER_COMPONENT(Slider);

void Slider::Awake() {
    value_ = Clamp(value_);
    Show();
}

float Slider::Clamp(float v) const {
    // The ends may be given in either order, but std::clamp needs the lower one first.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = v == v ? std::clamp(v, lo, hi) : lo; // NaN reads as the low end
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    Show();
}

void Slider::set_value(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so dragging on past an end does not notify again.
    if (value_ != before) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
    // Also holds for a descending range: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return maxValue != minValue ? std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f) : 0.f;
}

void Slider::set_normalizedValue(float n) {
    n = n == n ? std::clamp(n, 0.f, 1.f) : 0.f;
    set_value(minValue + (maxValue - minValue) * n);
}

void Slider::Show() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        float& from = vertical ? lo.y : lo.x;
        float& to = vertical ? hi.y : hi.x;
        // At 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7.
        if (reversed) from = 1.f - n;
        else to = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
        fill->Apply();
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1.f - n : n;
        if (vertical) handle->anchorMin.y = handle->anchorMax.y = at;
        else handle->anchorMin.x = handle->anchorMax.x = at;
        handle->Apply();
    }
}

void Slider::FollowPointer(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !e.LocalPointIn(transform(), local)) return;
    Rect r = rt->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (!(span > 0.f)) return;
    // The rectangle lies around the pivot, so its near edge is subtracted first: 200 wide with a
    // centred pivot, r.x is -100 and a local x of -40 gives 0.3. Points beyond the ends are
    // clamped by set_normalizedValue.
    float n = vertical ? (local.y - r.y) / span : (local.x - r.x) / span;
    set_normalizedValue(reversed ? 1.f - n : n);
}

} // namespace dg
