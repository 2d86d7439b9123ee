#pragma once
// Sizes the widget on its object to a container (a widget or rect transform named by `container`, or the
// screen of its UIRoot or Canvas when none is named) times relativeSize, plus virtual pixels: across, down,
// both, or both by the height alone (keeping the picture's proportions on wider screens). Laid out once a frame
// before the anchors.
#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace dg {

class UIStretch : public UIBehaviour {
public:
    enum class Style { None, Horizontal, Vertical, Both, BasedOnHeight };

    static void Describe(Fields& f);

    Style style = Style::None;
    Ref<GameObject> container;
    Vector2 relativeSize{1, 1};
    Vector2 borderPadding; // virtual pixels taken off each side

    void Apply();
};

// A value from 0 to 1 shown by a foreground widget: a filled sprite's fill amount, or else the widget's
// width (or height, for a vertical slider) as a share of its full size. numberOfSteps above 1 snaps the value;
// onChange runs when the value changes.
class UISlider : public UIBehaviour {
public:
    enum class Direction { Horizontal, Vertical };

    static void Describe(Fields& f);
    void Awake() override;

    Ref<class UIWidget> foregroundWidget;
    Direction direction = Direction::Horizontal;
    int numberOfSteps = 0;
    UIEvent onChange;

    float value() const { return value_; }
    void set_value(float v);
    // The slider being changed while onChange runs.
    static UISlider* current();

private:
    void Show();
    float value_ = 1.f;
    int fullSize_ = -1;
};

} // namespace dg

DG_ENUM_NAMES(dg::UIStretch::Style, {"None", dg::UIStretch::Style::None}, {"Horizontal", dg::UIStretch::Style::Horizontal},
              {"Vertical", dg::UIStretch::Style::Vertical}, {"Both", dg::UIStretch::Style::Both},
              {"BasedOnHeight", dg::UIStretch::Style::BasedOnHeight});
DG_ENUM_NAMES(dg::UISlider::Direction, {"Horizontal", dg::UISlider::Direction::Horizontal},
              {"Vertical", dg::UISlider::Direction::Vertical});
