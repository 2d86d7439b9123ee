#pragma once
// The top of a screen-space tree of the 2D kit: it fixes the virtual resolution its widgets are laid out in.
// Root space has its origin at the centre of the screen, x right and y up, in virtual pixels; panels under a
// root draw over every camera's view. Panels with no root above them stand in the 3D scene.
#include "engine/ui/UIBehaviour.h"

namespace dg {

class UIRoot : public UIBehaviour {
public:
    // Flexible: one virtual pixel per screen pixel while the screen height stays within the minimum and maximum.
    // Constrained: the manual size fits the screen (by height, width or whichever is tighter).
    // ConstrainedOnMobiles: Constrained on phones, Flexible on the desktop.
    enum class Scaling { Flexible, Constrained, ConstrainedOnMobiles };

    static void Describe(Fields& f);

    Scaling scalingStyle = Scaling::Flexible;
    int manualWidth = 1280;
    int manualHeight = 720;
    int minimumHeight = 320;
    int maximumHeight = 1536;
    bool fitWidth = false;
    bool fitHeight = true;

    // The screen's height in virtual pixels.
    int activeHeight() const;
    // Virtual pixels per screen pixel.
    float pixelSizeAdjustment() const;
    // The nearest root on t or above it; null when there is none.
    static UIRoot* FindFor(const Transform* t);
};

} // namespace dg

DG_ENUM_NAMES(dg::UIRoot::Scaling, {"Flexible", dg::UIRoot::Scaling::Flexible},
              {"Constrained", dg::UIRoot::Scaling::Constrained},
              {"ConstrainedOnMobiles", dg::UIRoot::Scaling::ConstrainedOnMobiles});
