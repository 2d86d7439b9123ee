#pragma once
// Keeps its object at a side or corner of a container: a widget or rect transform named by `container`, or,
// when none is named, the screen of its UIRoot (or Canvas). Offsets are a fraction of the container's size
// plus virtual pixels. Laid out once a frame before drawing (only once when `runOnlyOnce`).
#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace dg {

class UIAnchor : public UIBehaviour {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    static void Describe(Fields& f);

    Side side = Side::Center;
    Ref<GameObject> container;
    Vector2 relativeOffset;
    Vector2 pixelOffset;
    bool runOnlyOnce = false;

    // Places the object now.
    void Apply();
    bool ranOnce_ = false;
};

} // namespace dg

DG_ENUM_NAMES(dg::UIAnchor::Side, {"BottomLeft", dg::UIAnchor::Side::BottomLeft}, {"Left", dg::UIAnchor::Side::Left},
              {"TopLeft", dg::UIAnchor::Side::TopLeft}, {"Top", dg::UIAnchor::Side::Top},
              {"TopRight", dg::UIAnchor::Side::TopRight}, {"Right", dg::UIAnchor::Side::Right},
              {"BottomRight", dg::UIAnchor::Side::BottomRight}, {"Bottom", dg::UIAnchor::Side::Bottom},
              {"Center", dg::UIAnchor::Side::Center});
