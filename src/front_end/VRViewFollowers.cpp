/*
 * Turns objects by the view each frame and leaves them alone while there is no main camera.
 * VRFaceToCam hands both transforms to KelUtil. VRObjectFollowCam lets its object lag behind the
 * view up to a limit. RotateFollow turns its own sideways tilt into a heading and needs the camera
 * only to exist.
 */
#include "front_end/VRViewFollowers.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "foundation/KelUtil.h"

namespace KelProject {

void VRFaceToCam::Describe(dg::Fields& f) { f.Field("hintOfNewGun", &VRFaceToCam::hintOfNewGun); }
void VRObjectFollowCam::Describe(dg::Fields&) {}
void RotateFollow::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(VRFaceToCam);
DG_REGISTER_COMPONENT(VRObjectFollowCam);
DG_REGISTER_COMPONENT(RotateFollow);

namespace {

// Dropping the height keeps looking up or down out of the heading angles.
dg::Vector3 Flat(dg::Vector3 v) { return {v.x, 0.f, v.z}; }

} // namespace

void VRFaceToCam::Update() {
    if (dg::Camera* cam = dg::Camera::main()) KelUtil::FaceObjectTo(*transform(), *cam->transform());
}

void VRObjectFollowCam::Update() {
    dg::Camera* cam = dg::Camera::main();
    if (!cam) return;
    dg::Transform* t = transform();
    dg::Vector3 facing = Flat(t->forward());
    float off = dg::Vector3::Angle(Flat(cam->transform()->forward()), facing);
    // Angle() is 0 for a degenerate pair, and the side test reads true then too.
    bool rightSide = facing.sqrMagnitude() * cam->transform()->right().sqrMagnitude() < 1e-30f ||
                     dg::Vector3::Angle(facing, cam->transform()->right()) < 90.f;
    // Only the excess is turned: an object 120 degrees to the camera's right turns back by 30 and
    // stands at 90.
    if (off > 90.f) t->Rotate(dg::Vector3::up(), rightSide ? -(off - 90.f) : off - 90.f);
}

void RotateFollow::Update() {
    if (!dg::Camera::main()) return;
    dg::Transform* t = transform();
    vForward = t->forward();
    vUp = t->up();
    vRight = t->right();
    // The reference is the level right-hand direction for this forward, so the angle is the roll.
    // Angle() carries no sign, so a right side pointing downward is taken from 360: a dip of 30
    // degrees becomes 330.
    angle = dg::Vector3::Angle(vRight, dg::Vector3(vForward.z, 0.f, -vForward.x));
    if (dg::Vector3::Angle(vRight, dg::Vector3::up()) > 90.f) angle = 360.f - angle;
    t->set_localRotation(dg::Quaternion::Euler(0.f, angle, 0.f));
}

} // namespace KelProject
