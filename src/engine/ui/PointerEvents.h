#pragma once
// What a pointer event tells its handlers, and the handler interfaces a component inherits next to Component
// (as CameraEvents is used) to hear about them. Events go to the nearest object under the pointer (a widget that
// takes rays, or a collider) and bubble up the hierarchy to the first object with a handler of that kind.
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace dg {

class Collider;
class UIDrawable;

// The nearest thing a pointer met.
struct RaycastResult {
    Ref<GameObject> gameObject;
    UIDrawable* widget = nullptr; // when a widget was hit (valid for the frame)
    Ref<Collider> collider;       // when a collider was hit
    float distance = 0.f;         // along the ray (0 for screen widgets, which are in front of everything)
    Vector3 worldPosition;
    bool screen = false;          // a screen-space widget
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    int pointerId = 0;
    Ray ray;                     // the pointer's ray this frame
    bool hasScreenPosition = false;
    Vector2 position;            // screen pixels, y up (mouse and touches)
    Vector2 delta;               // since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;         // the wheel this frame (mouse)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the object the pointer is over
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the object under the pointer when it was pressed
    Ref<GameObject> pointerDrag;     // the object being dragged
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.f;       // unscaled time of the last click
    bool pressed = false;        // held this frame

    // Where the pointer meets the plane of `plane` (x-y of its local space, in its units); false when it runs
    // parallel to it or the plane is behind it.
    bool LocalPointIn(const Transform* plane, Vector2& local) const;
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

} // namespace dg
