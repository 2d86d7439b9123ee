#pragma once
// The scene's pointer events. Each frame (its Update) the mouse (on the desktop the left button is touch 0)
// is turned into a pointer with a screen position and a ray through the main camera; anything else with a ray,
// such as a head-mounted pointer, calls ProcessPointer with its own id once a frame. A pointer finds what is
// nearest under it: screen-space widgets first (they lie over the scene; the topmost wins), then, along the ray,
// the nearest world-space widget or collider (a widget behind another one in front never hears of it). Widgets
// take rays when `raycastTarget` and no canvas group above switched `blocksRaycasts` off.
//
// Delivered, in this order each frame: exit and enter (to every object of the left and entered parts of the
// hierarchy), down (on a press; the object that takes it is the first with a down or click handler up from
// the one hit), initialise-drag, then up and click on release (click when released over the pressed object),
// begin-drag / drag / end-drag (to the first drag handler up from the press), and the wheel as a scroll to the
// first scroll handler up from the object under the pointer. Alongside, the 2D kit's messages
// go to the object hit itself: "OnHover" (bool), "OnPress" (bool) and "OnClick"; and colliders under the mouse
// get the classic mouse messages "OnMouseEnter", "OnMouseExit", "OnMouseDown", "OnMouseDrag", "OnMouseUp" and
// "OnMouseUpAsButton" (when nothing nearer covers them).
#include <map>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace dg {

class Camera;

class EventSystem : public UIBehaviour {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool processMouse = true;    // the mouse pointer (id -1) is processed in Update
    bool raycastColliders = true;
    int eventMask = -1;          // layers whose colliders take pointer rays
    bool sendMouseEvents = true; // the classic mouse messages to colliders
    float dragThreshold = 10.f;  // pixels (screen pointers) before a press becomes a drag
    float rayDragThreshold = 0.5f; // degrees of turn (ray pointers) before a press becomes a drag

    // The most recently enabled event system.
    static EventSystem* current();
    // One frame of a pointer: its ray, its screen position when it has one, and whether it is held.
    void ProcessPointer(int pointerId, const Ray& ray, bool held, const Vector2* screenPosition = nullptr,
                        Vector2 scrollDelta = {});
    // The nearest thing a ray (and screen position) meets, as the pointers see it.
    RaycastResult Raycast(const Ray& ray, const Vector2* screenPosition) const;
    // The object the pointer is over (the kit's hovered object); writable, as a back-key handler borrows it.
    GameObject* hoveredObject() const { return hovered_.get(); }
    void set_hoveredObject(GameObject* g) { hovered_ = Ref<GameObject>(g); }
    // True when the pointer (mouse: -1) is over a widget.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    const PointerEventData* pointer(int pointerId) const;

private:
    void ProcessMouseMessages(PointerEventData& e);
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<Ref<GameObject>>> hoveredChains_;
    Ref<GameObject> hovered_;
    Ref<GameObject> mouseOver_, mouseDown_; // the classic mouse messages' collider objects
    bool mouseHeld_ = false;
    std::map<int, Vector3> pressDirection_; // ray pointers: where they pointed when pressed
};

} // namespace dg
