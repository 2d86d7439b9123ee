/*
 * Poses the main camera and drives the gaze pointer each frame. On the map, Update sets a fixed
 * pose and stops there. Elsewhere touch movement builds up in origRot, which is written to the
 * camera; the head then places the pointer source unless there is a hand controller, and the
 * smoothed direction feeds CastAndDispatch. That casts the ray, moves the reticle and keeps
 * lastHit, the memory from one frame to the next that tells entering a button from staying on it
 * or leaving it.
 */
#include "front_end/OvrRaycastSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/xr/XRSettings.h"
#include "front_end/VRButton.h"
#include "front_end/VRInput.h"
#include "game/KelSystem.h"

namespace KelProject {

void OvrRaycastSystem::Describe(dg::Fields& f) {
    f.Field("source", &OvrRaycastSystem::source);
    f.Field("reticle", &OvrRaycastSystem::reticle);
    f.Field("speed", &OvrRaycastSystem::speed);
    f.Field("reticleLimit", &OvrRaycastSystem::reticleLimit);
    f.Field("maxRaycastHit", &OvrRaycastSystem::maxRaycastHit);
    f.Field("handWithHeadPosition", &OvrRaycastSystem::handWithHeadPosition);
    f.Field("reticleFiltering", &OvrRaycastSystem::reticleFiltering);
    f.Field("objIconLazer", &OvrRaycastSystem::objIconLazer);
    f.Field("raycasterEventMask", &OvrRaycastSystem::raycasterEventMask);
    f.Field("dpi", &OvrRaycastSystem::dpi);
    f.Field("fieldOfViewCamPortraitAP", &OvrRaycastSystem::fieldOfViewCamPortraitAP);
    f.Field("fieldOfViewCamLandscapeAP", &OvrRaycastSystem::fieldOfViewCamLandscapeAP);
    f.Field("fieldOfViewMapPortrait", &OvrRaycastSystem::fieldOfViewMapPortrait);
    f.Field("rangeCameraY", &OvrRaycastSystem::rangeCameraY);
    f.Field("acceleration", &OvrRaycastSystem::acceleration);
    f.Field("fullVertRotation", &OvrRaycastSystem::fullVertRotation);
    f.Field("fullHorzRotation", &OvrRaycastSystem::fullHorzRotation);
    f.Field("localRotateCamBaseLandscape", &OvrRaycastSystem::localRotateCamBaseLandscape);
    f.Field("localPosCamBaseLandscape", &OvrRaycastSystem::localPosCamBaseLandscape);
    f.Field("fieldOfViewBaseLandscape", &OvrRaycastSystem::fieldOfViewBaseLandscape);
    f.Field("localRotateCamBasePortrait", &OvrRaycastSystem::localRotateCamBasePortrait);
    f.Field("localPosCamBasePortrait", &OvrRaycastSystem::localPosCamBasePortrait);
    f.Field("fieldOfViewBasePortrait", &OvrRaycastSystem::fieldOfViewBasePortrait);
}

DG_REGISTER_COMPONENT(OvrRaycastSystem);

namespace {

// A square screen is neither landscape nor portrait: CheckViewCamera then keeps its mode, while
// MapPose uses the portrait pose.
bool Landscape() { return dg::Screen::height() < dg::Screen::width(); }
bool Portrait() { return dg::Screen::width() < dg::Screen::height(); }

GameState CurrentState() {
    return KelSystem::instance ? KelSystem::instance->gameCurState : GameState::GAME_STATE_NONE;
}

bool HandController() { return KelSystem::instance && KelSystem::instance->hasHandController; }

// Leaves an object alone that is already in the wanted state, as this is called every frame.
void SetActiveIfDifferent(const dg::Ref<dg::GameObject>& obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

// sign(0) is +1 here: a zero step stays zero either way.
float Shaped(float v, float exponent) { return (v < 0.f ? -1.f : 1.f) * std::pow(std::fabs(v), exponent); }

} // namespace

void OvrRaycastSystem::Start() {
    float density = dg::Screen::dpi();
    // The density is a divisor in CalculateVertHorzRotation, so a reading of 0 or one out of range
    // leaves the field's own value in place.
    if (density > 0.f && density < 1000.f) dpi = density;
    dg::Camera* cam = dg::Camera::main();
    // Taken before Update can apply the map pose, because CheckViewCamera puts the camera back
    // here when a battle begins.
    if (cam) defaultLocalPosCam = cam->transform()->localPosition();
    // CalculateVertHorzRotation overwrites both rotation factors. Working from these saved copies
    // keeps repeated calls from multiplying one sensitivity on top of another.
    defaultFullVert = fullVertRotation;
    defaultFullHorz = fullHorzRotation;
    CalculateVertHorzRotation(0.f);
    inGamePlay = false;
    if (cam) {
        cam->transform()->set_localEulerAngles(dg::Vector3::zero());
        cam->fieldOfView = static_cast<float>(fieldOfViewMapPortrait);
    }
    origRot = dg::Vector3::zero();
    objPlayer = dg::GameObject::Find("Player_Behit_Center_0001");
}

void OvrRaycastSystem::CalculateVertHorzRotation(float value) {
    // Drops the smoothing built up so far: the pointer direction jumps straight to that of the
    // source.
    if (source) direction = source->rotation();
    UserData* profile = KelSystem::instance ? KelSystem::instance->userData.get() : nullptr;
    if (value > 0.f) {
        adjustment = value;
        if (profile) profile->adjustmentAcceleration = value;
    } else if (profile) {
        // A sensitivity that was never set (or set too low to turn at all) goes back to the default.
        if (!(profile->adjustmentAcceleration >= 5.f)) profile->adjustmentAcceleration = 10.f;
        adjustment = profile->adjustmentAcceleration;
    }
    // Sensitivity 10 is neutral. With a base of 0.14 and 320 dpi it gives 0.0004375 degrees per
    // unit of shaped movement, and sensitivity 20 gives twice that. Dividing by the density makes
    // a drag count by its length on the glass rather than by its pixels.
    fullVertRotation = defaultFullVert * (adjustment / 10.f) / dpi;
    fullHorzRotation = defaultFullHorz * (adjustment / 10.f) / dpi;
}

void OvrRaycastSystem::Update() {
    // Comes before the touch look, so that a new battle clears the old angles before this frame's
    // drag is added.
    CheckViewCamera();
    dg::Camera* cam = dg::Camera::main();
    if (CurrentState() == GameState::GAME_STATE_MAP) {
        if (cam) MapPose(*cam);
        inGamePlay = false;
        if (objPlayer && objPlayer->activeSelf()) objPlayer->SetActive(false);
        SetActiveIfDifferent(objIconLazer, false);
        return;
    }
    if (objPlayer && !objPlayer->activeSelf()) objPlayer->SetActive(true);
    SetActiveIfDifferent(objIconLazer, true);
    UpdateCamByTouch();
    if (!cam) return;
    // The angles are set outright from origRot, so a turn written straight to the camera is lost
    // here on the next frame; change origRot instead.
    if (!dg::XRSettings::enabled()) cam->transform()->set_localEulerAngles(origRot);
    // Runs after the camera has turned, so that the source follows this frame's view and not the
    // last one.
    if (!HandController()) updateControlByHead();
    if (!source) return;
    // At 0.3 the direction covers about 30% of the remaining way each frame, which leaves about a
    // third of a sudden turn after three frames (0.7 * 0.7 * 0.7 = 0.34).
    direction = dg::Quaternion::Lerp(direction, source->rotation(), reticleFiltering);
    CastAndDispatch(*cam);
}

void OvrRaycastSystem::MapPose(dg::Camera& cam) {
    dg::Transform* t = cam.transform();
    bool landscape = Landscape();
    t->set_localRotation(dg::Quaternion::Euler(landscape ? localRotateCamBaseLandscape : localRotateCamBasePortrait));
    t->set_localPosition(landscape ? localPosCamBaseLandscape : localPosCamBasePortrait);
    cam.fieldOfView = landscape ? fieldOfViewBaseLandscape : fieldOfViewBasePortrait;
}

void OvrRaycastSystem::CastAndDispatch(dg::Camera& cam) {
    dg::Vector3 aim = source->position() + (direction * dg::Vector3::forward()) * speed;
    // The ray starts at the camera, not at the source, so what it meets lies behind the reticle as
    // the player sees it.
    dg::Vector3 origin = cam.transform()->position();
    dg::Vector3 toAim = aim - origin;
    float distance = toAim.magnitude();
    // An aim point on top of the camera has no direction. The zero vector then skips both the ray
    // and the reticle move below.
    dg::Vector3 dir = distance > 1e-5f ? toAim / distance : dg::Vector3::zero();
    int mask = raycasterEventMask & ~KelSystem::excludePhysicCast;
    dg::RaycastHit hit;
    bool hitSomething = dir.sqrMagnitude() > 0.f && dg::Physics::Raycast(origin, dir, hit, maxRaycastHit, mask) &&
                        hit.collider;
    // The reticle sits on what the ray meets, else on the aim point (the full ray would often end behind a
    // wall that carries no collider).
    if (dir.sqrMagnitude() > 0.f) SetReticlePos(hitSomething ? hit.point : aim);

    if (dg::Collider* last = lastHit.get()) {
        VRButton* button = last->gameObject()->GetComponent<VRButton>();
        // When Update_ returns true, lastHit is cleared but `button` is still held. Without a
        // click, a pointer still on that button gets OnGazeExit and then OnGazeEnter in this same
        // frame.
        if (!HandController() && button && button->Update_()) lastHit = nullptr;
        // A click goes to the collider remembered from the last frame, not to this frame's hit.
        // After a button has taken it, the cleared lastHit makes the next frame enter whatever is
        // under the pointer as new.
        if (VRInput::ClickButtonDown()) {
            if (button) {
                button->OnGazeTrigger();
                lastHit = nullptr;
            }
            return;
        }
        if (hitSomething && hit.collider.get() == lastHit.get()) return;
        if (button) button->OnGazeExit();
        lastHit = nullptr;
    }
    if (!hitSomething) return;
    // Colliders without a VRButton are remembered as well, so moving from a button onto a plain
    // wall still ends the gaze on the button.
    lastHit = hit.collider;
    if (auto* button = hit.collider->gameObject()->GetComponent<VRButton>()) button->OnGazeEnter();
}

void OvrRaycastSystem::CheckViewCamera() {
    dg::Camera* cam = dg::Camera::main();
    if (!cam || CurrentState() != GameState::GAME_STATE_ACTION_PHRASE) return;
    if (modePortrait && Landscape()) {
        modePortrait = false;
        cam->fieldOfView = fieldOfViewCamLandscapeAP;
    } else if (!modePortrait && Portrait()) {
        modePortrait = true;
        cam->fieldOfView = fieldOfViewCamPortraitAP;
    }
    // The rest runs once per battle, until a map frame or ResetCamera clears the flag. origRot has
    // to be zeroed along with the camera, or Update would write the old look angles back.
    if (inGamePlay) return;
    inGamePlay = true;
    cam->transform()->set_localEulerAngles(dg::Vector3::zero());
    cam->transform()->set_localPosition(defaultLocalPosCam);
    cam->fieldOfView = modePortrait ? 60.f : 45.f;
    origRot = dg::Vector3::zero();
}

void OvrRaycastSystem::updateControlByHead() {
    dg::Camera* cam = dg::Camera::main();
    if (!cam || !source) return;
    dg::Transform* head = cam->transform();
    dg::Vector3 aim = head->position() + head->forward() * 10.f;
    source->set_position(head->position() + head->rotation() * handWithHeadPosition);
    dg::Vector3 toAim = aim - source->position();
    if (toAim.sqrMagnitude() > 0.f) source->set_rotation(dg::Quaternion::LookRotation(toAim, dg::Vector3::up()));
    // CastAndDispatch goes this far along the source's direction, so the two must match to end at
    // the point 10 m ahead. A source 1 m below the camera needs the square root of 101, about
    // 10.05 m.
    speed = toAim.magnitude();
}

void OvrRaycastSystem::UpdateCamByTouch() {
    if (dg::Time::timeScale() == 0.f) return;
    if (dg::XRSettings::enabled()) {
        dg::XRSettings::set_enabled(false);
        dg::Debug::Log("Stereo drawing off: the view turns by touch here");
    }
    dg::Vector2 best;
    for (const dg::Touch& t : dg::Input::touches()) {
        if (t.phase != dg::TouchPhase::Moved) continue;
        // A later touch takes over if it is larger on either axis: (10, 0) followed by (3, 12)
        // leaves (3, 12).
        if (std::fabs(t.deltaPosition.x) > std::fabs(best.x) || std::fabs(t.deltaPosition.y) > std::fabs(best.y))
            best = t.deltaPosition;
    }
    if (best.sqrMagnitude() < 1e-10f) return;
    // Shaped takes the power of the size and puts the sign back, since a negative number to a
    // fractional power is NaN. At exponent 1.3 a movement of 1 stays 1 and one of 10 becomes about
    // 20, so quick drags turn further.
    origRot.x += fullVertRotation * -Shaped(best.y, acceleration);
    origRot.y += fullHorzRotation * Shaped(best.x, acceleration);
    // Only the pitch is limited; the yaw may go round without end. The limit must not be negative,
    // as std::clamp needs its bounds in order.
    origRot.x = std::clamp(origRot.x, -rangeCameraY, rangeCameraY);
}

void OvrRaycastSystem::SetReticlePos(dg::Vector3 pos) {
    if (!reticle) return;
    reticle->set_position(pos);
    dg::Camera* cam = dg::Camera::main();
    float distance = cam ? dg::Vector3::Distance(pos, cam->transform()->position()) : 0.f;
    // Growing with distance offsets the shrinking of a far reticle. With a limit of (0.02, 0.01)
    // it is 0.21 at 10 m; the floor of 0 keeps a negative offset from mirroring it.
    float scale = std::max(0.f, distance * reticleLimit.x + reticleLimit.y);
    reticle->set_localScale({scale, scale, scale});
}

float OvrRaycastSystem::FixTouchTimeDelta(float deltaTimeTouch) {
    // A zero frame time yields infinity, or NaN if the touch time is zero too, and both end as 1.
    float q = deltaTimeTouch / dg::Time::deltaTime();
    return std::isfinite(q) ? q : 1.f;
}

} // namespace KelProject
