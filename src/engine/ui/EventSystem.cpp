/*
 * Turns pointer samples into events on scene objects. Each sample updates the PointerEventData
 * kept under its pointer id, raycasts once, and compares the hit and the held flag with what the
 * previous sample left there; the differences become hover, press, drag, click and scroll calls.
 * Handlers get that same record by reference, so the order in which its fields change is visible
 * to them. Interface handlers are looked up through the parents of the hit object, while named
 * messages go to one object directly. Enabled systems share a list whose last entry is the current
 * one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

namespace dg {

void EventSystem::Describe(Fields& f) {
    f.Field("processMouse", &EventSystem::processMouse);
    f.Field("raycastColliders", &EventSystem::raycastColliders);
    f.Field("eventMask", &EventSystem::eventMask);
    f.Field("sendMouseEvents", &EventSystem::sendMouseEvents);
    f.Field("dragThreshold", &EventSystem::dragThreshold);
    f.Field("rayDragThreshold", &EventSystem::rayDragThreshold);
}
DG_REGISTER_COMPONENT(EventSystem);

namespace {

// Kept in the order of enabling. The vector is allocated once and never freed, so it stays usable
// while other static objects are being destroyed.
std::vector<EventSystem*>& Systems() {
    static auto* v = new std::vector<EventSystem*>();
    return *v;
}
// Initialising this constant registers the hook that empties the list in the Reset phase, so no
// pointers to earlier systems remain in it.
const bool g_hooked [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Reset, [] { Systems().clear(); });
    return true;
}();

bool Live(const Component* c) { return c->IsAlive() && c->isActiveAndEnabled(); }

// The first object from g up that has a live component of kind I.
template <class I>
GameObject* HandlerOf(GameObject* g) {
    // Only finds the object and calls nothing. Components that are dead or disabled are passed
    // over, so the search goes on to the parent.
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<I*>(c.get()) && Live(c.get())) return t->gameObject();
    return nullptr;
}

// Runs f on every live handler of kind I on g itself; true when there was one.
template <class I, class F>
bool Execute(GameObject* g, const char* what, F&& f) {
    if (!g) return false;
    // Handlers may add or remove components on g, which would upset a loop over its component
    // list, so the candidates are gathered before any of them is called.
    std::vector<Component*> list;
    for (const auto& c : g->components())
        if (dynamic_cast<I*>(c.get()) && Live(c.get())) list.push_back(c.get());
    // An earlier handler may have destroyed a later one, hence the second IsAlive test. The result
    // tells whether handlers were found, not whether each one ran.
    for (Component* c : list)
        if (c->IsAlive()) GuardedCall(c, what, [&] { f(*dynamic_cast<I*>(c)); });
    return !list.empty();
}

void Message(GameObject* g, const char* name, const MessageArg& arg = {}) {
    if (g && g->IsAlive() && g->activeInHierarchy()) g->SendMessage(name, arg);
}

// Where the ray meets the widget's plane inside its rectangle.
bool HitWidget(const UIDrawable& d, const Ray& ray, Vector3& world, float& distance) {
    const Matrix4x4& m = d.toRootSpace();
    // In the widget's own space its plane is z = 0, so the ray is brought there and meets the
    // plane where o.z + dir.z * t is 0. With o.z = -5 and dir.z = 2, t is 2.5.
    Matrix4x4 inv = m.inverse();
    Vector3 o = inv.MultiplyPoint3x4(ray.origin), dir = inv.MultiplyVector(ray.direction);
    if (std::fabs(dir.z) < 1e-9f) return false;
    float t = -o.z / dir.z;
    // Written as a negation so that NaN is rejected along with hits behind the origin.
    if (!(t >= 0.f)) return false;
    Vector3 p = o + dir * t;
    if (!d.localRect().Contains({p.x, p.y})) return false;
    world = m.MultiplyPoint3x4(p);
    // Measured between points outside the widget's space, because t depends on the widget's scale
    // and could not be compared between widgets or with collider distances.
    distance = (world - ray.origin).magnitude();
    return std::isfinite(distance);
}

bool TakesRays(const UIDrawable* d) { return d->raycastTarget && d->blocksRaycasts() && d->IsAlive() && d->isActiveAndEnabled(); }

} // namespace

// Gives the pointer's place on the plane in the plane's local units. There is no rectangle test,
// so points outside a widget are reported too, which lets a drag go on beyond its edge. On false,
// local is left untouched.
bool PointerEventData::LocalPointIn(const Transform* plane, Vector2& local) const {
    Transform* space = nullptr;
    float scale = 1.f;
    Rect screen;
    if (hasScreenPosition && UISystem::ScreenSpaceOf(plane, space, scale, screen)) {
        // Pixels are counted from a corner and root units from the centre. On a 1920x1080 screen
        // with scale 2, pixel (1160, 640) becomes (100, 50).
        Vector3 inRoot{(position.x - static_cast<float>(Screen::width()) * 0.5f) / scale,
                       (position.y - static_cast<float>(Screen::height()) * 0.5f) / scale, 0.f};
        Vector3 p = plane->InverseTransformPoint(space->TransformPoint(inRoot));
        local = {p.x, p.y};
        return true;
    }
    // Pointers without a screen position, and planes that are not in screen space, use the ray's
    // crossing with the local z = 0 plane.
    Matrix4x4 inv = plane->worldToLocalMatrix();
    Vector3 o = inv.MultiplyPoint3x4(ray.origin), dir = inv.MultiplyVector(ray.direction);
    if (std::fabs(dir.z) < 1e-9f) return false;
    float t = -o.z / dir.z;
    if (!(t >= 0.f)) return false;
    local = {o.x + dir.x * t, o.y + dir.y * t};
    return true;
}

void EventSystem::OnEnable() {
    // Erasing first keeps a single entry per system and moves a re-enabled one to the back, where
    // current() looks.
    std::erase(Systems(), this);
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    // Whatever the pointers were over hears that they left.
    // Named, not a structured binding: clang before 16 cannot capture a binding in the lambdas below.
    for (auto& entry : pointers_) {
        const auto id = entry.first;
        auto& e = entry.second;
        if (e.pressed) Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        if (e.dragging) Execute<IEndDragHandler>(e.pointerDrag.get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        for (const Ref<GameObject>& g : hoveredChains_[id])
            Execute<IPointerExitHandler>(g.get(), "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Cleared only after the loop, since the handlers above receive references into this map.
    pointers_.clear();
    hoveredChains_.clear();
    hovered_ = nullptr;
    mouseOver_ = mouseDown_ = nullptr;
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

const PointerEventData* EventSystem::pointer(int pointerId) const {
    // Uses find, as operator[] would create a record for an unknown id. The returned address stays
    // valid until the map is cleared in OnDisable.
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* e = pointer(pointerId);
    // Reads the result of the pointer's last raycast and casts no new one. Colliders do not count,
    // because a collider hit leaves widget null.
    return e && e->pointerCurrentRaycast.widget && e->pointerCurrentRaycast.gameObject;
}

RaycastResult EventSystem::Raycast(const Ray& ray, const Vector2* screenPosition) const {
    // Both passes run before any root or drawable list is read below.
    UISystem::Layout();
    UISystem::Collect(false);
    RaycastResult best;
    if (screenPosition) {
        // Topmost first: the last screen root, and in it the last drawn widget.
        std::vector<UIDrawRoot*> roots = UISystem::ScreenRootsInOrder();
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
            // A screen root is tested with a point instead of the ray: the pixel is taken relative
            // to the screen centre and divided by the root's pixel scale.
            Vector3 p{(screenPosition->x - w * 0.5f) / (*r)->pixelScale(), (screenPosition->y - h * 0.5f) / (*r)->pixelScale(), 0.f};
            const auto& list = (*r)->drawables();
            for (auto d = list.rbegin(); d != list.rend(); ++d) {
                if (!TakesRays(*d)) continue;
                Vector3 local = (*d)->toRootSpace().inverse().MultiplyPoint3x4(p);
                if (!(*d)->localRect().Contains({local.x, local.y})) continue;
                if (!UISystem::InsideClip(**d, (*d)->transform()->TransformPoint(local))) continue; // cut away by a mask
                best.gameObject = Ref<GameObject>((*d)->gameObject());
                best.widget = *d;
                best.screen = true;
                best.worldPosition = (*d)->transform()->TransformPoint(local);
                // A screen hit ends the search, so neither world widgets nor colliders are looked
                // at and best.distance is not set.
                return best;
            }
        }
    }
    // Starting at infinity makes the first widget hit count as nearer whatever its distance.
    float bestDistance = Mathf::Infinity;
    int bestOrder = 0, bestIndex = 0;
    for (UIDrawRoot* r : UISystem::roots()) {
        // Roots with a spaceTransform are left out here, so a pointer without a screen position
        // cannot hit them.
        if (!r->IsAlive() || !r->isActiveAndEnabled() || r->spaceTransform()) continue;
        for (UIDrawable* d : r->drawables()) {
            Vector3 world;
            float dist;
            if (!TakesRays(d) || !HitWidget(*d, ray, world, dist) || !UISystem::InsideClip(*d, world)) continue;
            // Nearer wins; at the same distance the one drawn later (over the other) does.
            bool nearer = dist < bestDistance - 1e-4f;
            // Distances within 1e-4 count as equal, so with a best of 2 a widget at 2.00005 wins
            // only by a higher draw order, or by a higher draw index in the same order.
            bool tie = !nearer && std::fabs(dist - bestDistance) <= 1e-4f &&
                       (r->drawOrder() > bestOrder || (r->drawOrder() == bestOrder && d->drawIndex() > bestIndex));
            if (!nearer && !tie) continue;
            bestDistance = dist;
            bestOrder = r->drawOrder();
            bestIndex = d->drawIndex();
            best.gameObject = Ref<GameObject>(d->gameObject());
            best.widget = d;
            best.collider = nullptr;
            best.distance = dist;
            best.worldPosition = world;
        }
    }
    if (raycastColliders) {
        RaycastHit hit;
        // The collider must be nearer by more than the tolerance, so a widget lying on a
        // collider's surface keeps the hit.
        if (Physics::Raycast(ray, hit, Mathf::Infinity, eventMask) && hit.collider && hit.distance < bestDistance - 1e-4f) {
            best.gameObject = Ref<GameObject>(hit.gameObject());
            best.widget = nullptr;
            best.collider = hit.collider;
            best.distance = hit.distance;
            best.worldPosition = hit.point;
        }
    }
    return best;
}

void EventSystem::Update() {
    if (!processMouse) return;
    Vector3 mp = Input::mousePosition();
    Vector2 screen{mp.x, mp.y};
    Camera* cam = Camera::main();
    // Without a main camera a default Ray is passed on. Screen widgets can still be hit, since
    // their test uses only the screen position.
    Ray ray = cam ? cam->ScreenPointToRay(mp) : Ray();
    ProcessPointer(-1, ray, Input::GetMouseButton(0), &screen, Input::mouseScrollDelta());
}

void EventSystem::ProcessPointer(int pointerId, const Ray& ray, bool held, const Vector2* screenPosition, Vector2 scrollDelta) {
    // Must be read before the next line, where operator[] inserts the record. A fresh pointer has
    // no previous sample, so its delta is zero and its last direction is the current one.
    bool fresh = !pointers_.contains(pointerId);
    PointerEventData& e = pointers_[pointerId];
    Vector3 lastDirection = fresh ? ray.direction : e.ray.direction;
    Vector2 lastPosition = e.position;
    e.pointerId = pointerId;
    e.ray = ray;
    e.hasScreenPosition = screenPosition != nullptr;
    if (screenPosition) {
        e.delta = fresh ? Vector2() : *screenPosition - e.position;
        e.position = *screenPosition;
    }
    RaycastResult hit = Raycast(ray, screenPosition);
    e.pointerCurrentRaycast = hit;
    GameObject* over = hit.gameObject.get();

    // Exit what was left and enter what is new, keeping the common part of the hierarchy.
    std::vector<Ref<GameObject>>& chain = hoveredChains_[pointerId];
    std::vector<GameObject*> now;
    // Runs from the hit object up to the root, so exits and enters both go from the innermost
    // object outwards.
    for (Transform* t = over ? over->transform() : nullptr; t; t = t->parent()) now.push_back(t->gameObject());
    // A copy, because chain is rebuilt below while the old entries are still needed to tell which
    // objects are new. Moving from one child to its sibling exits the first and enters the second,
    // and their parent hears neither.
    std::vector<Ref<GameObject>> old = chain;
    for (const Ref<GameObject>& g : old) {
        if (!g || std::find(now.begin(), now.end(), g.get()) != now.end()) continue;
        Execute<IPointerExitHandler>(g.get(), "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    GameObject* oldOver = e.pointerEnter.get();
    if (oldOver != over) Message(oldOver, "OnHover", false);
    chain.clear();
    for (GameObject* g : now) {
        bool was = std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
        if (!was) Execute<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        chain.push_back(Ref<GameObject>(g));
    }
    if (oldOver != over) Message(over, "OnHover", true);
    // Set after the exit and enter calls, so handlers of those still see the previous object in
    // pointerEnter.
    e.pointerEnter = Ref<GameObject>(over);
    // Shared by all pointers: the last one processed decides, and a value written through
    // set_hoveredObject lasts until the next ProcessPointer call.
    hovered_ = Ref<GameObject>(over);

    // Both edges compare with the previous sample, so they must be taken before e.pressed is
    // overwritten.
    bool pressedNow = held && !e.pressed, releasedNow = !held && e.pressed;
    e.pressed = held;
    if (pressedNow) {
        e.pressPosition = e.position;
        e.pointerPressRaycast = hit;
        e.eligibleForClick = true;
        e.dragging = false;
        e.delta = Vector2();
        e.rawPointerPress = Ref<GameObject>(over);
        // A down handler takes precedence over a click handler, even one on another object. If a
        // child has the down handler and its parent the click handler, the child becomes
        // pointerPress and the release test finds no click.
        GameObject* press = HandlerOf<IPointerDownHandler>(over);
        if (press) Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        else press = HandlerOf<IPointerClickHandler>(over);
        e.pointerPress = Ref<GameObject>(press);
        Message(over, "OnPress", true);
        // Searched from the hit object, independently of the press target, so a button inside a
        // scrolling area can have the area as its drag target.
        GameObject* drag = HandlerOf<IDragHandler>(over);
        e.pointerDrag = Ref<GameObject>(drag);
        if (drag) Execute<IInitializePotentialDragHandler>(drag, "OnInitializePotentialDrag",
                                                           [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
        pressDirection_[pointerId] = ray.direction;
    } else if (held && e.pointerDrag) {
        // Compares with the previous sample, whereas the threshold below compares with the press,
        // so slow movement still adds up to a drag.
        bool moved = screenPosition ? (e.position - lastPosition).sqrMagnitude() > 0.f : Vector3::Angle(lastDirection, ray.direction) > 0.f;
        if (!e.dragging) {
            // With the default threshold of 10, a press at (100, 100) becomes a drag at (106,
            // 108), exactly 10 pixels away.
            bool beyond = screenPosition ? (e.position - e.pressPosition).magnitude() >= dragThreshold
                                         : Vector3::Angle(pressDirection_[pointerId], ray.direction) >= rayDragThreshold;
            if (beyond) {
                Execute<IBeginDragHandler>(e.pointerDrag.get(), "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                // Set after the call, so OnBeginDrag handlers still see dragging as false.
                e.dragging = true;
                // A drag taken by another object than the press ends the press without a click.
                if (e.pointerPress.get() != e.pointerDrag.get()) {
                    Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                    e.eligibleForClick = false;
                    e.pointerPress = nullptr;
                }
            }
        }
        // OnDrag can follow OnBeginDrag in the same call, but a pointer held still sends none.
        // pointerDrag is tested again because the handlers above may have changed it.
        if (e.dragging && moved && e.pointerDrag)
            Execute<IDragHandler>(e.pointerDrag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    }
    if (releasedNow) {
        // Goes to the object that took the press, wherever the pointer is now.
        Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickHere = HandlerOf<IPointerClickHandler>(over);
        // The click handler is looked up again from the object now under the pointer, so press and
        // release may hit different children of one button.
        bool click = e.eligibleForClick && e.pointerPress && e.pointerPress.get() == clickHere;
        GameObject* raw = e.rawPointerPress.get();
        // Stricter than the interface click: the very object that was hit at the press must be hit
        // again.
        bool kitClick = e.eligibleForClick && raw && raw == over;
        if (click) {
            float now = Time::unscaledTime();
            // Unscaled time keeps this independent of the game's time scale. After a first click
            // at 1.0 s, one at 1.2 s counts 2, and one at 1.6 s starts again at 1.
            e.clickCount = now - e.clickTime < 0.3f ? e.clickCount + 1 : 1;
            e.clickTime = now;
            Execute<IPointerClickHandler>(clickHere, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        Message(raw, "OnPress", false);
        if (kitClick) Message(raw, "OnClick");
        // Comes after up and click, whose handlers can therefore still see dragging as true and
        // tell a drop from a plain click.
        if (e.dragging) Execute<IEndDragHandler>(e.pointerDrag.get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        e.pointerPress = e.rawPointerPress = e.pointerDrag = nullptr;
        e.dragging = false;
        e.eligibleForClick = false;
    }
    // Stored this late, so handlers called earlier in this sample still see the previous scroll
    // value.
    e.scrollDelta = scrollDelta;
    if (scrollDelta.sqrMagnitude() > 0.f)
        Execute<IScrollHandler>(HandlerOf<IScrollHandler>(over), "OnScroll", [&](IScrollHandler& h) { h.OnScroll(e); });
    if (pointerId == -1 && sendMouseEvents) ProcessMouseMessages(e);
}

void EventSystem::ProcessMouseMessages(PointerEventData& e) {
    // Only collider hits count here, so a widget covering the collider makes g null and the
    // collider gets OnMouseExit.
    GameObject* g = e.pointerCurrentRaycast.collider ? e.pointerCurrentRaycast.gameObject.get() : nullptr;
    if (g != mouseOver_.get()) {
        Message(mouseOver_.get(), "OnMouseExit");
        Message(g, "OnMouseEnter");
        mouseOver_ = Ref<GameObject>(g);
    }
    // e.pressed already holds the new state by now, so a separate flag remembers the previous one.
    bool wasHeld = mouseHeld_;
    mouseHeld_ = e.pressed;
    if (e.pressed && !wasHeld) {
        // Null when the press began off any collider; the drag and up branches then stay silent
        // until the next press.
        mouseDown_ = Ref<GameObject>(g);
        Message(g, "OnMouseDown");
    } else if (e.pressed && mouseDown_) {
        // Sent on each held sample after the press, even if the mouse is still or has left the
        // object.
        Message(mouseDown_.get(), "OnMouseDrag");
    } else if (!e.pressed && wasHeld && mouseDown_) {
        GameObject* down = mouseDown_.get();
        Message(down, "OnMouseUp");
        // Needs the mouse to be over the same object as at the press, while OnMouseUp is sent
        // regardless.
        if (down == g) Message(down, "OnMouseUpAsButton");
        mouseDown_ = nullptr;
    }
}

} // namespace dg
