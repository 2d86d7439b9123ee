#pragma once
// Once a frame, before the cameras draw (Phase::Render, ahead of the frame walk), the widget layer lays out
// every tree (rect transforms, layout groups, grids and tables, anchors) from the top down, then collects each
// root's drawables (down to the next root) with the alpha, ray and interaction flags of the panels and groups
// above them, sorts them by depth (hierarchy order among equals), and, when the back end draws, fills their
// geometry and batches it by texture. World roots hand their batches to the cameras through a UIWorldRenderer on
// their object, so they sort with the scene's transparent objects. After the cameras, screen roots are drawn
// over the whole window in one more view (ordered by their drawOrder), with an orthographic projection in
// screen pixels. The null back end draws nothing, so headless runs build no geometry.
#include <cstdint>
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace dg {

class Material;
class RenderBackend;
struct ViewPlan;

// Components that place their children: canvas layout groups, and the kit's grids and tables.
class UILayoutController : public UIBehaviour {
public:
    // Called in the layout pass after the object's own rectangle is placed and before its children are.
    virtual void LayoutChildren() = 0;
};

class UISystem {
public:
    // Layout, collection and (when `geometry`, or when the back end draws) geometry of every root.
    static void Refresh(bool geometry = false);
    static void Layout();
    static void Collect(bool geometry);
    // Every enabled root, in the order they were enabled.
    static const std::vector<UIDrawRoot*>& roots();
    // Screen roots by drawOrder (stable), as the last Collect found them.
    static std::vector<UIDrawRoot*> ScreenRootsInOrder();
    // The screen tree t belongs to: the transform whose plane is root space, screen pixels per unit and the
    // screen in root units. False for world-space trees.
    static bool ScreenSpaceOf(const Transform* t, Transform*& space, float& pixelScale, Rect& screen);
    // The screen roots' view, as DrawScreen hands it to the back end (empty when nothing is on screen).
    static const ViewPlan& BuildScreenView();
    static const std::shared_ptr<Material>& DefaultMaterial(); // "UI/Default": unlit, alpha-blended
    // False for the null back end.
    static bool BackendDraws();
    // Counts of the last Collect.
    struct Stats {
        int roots = 0, drawables = 0, batches = 0, vertices = 0;
    };
    static const Stats& lastStats();
    // A clipping rectangle of the last collection: the rectangle in the plane of its mask (a RectMask2D's object or
    // a clipping panel) and the mask's world-to-local matrix.
    struct Clip {
        Rect rect;
        Matrix4x4 worldToMask;
        Matrix4x4 maskToRoot;
    };
    static const Clip* ClipOf(const UIDrawable& d);
    // False when a world point lies outside the drawable's clipping rectangle.
    static bool InsideClip(const UIDrawable& d, Vector3 world);

    // ---- engine-internal ----
    static void AddRoot(UIDrawRoot* r);
    static void RemoveRoot(UIDrawRoot* r);
};

} // namespace dg
