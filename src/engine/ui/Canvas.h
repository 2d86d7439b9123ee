#pragma once
// The canvas kit's drawing root. ScreenSpaceOverlay (and ScreenSpaceCamera, drawn the same way) canvases
// cover the screen: their rect transform is the screen in canvas units (screen pixels / scaleFactor), centred
// on the origin, and they draw over every camera's view, ordered by sortingOrder. WorldSpace canvases stand in
// the scene with their rect transform's own size, sorted with the transparent objects.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace dg {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIDrawRoot {
public:
    static void Describe(Fields& f);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float scaleFactor = 1.f; // screen pixels per canvas unit (a CanvasScaler on the object sets it)
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    Ref<Camera> worldCamera; // the camera whose rays reach a world canvas (the main camera when unset)

    bool screenSpace() const override { return renderMode != RenderMode::WorldSpace && isRootCanvas(); }
    int drawOrder() const override { return sortingOrder; }
    // True when no enabled canvas is above this one.
    bool isRootCanvas() const;
    // The outermost canvas on or above this one.
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit: the CanvasScaler's factor when the object has one, else scaleFactor.
    float screenScale() const;
    // A screen canvas's rectangle: the screen in canvas units, centred on the origin.
    Rect screenRectInUnits() const;
};

// Sets its canvas's scale factor: a constant one, or one that makes the reference resolution fit the screen,
// matching its width (0), its height (1) or a blend of the two in log space.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    static void Describe(Fields& f);

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0.f;

    // The factor for the current screen.
    float ComputeScaleFactor() const;
};

// Multiplies the alpha of every graphic below it and can take them out of pointer rays and interaction.
class CanvasGroup : public UIBehaviour {
public:
    static void Describe(Fields& f);

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace dg

DG_ENUM_NAMES(dg::RenderMode, {"ScreenSpaceOverlay", dg::RenderMode::ScreenSpaceOverlay},
              {"ScreenSpaceCamera", dg::RenderMode::ScreenSpaceCamera}, {"WorldSpace", dg::RenderMode::WorldSpace});
DG_ENUM_NAMES(dg::CanvasScaler::ScaleMode, {"ConstantPixelSize", dg::CanvasScaler::ScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", dg::CanvasScaler::ScaleMode::ScaleWithScreenSize});
