/*
 * Turns each zombie Spawn event into a pooled marker and drives those markers once a frame.
 * LateUpdate first fits the panel to the camera, then runs Process on the listed markers, since
 * their positions are computed from the panel corners that Place writes. Within a marker,
 * Calculate sets the targets (color, rot, indicatorPos) and may change the state, while Process
 * eases the store copies towards those targets and writes them to the sprite and the transform. A
 * marker whose zombie is gone passes through the Despawn state, goes back to its pool and leaves
 * the list in the same call.
 */
#include "battle_view/RadaController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/util/SystemRandom.h"
#include "foundation/KelDefine.h"
#include "foundation/pool/MyPoolManager.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"

namespace KelProject {

// Only settings and references are listed here. The running state (state, timer, the store values)
// is not, and Init does not reset all of it.
void RadaObjectController::Describe(dg::Fields& f) {
    f.Field("radaObjectType",      &RadaObjectController::radaObjectType)
     .Field("image",               &RadaObjectController::image)
     .Field("minDistance",         &RadaObjectController::minDistance)
     .Field("maxDistance",         &RadaObjectController::maxDistance)
     .Field("indicatorOffsetX",    &RadaObjectController::indicatorOffsetX)
     .Field("indicatorOffsetY",    &RadaObjectController::indicatorOffsetY)
     .Field("OffsetXPortrait",     &RadaObjectController::OffsetXPortrait)
     .Field("OffsetYPortrait",     &RadaObjectController::OffsetYPortrait)
     .Field("localScalePortrait",  &RadaObjectController::localScalePortrait)
     .Field("localScaleLandscape", &RadaObjectController::localScaleLandscape)
     .Field("rectImg",             &RadaObjectController::rectImg);
}

void RadaController::Describe(dg::Fields& f) {
    f.Field("Pool",             &RadaController::Pool)
     .Field("Center",           &RadaController::Center)
     .Field("LeftBottomObject", &RadaController::LeftBottomObject)
     .Field("RightTopObject",   &RadaController::RightTopObject)
     .Field("cameraRada",       &RadaController::cameraRada)
     .Field("panelDistance",    &RadaController::panelDistance);
}

DG_REGISTER_COMPONENT(RadaObjectController);
DG_REGISTER_COMPONENT(RadaController);

namespace {

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Blends all four channels, alpha included. k is used as given, so a caller that needs it within 0
// to 1 clamps it first, as the fade in Process does.
dg::Color Toward(dg::Color from, dg::Color to, float k) {
    return dg::Color(from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                     from.a + (to.a - from.a) * k);
}

// Viewport coordinates run from 0 to 1 across the view, edges included. The z test comes along
// because a point behind the camera can still have x and y within that range.
bool InView(dg::Vector3 v) { return v.z >= 0.f && v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f; }

} // namespace

// ---- one marker ------------------------------------------------------------------------------------------

void RadaObjectController::Init(ZombieBase* z, dg::GameObject* lb, dg::GameObject* rt) {
    // A null zombie leaves the marker exactly as it was, state included.
    if (!z) return;
    zombie = dg::Ref<ZombieBase>(z);
    leftBot = dg::Ref<dg::GameObject>(lb);
    rightTop = dg::Ref<dg::GameObject>(rt);
    cachedTransform = dg::Ref<dg::Transform>(transform());
    // Read once here, so the marker must already hang under its panel when Init is called.
    parentTransform = dg::Ref<dg::Transform>(transform()->parent());
    if (!rectImg) rectImg = dg::Ref<dg::Transform>(image ? image->transform() : transform());
    // Markers draw from a generator of their own: a draw from the engine's would shift every roll of the fight
    // (spawns, spread, head shots) by the number of zombies seen.
    static dg::SystemRandom delays(20161);
    // The first occlusion test waits between 0 and 3 seconds, so zombies that spawn together do
    // not all cast their rays in the same frame. The generator is shared by all markers and its
    // seed is fixed.
    delayTimeTestRaycast = static_cast<float>(delays.NextDouble() * 3.0);
    radaObjectType = RadaObjectType::Zombie;
    inScreenVisible = false;
    timer = 0.f;
    state = RadaState::StartCalculation;
}

// isVisible mirrors the sprite's enabled flag, and Process compares it before and after Calculate
// to notice a marker that has just appeared. Switching the sprite elsewhere would break that
// comparison.
void RadaObjectController::SetVisible(bool visible) {
    if (visible == isVisible) return;
    isVisible = visible;
    if (image) image->set_enabled(visible);
}

void RadaObjectController::Deactivate() {
    zombie = nullptr;
    color = dg::Color(1.f, 1.f, 1.f, 0.f);
    if (image) image->color = color;
    SetVisible(false);
}

// Only sets the target colour and the state: the sprite stays enabled while Process fades it.
// Clearing inScreenVisible means an on-screen zombie needs a new ray hit before its marker shows
// again.
void RadaObjectController::Invisible() {
    color = dg::Color(1.f, 1.f, 1.f, 0.f);
    state = RadaState::Invisible;
    timer = 0.f;
    inScreenVisible = false;
}

dg::Transform* RadaObjectController::Emit(dg::Vector3 position, dg::Quaternion rotation) {
    transform()->set_position(position);
    transform()->set_rotation(rotation);
    return transform();
}

float RadaObjectController::expInterpolate(float from, float to, float speed) const {
    return from + (to - from) * speed * dg::Time::deltaTime();
}

// Maps step from the range stepMin..stepMax onto valMin..valMax, holding the ends outside it. With
// values 0 to 10 and steps 2 to 6, step 3 gives 2.5. A range that is empty, reversed or narrower
// than 0.0001 gives valMin, which also avoids a division by zero.
float RadaObjectController::linearInterpolate(float valMin, float valMax, float stepMin, float step, float stepMax) {
    if (stepMax - stepMin < 0.0001f) return valMin;
    const float t = Clamp01((step - stepMin) / (stepMax - stepMin));
    return valMin + (valMax - valMin) * t;
}

bool RadaObjectController::Process(float step) {
    RadaController* owner = RadaController::Instance.get();
    return Process(step, owner ? owner->radaCamera() : nullptr);
}

bool RadaObjectController::Process(float step, dg::Camera* camera) {
    // Without a controller or camera this returns before the countdown and the switch, so the ray
    // delay and the fade stand still. Once a camera is back, the marker goes through the Invisible
    // state before it is calculated again.
    if (!RadaController::Instance || !camera) {
        Invisible();
        return false;
    }
    delayTimeTestRaycast -= step;
    switch (state) {
    case RadaState::StartCalculation:
        Calculate(camera);
        // The stored values start at the targets so that nothing slides in from an old place. Only
        // alpha starts at 0, which makes a marker visible at once fade in over the next frames.
        storeRot = rot;
        storeColor = dg::Color(color.r, color.g, color.b, 0.f);
        storeIndicatorPos = indicatorPos;
        // Calculate may already have chosen Invisible or Despawn, and that choice must not be
        // overwritten.
        if (state == RadaState::StartCalculation) state = RadaState::CalculateValue;
        break;
    case RadaState::CalculateValue: {
        const bool wasVisible = isVisible;
        Calculate(camera);
        timer = 0.f;
        // With visibility unchanged, the shown values cover a share of the remaining gap each
        // frame: at 60 frames a second k is 15/60 = 0.25, a quarter of it. A marker that has just
        // been switched on jumps to its targets instead, or it would glide across the panel from
        // where it was last seen.
        if (wasVisible == isVisible) {
            const float k = step * kFollow;
            storeColor = Toward(storeColor, color, k);
            storeIndicatorPos = storeIndicatorPos + (indicatorPos - storeIndicatorPos) * k;
            storeRot += (rot - storeRot) * k;
        } else {
            storeColor = color;
            storeIndicatorPos = indicatorPos;
            storeRot = rot;
        }
        if (image) image->color = storeColor;
        // Once a marker has settled its values stay to the bit, and so does its place: no edit, no rebuild.
        dg::Transform* self = transform();
        if (!dg::SameBits(self->localPosition(), storeIndicatorPos)) self->set_localPosition(storeIndicatorPos);
        // The current local rotation is compared too, because CreateRadaObject resets it when a
        // marker is reused. The angle alone could match the last one written while the transform
        // no longer holds it.
        if (!turned || !dg::SameBits(turnedBy, storeRot) || !dg::SameBits(turnedLocal, self->localRotation())) {
            self->set_localRotation(dg::Quaternion::Euler(0.f, 0.f, storeRot));
            turned = true;
            turnedBy = storeRot;
            turnedLocal = self->localRotation();
        }
        break;
    }
    case RadaState::Invisible:
        timer += step;
        // The fade is complete after 0.1 s (timer * 10 reaches 1), but the state lasts 0.5 s. A
        // marker that stays hidden is therefore recalculated about twice a second rather than
        // every frame.
        if (image) image->color = Toward(storeColor, color, Clamp01(timer * 10.f));
        if (timer >= 0.5f) {
            timer = 0.f;
            storeColor = color;
            state = RadaState::CalculateValue;
            SetVisible(false);
        }
        break;
    case RadaState::Despawn:
        if (image) image->color = dg::Color(0.f, 0.f, 0.f, 0.f);
        // The state and the zombie are cleared before the pool gets the object. Returning true
        // makes LateUpdate drop the marker from its list, so a later reuse is listed only once.
        state = RadaState::None;
        zombie = nullptr;
        if (MyPoolManager* p = pool.get()) p->Despawn(gameObject());
        return true;
    case RadaState::None: break;
    }
    return false;
}

void RadaObjectController::Calculate() {
    RadaController* owner = RadaController::Instance.get();
    Calculate(owner ? owner->radaCamera() : nullptr);
}

void RadaObjectController::Calculate(dg::Camera* camera) {
    ZombieBase* z = zombie.get();
    // Checked before the camera, so a dead zombie's marker is released whatever the view. The
    // despawn itself happens on the next Process call.
    if (!z || z->isDeadAlready || z->isDespawned) {
        state = RadaState::Despawn;
        return;
    }
    if (!camera) {
        Invisible();
        return;
    }
    if (radaObjectType != RadaObjectType::Zombie) return;
    const dg::Vector3 top = z->getTopPosition();
    const dg::Vector3 aim = top - dg::Vector3(0.f, 0.4f, 0.f);
    // Distance and the occlusion ray start 5 units above the camera, while the viewport tests use
    // the camera itself. For an aim point level with the camera, the 6.5 limit is thus reached
    // about 4.15 units away horizontally (the square root of 42.25 - 25).
    const dg::Vector3 eye = camera->transform()->position() + dg::Vector3(0.f, 5.f, 0.f);
    const dg::Vector3 viewport = camera->WorldToViewportPoint(aim);
    // Either the zombie's own position or the aim point just below its top is enough to count as
    // on screen.
    const bool onScreen = InView(camera->WorldToViewportPoint(z->transform()->position())) || InView(viewport);
    const float dist = dg::Vector3::Distance(eye, aim);
    if (!(dist >= kNearest && dist <= maxDistance)) { // a NaN distance fails too
        Invisible();
        return;
    }
    const bool landscape = dg::Screen::width() > dg::Screen::height();
    const float span = maxDistance - minDistance;
    // The marker shrinks with distance: with the default limits of 0 and 40 a zombie at 10 gives
    // 0.75, times 9 in landscape is 6.75. Equal limits give 0 instead of a division by zero.
    float s = span != 0.f ? 1.f - dist / span : 0.f;
    s *= landscape ? localScaleLandscape : localScalePortrait;
    if (rectImg && !dg::SameBits(rectImg->localScale(), dg::Vector3(s, s, s))) rectImg->set_localScale(dg::Vector3(s, s, s));
    indicatorOffsetX = landscape ? OffsetYPortrait : OffsetXPortrait;
    indicatorOffsetY = landscape ? OffsetXPortrait : OffsetYPortrait;
    color = dg::Color::white();
    float w = 0.f, h = 0.f;
    // Place puts the corners at (0, 0) and (aspect, 1), so w is the aspect and h is 1. Without
    // both corners they stay 0, and OffScreen then leaves its viewport coordinates unscaled.
    if (leftBot && rightTop) {
        w = std::fabs(rightTop->transform()->localPosition().x - leftBot->transform()->localPosition().x);
        h = rightTop->transform()->localPosition().y - leftBot->transform()->localPosition().y;
    }
    if (!onScreen) {
        if (!OffScreen(*camera, top, viewport, w, h)) Invisible();
        return;
    }
    OnScreen(aim, eye, dist, viewport, w, h);
}

bool RadaObjectController::OffScreen(const dg::Camera& camera, dg::Vector3 top, dg::Vector3 viewport, float w,
                                     float h) {
    const dg::Vector3 v = camera.transform()->InverseTransformPoint(top).normalized();
    float angle = std::asin(std::fabs(v.x) / std::sqrt(v.x * v.x + v.y * v.y)) * 57.29578f;
    // Straight behind (or ahead of) the eye on its axis there is no side to point to: 0/0 makes the angle NaN,
    // and every test on it fails, so the arrow would land on an edge by accident. Such a marker hides until the
    // zombie steps off the axis.
    if (!std::isfinite(angle)) return false;
    // The arcsine gives only 0 to 90 degrees away from vertical, and the signs of x and y choose
    // the quadrant. The result is 0 for up, 90 for left, 180 for down and 270 for right, while up
    // and to the right is negative, such as -45.
    if (v.x < 0.f && v.y <= 0.f) angle = 180.f - angle;
    else if (v.x < 0.f) angle = angle;
    else if (v.y > 0.f) angle = -angle;
    else angle = angle + 180.f;
    rot = angle;
    float x = viewport.x;
    bool snap = false;
    // For a zombie behind the camera the viewport x is replaced by an edge: angles up to 180 go
    // left, the others right, so -45 becomes 315 and goes right. lastRot remembers the side, and a
    // change from 90 to 270 or back exceeds 90 and sets snap.
    if (viewport.z <= 0.f) {
        float a = angle < 0.f ? angle + 360.f : angle;
        a = std::fmod(a, 360.f);
        if (a <= 180.f) {
            rot = 90.f;
            x = 0.f;
        } else {
            rot = 270.f;
            x = 1.f;
        }
        snap = std::fabs(rot - lastRot) > 90.f;
        lastRot = rot;
    }
    // Moves the eased angle by a full turn so it takes the short way round. From 270 to -45 the
    // stored angle becomes -90, and the arrow turns 45 degrees rather than 315.
    if (std::fabs(rot - storeRot) > 180.f) storeRot += rot > storeRot ? 360.f : -360.f;
    float y = viewport.y;
    if (w != 0.f && h != 0.f) {
        const float scaleX = transform()->localScale().x;
        const float mx = indicatorOffsetX * scaleX, my = indicatorOffsetY * scaleX;
        // The margin keeps the arrow inside the edge. At scale 1, offset 0.02 and a 16:9 panel, a
        // viewport x of 1.3 is held at 0.98 and lands at about 1.74 of 1.78. std::clamp needs its
        // lower bound no greater than its upper one, so a margin must not exceed one half.
        x = w * std::clamp(x, mx, 1.f - mx);
        y = std::fabs(h) * std::clamp(y, my, 1.f - my);
    }
    indicatorPos = dg::Vector3(x, y, 0.f);
    // With the stored values equal to the targets, the easing that follows in Process has nothing
    // left to cover.
    if (snap) {
        storeRot = rot;
        storeIndicatorPos = indicatorPos;
    }
    SetVisible(true);
    return true;
}

void RadaObjectController::OnScreen(dg::Vector3 aim, dg::Vector3 eye, float dist, dg::Vector3 viewport, float w,
                                    float h) {
    auto follow = [&] {
        indicatorPos = dg::Vector3(viewport.x * w, viewport.y * std::fabs(h), 0.f);
        rot = 0.f;
        SetVisible(true);
    };
    // The ray result is kept in inScreenVisible between tests, and the frames in between only
    // follow the zombie or stay hidden.
    if (delayTimeTestRaycast < 0.f) {
        delayTimeTestRaycast = kTestInterval;
        // "Obstacle" is the obstacles' layer (doors, fences, roller doors: the game's obstacle mask, the layer the
        // scenes name "Fence"); "DirtyObject" is the layer of scenery that blocks the view.
        const int mask = GlobalLayersMask::ObstacleMask | dg::LayerMask::GetMask({"DirtyObject"});
        // A hit means something stands between the eye point and the zombie, which is when the
        // marker is wanted. The ray stops 0.1 short of the aim point.
        if (dg::Physics::Raycast(eye, (aim - eye).normalized(), dist - 0.1f, mask)) {
            inScreenVisible = true;
            follow();
        } else {
            Invisible();
        }
    } else if (inScreenVisible) {
        follow();
    } else {
        Invisible();
    }
}

// ---- the controller --------------------------------------------------------------------------------------

void RadaController::Awake() { Instance = dg::Ref<RadaController>(this); }

void RadaController::Start() {
    if (MyPoolManager* p = Pool.get()) p->Init();
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        // Held weakly, so OnDestroy can unregister without reaching for KelSystem and without
        // keeping the bus alive.
        bus_ = system->eventBus;
        system->eventBus->Register(this, &RadaController::OnZombieEvent);
    }
}

void RadaController::OnDestroy() {
    if (auto bus = bus_.lock()) bus->Unregister(this, &RadaController::OnZombieEvent);
    // Another controller's Awake may have taken over Instance, and that one must stay in place.
    if (Instance.get() == this) Instance = nullptr;
}

dg::Camera* RadaController::radaCamera() const { return cameraRada ? cameraRada.get() : dg::Camera::main(); }

void RadaController::OnZombieEvent(ZombieEvent& e) {
    if (e.reason == ZombieEvent::Reason::Spawn && e.zombie) CreateRadaObject(e.zombie.get());
}

RadaObjectController* RadaController::CreateRadaObject(ZombieBase* zombie) {
    MyPoolManager* pool = Pool.get();
    dg::Transform* center = Center.get();
    if (!zombie || !pool || !center) return nullptr;
    dg::GameObject* obj = pool->Spawn(0, center->position(), dg::Quaternion::identity(), false);
    auto* marker = obj ? obj->GetComponent<RadaObjectController>() : nullptr;
    if (!marker) {
        dg::Debug::LogError(gameObject()->name() + ": the marker pool gave no direction marker");
        return nullptr;
    }
    // A reused marker may carry an old pose, so the local one is reset after parenting. Init comes
    // last because it reads the parent.
    obj->transform()->SetParent(center, false);
    obj->transform()->set_localPosition(dg::Vector3::zero());
    obj->transform()->set_localRotation(dg::Quaternion::identity());
    obj->transform()->set_localScale(dg::Vector3::one());
    marker->pool = Pool;
    marker->Init(zombie, LeftBottomObject.get(), RightTopObject.get());
    markers.emplace_back(marker);
    return marker;
}

void RadaController::DeSpawn(dg::GameObject* obj) {
    if (MyPoolManager* pool = Pool.get(); pool && obj) pool->Despawn(obj);
}

void RadaController::Place() {
    dg::Camera* camera = radaCamera();
    if (!camera || !Center) return;
    // The panel covers the view at its distance: one unit high, as wide as the view's aspect.
    // Each edit here marks every marker below the panel for a rebuild: only what changed is written (the
    // world values compared with what the write asks for, the local ones with what it would store).
    const dg::Transform* eye = camera->transform();
    dg::Transform* self = transform();
    const dg::Vector3 at = eye->position() + eye->forward() * panelDistance;
    if (!dg::SameBits(self->position(), at)) self->set_position(at);
    const dg::Quaternion turn = eye->rotation();
    if (!dg::SameBits(self->rotation(), turn)) self->set_rotation(turn);
    const float aspect = camera->aspect() > 0.f ? camera->aspect() : 16.f / 9.f;
    // Height of the view at the panel's distance: 0.45 with a 60 degree field of view gives about
    // 0.52. Center is scaled by it, so one local unit is the full height.
    const float k = 2.f * panelDistance * std::tan(camera->fieldOfView * 0.5f * 0.01745329f);
    auto setLocal = [](dg::Transform* t, dg::Vector3 p) {
        if (!dg::SameBits(t->localPosition(), p)) t->set_localPosition(p);
    };
    if (RightTopObject) setLocal(RightTopObject->transform(), dg::Vector3(aspect, 1.f, 0.f));
    if (LeftBottomObject) setLocal(LeftBottomObject->transform(), dg::Vector3::zero());
    if (!dg::SameBits(Center->localScale(), dg::Vector3(k, k, k))) Center->set_localScale(dg::Vector3(k, k, k));
    // Shifts Center by half the width and half the height, so its local (0, 0) is the lower left
    // corner of the view and (aspect, 1) the upper right.
    setLocal(Center.get(), dg::Vector3(-aspect * k / 2.f, -k / 2.f, 0.f));
}

void RadaController::LateUpdate() {
    Place();
    const float step = dg::Time::deltaTime();
    // The markers follow the camera of the controller in charge (Instance), looked up once for all of them.
    RadaController* owner = Instance.get();
    dg::Camera* camera = owner ? owner->radaCamera() : nullptr;
    // Process does its work inside the predicate, which std::erase_if applies exactly once per
    // entry. Markers that were destroyed or returned to the pool leave the list here.
    std::erase_if(markers, [step, camera](const dg::Ref<RadaObjectController>& m) { return !m || m->Process(step, camera); });
}

} // namespace KelProject
