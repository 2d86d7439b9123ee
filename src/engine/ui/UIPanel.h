#pragma once
// A panel of the 2D kit: it draws the widgets below it (down to the next panel) in one pass, batched by
// depth and texture. Its alpha multiplies every widget below it, and nested panels multiply in turn. Under a
// UIRoot it draws over the cameras' views, ordered by depth; without one it stands in the 3D scene, sorted with
// the transparent objects by its sorting layer and order and its distance.
#include <string>

#include "engine/ui/UIBehaviour.h"

namespace dg {

class UIPanel : public UIDrawRoot {
public:
    static void Describe(Fields& f);

    float alpha = 1.f;
    int depth = 0;                        // among screen panels: higher on top
    int sortingOrder = 0;                 // world-space panels: with the scene's sorting order
    std::string sortingLayerName = "Default";

    bool screenSpace() const override;
    int drawOrder() const override;
    float ownAlpha() const override { return alpha; }
    // The alpha the panel's widgets are multiplied by: its own times the panels and groups above it.
    float finalAlpha() const { return baseAlpha(); }
};

} // namespace dg
