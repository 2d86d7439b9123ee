#pragma once
// A view into the scene: projection, viewport, clearing, culling mask and stereo eyes, and the conversions
// between world, viewport and screen points. The window size comes from Screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Rect.h"

namespace dg {

enum class StereoTargetEyeMask { None = 0, Left = 1, Right = 2, Both = 3 };

class Camera : public Component {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f; // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox; // Skybox clears to backgroundColor (no sky is drawn)
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.f};
    int cullingMask = -1;        // bit per layer; -1 draws every layer
    float depth = 0.f;           // cameras draw from the lowest depth up
    Rect rect{0, 0, 1, 1};       // viewport as fractions of the screen
    StereoTargetEyeMask stereoTargetEye = StereoTargetEyeMask::Both;
    float stereoSeparation = 0.064f; // distance between the eyes, world units

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // The camera being drawn, during its render callbacks; null otherwise.
    static Camera* current();
    static std::vector<Camera*> allCameras(); // enabled cameras, in the order they were enabled
    static int allCamerasCount();

    // Width over height of the viewport, unless set (ResetAspect goes back to the viewport's).
    float aspect() const;
    void set_aspect(float a);
    void ResetAspect() { aspectSet_ = false; }
    Rect pixelRect() const;
    // World height the view spans at `point` seen from `eye` (orthographic: the whole view height).
    float ViewHeightAt(Vector3 point, Vector3 eye) const;
    // A perspective view's height one unit from the eye (the walk works it out once a view).
    float ViewHeightPerDistance() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space (camera space looks down -z, as GL does) and the projection for the whole viewport.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    // Per-eye matrices while stereo is on (the mono ones for MonoOrStereoscopicEye::Mono).
    Matrix4x4 GetStereoViewMatrix(MonoOrStereoscopicEye eye) const;
    Matrix4x4 GetStereoProjectionMatrix(MonoOrStereoscopicEye eye) const;
    Rect GetStereoPixelRect(MonoOrStereoscopicEye eye) const;
    // True when this camera draws two eyes this frame (XRSettings on and a target eye set).
    bool stereoEnabled() const;
    // The eye being drawn during this camera's render callbacks; Mono otherwise.
    MonoOrStereoscopicEye stereoActiveEye() const { return activeEye_; }

    // Screen points are pixels from the lower-left corner; z is the distance in front of the camera in world
    // units. Viewport points are fractions of the camera's viewport.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through the point (perspective: from the camera's position outwards).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // ---- frame walk (engine-internal) ----
    void BeginEye(MonoOrStereoscopicEye eye);
    void EndEye();

private:
    float aspect_ = 1.f;
    bool aspectSet_ = false;
    MonoOrStereoscopicEye activeEye_ = MonoOrStereoscopicEye::Mono;
};

} // namespace dg

DG_ENUM_NAMES(dg::StereoTargetEyeMask, {"None", dg::StereoTargetEyeMask::None}, {"Left", dg::StereoTargetEyeMask::Left},
              {"Right", dg::StereoTargetEyeMask::Right}, {"Both", dg::StereoTargetEyeMask::Both});
