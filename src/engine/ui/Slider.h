#pragma once
// The canvas kit's slider: a value between minValue and maxValue (whole numbers when asked) shown by a fill
// rect transform, whose anchors span the value's share of its parent, and a handle placed at it. A press or a
// drag on the slider sets the value from where the pointer is along its own rectangle; onValueChanged runs when
// the value changes. It has no state colours.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace dg {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(Fields& f);
    void Awake() override;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    UIEvent onValueChanged;

    float value() const { return value_; }
    void set_value(float v);
    // 0..1 across the range.
    float normalizedValue() const;
    void set_normalizedValue(float n);
    // Sets the value without running onValueChanged.
    void SetValueWithoutNotify(float v);

    void OnPointerDown(PointerEventData& e) override { FollowPointer(e); }
    void OnDrag(PointerEventData& e) override { FollowPointer(e); }

protected:
    void ApplyState(State) override {}

private:
    float Clamp(float v) const;
    void Show();
    void FollowPointer(PointerEventData& e);
    float value_ = 0.f;
};

} // namespace dg

DG_ENUM_NAMES(dg::Slider::Direction, {"LeftToRight", dg::Slider::Direction::LeftToRight},
              {"RightToLeft", dg::Slider::Direction::RightToLeft}, {"BottomToTop", dg::Slider::Direction::BottomToTop},
              {"TopToBottom", dg::Slider::Direction::TopToBottom});
