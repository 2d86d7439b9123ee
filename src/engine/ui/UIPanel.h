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
    // SoftClip cuts the panel's widgets to baseClipRegion (with a hard edge: the softness is read and unused).
    enum class Clipping { None, SoftClip };

    static void Describe(Fields& f);

    float alpha = 1.f;
    int depth = 0;                        // among screen panels: higher on top
    int sortingOrder = 0;                 // world-space panels: with the scene's sorting order
    std::string sortingLayerName = "Default";
    Clipping clipping = Clipping::None;
    Vector4 baseClipRegion{0, 0, 300, 200}; // centre x, y and width, height in the panel's plane
    Vector2 clipSoftness{4, 4};

    bool screenSpace() const override;
    int drawOrder() const override;
    float ownAlpha() const override { return alpha; }
    // The alpha the panel's widgets are multiplied by: its own times the panels and groups above it.
    float finalAlpha() const { return baseAlpha(); }
};

// Cuts the canvas graphics below it to its rect transform's rectangle (scroll views' viewports); nested masks
// cut to the overlap of both.
class RectMask2D : public UIBehaviour {
public:
    static void Describe(Fields&) {}
};

} // namespace dg

DG_ENUM_NAMES(dg::UIPanel::Clipping, {"None", dg::UIPanel::Clipping::None}, {"SoftClip", dg::UIPanel::Clipping::SoftClip});
