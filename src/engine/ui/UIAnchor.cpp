/*
 * Places the object at a side of a rectangle, taken from the container or else from the screen.
 * The point is computed in that rectangle's plane, taken to world space, then into the parent's
 * space, so the two objects may sit in different hierarchies.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKind.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"

namespace dg {

void UIAnchor::Describe(Fields& f) {
    f.Field("side", &UIAnchor::side);
    f.Field("container", &UIAnchor::container);
    f.Field("relativeOffset", &UIAnchor::relativeOffset);
    f.Field("pixelOffset", &UIAnchor::pixelOffset);
    f.Field("runOnlyOnce", &UIAnchor::runOnlyOnce);
}
DG_REGISTER_COMPONENT(UIAnchor);

void UIAnchor::Apply() {
    if (runOnlyOnce && ranOnce_) return;
    // The container's rectangle and the plane it is in.
    Rect rect;
    const Transform* plane = nullptr;
    if (GameObject* c = container.get()) {
        // A rect transform wins over a widget; a container with neither leaves the object where it
        // is, without falling back to the screen.
        if (auto* rt = ui::FirstOfKind<RectTransform>(c, ui::kRect)) rect = rt->rect();
        else if (auto* w = ui::FirstOfKind<UIWidget>(c, ui::kWidget)) rect = w->localRect();
        else return;
        plane = c->transform();
    } else {
        Transform* space = nullptr;
        float scale = 1.f;
        if (!UISystem::ScreenSpaceOf(transform(), space, scale, rect)) return; // no screen to hold on to
        plane = space;
    }
    int i = static_cast<int>(side);
    // Sides in the order of the enumeration: x and y as fractions of the rectangle.
    static const float fx[9] = {0, 0, 0, 0.5f, 1, 1, 1, 0.5f, 0.5f};
    static const float fy[9] = {0, 0.5f, 1, 1, 1, 0.5f, 0, 0, 0.5f};
    // With TopRight (index 4, fractions 1 and 1), x -400, width 800 and a pixel offset of -10,
    // local x is -400 + 800 - 10 = 390.
    Vector3 local{rect.x + rect.width * (fx[i] + relativeOffset.x) + pixelOffset.x,
                  rect.y + rect.height * (fy[i] + relativeOffset.y) + pixelOffset.y, 0.f};
    Vector3 world = plane->TransformPoint(local);
    Transform* parent = transform()->parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 now = transform()->localPosition();
    // Depth stays as it was, and an unchanged position is not written.
    if (inParent.x != now.x || inParent.y != now.y) transform()->set_localPosition({inParent.x, inParent.y, now.z});
    // Reached only after a placement, so runOnlyOnce keeps trying until a rectangle is found.
    ranOnce_ = true;
}

} // namespace dg
