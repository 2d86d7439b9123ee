#pragma once
// Small components that turn their object relative to the viewer every frame:
// - VRFaceToCam faces the object away from the camera, horizontally (labels and hints read from the front);
// - VRObjectFollowCam keeps the object within 90 degrees of the camera's view direction;
// - RotateFollow turns a sideways tilt of the parent into a turn about the object's own vertical axis.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace KelProject {

class VRFaceToCam : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    bool hintOfNewGun = false; // a narrator hint pointing at a new gun (the narrator reads it)
};

class VRObjectFollowCam : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;
};

class RotateFollow : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    dg::Vector3 vUp, vRight, vForward; // the object's axes this frame
    float angle = 0.f;                 // the yaw last applied, degrees
};

} // namespace KelProject
