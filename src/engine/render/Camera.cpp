/*
 * Turns a camera's settings and its transform into view and projection matrices, pixel rectangles
 * and point conversions, for one view or two eyes. Enabled cameras sit in RenderWorld's list,
 * which the static lookups read. The conversions chain through viewport space: world to screen
 * goes by way of the viewport point, and a screen ray first becomes a viewport ray. The frame walk
 * brackets its drawing with BeginEye and EndEye, which set the shared current camera and this
 * camera's active eye.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/xr/XRSettings.h"

namespace dg {

void Camera::Describe(Fields& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("orthographic", &Camera::orthographic);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("clearFlags", &Camera::clearFlags);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("cullingMask", &Camera::cullingMask);
    f.Field("depth", &Camera::depth);
    f.Field("rect", &Camera::rect);
    f.Field("stereoTargetEye", &Camera::stereoTargetEye);
    f.Field("stereoSeparation", &Camera::stereoSeparation);
}
DG_REGISTER_COMPONENT(Camera);

namespace {

// Set by BeginEye and cleared by EndEye, or by OnDisable so that a camera switched off in the
// middle of a draw does not stay current.
Camera* g_current = nullptr;

float Clamp01(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.f; }

// Near and far kept apart and positive, so that no projection divides by zero.
void SafeClip(float& n, float& f) {
    if (!std::isfinite(n) || n < 1e-4f) n = 1e-4f;
    if (!std::isfinite(f) || f <= n + 1e-4f) f = n + 1e-4f;
}

// Bad settings are replaced for this matrix only; the fields keep what was set. With an
// orthographic size of 5 and an aspect of 2 the volume spans -10 to 10 across and -5 to 5 up.
Matrix4x4 Projection(const Camera& c, float aspect) {
    float n = c.nearClipPlane, f = c.farClipPlane;
    SafeClip(n, f);
    if (!std::isfinite(aspect) || aspect <= 0.f) aspect = 1.f;
    if (c.orthographic) {
        float h = std::isfinite(c.orthographicSize) && c.orthographicSize != 0.f ? c.orthographicSize : 1e-4f;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    float fov = std::isfinite(c.fieldOfView) ? Mathf::Clamp(c.fieldOfView, 1e-3f, 179.f) : 60.f;
    return Matrix4x4::Perspective(fov, aspect, n, f);
}

// Camera space as GL wants it: x right, y up, looking down -z.
Matrix4x4 ViewFrom(Vector3 position, Quaternion rotation) {
    // Unit scale keeps the object's own scale out of the view. A point 5 units ahead has local z
    // 5, and the flip makes it -5.
    Matrix4x4 world = Matrix4x4::TRS(position, rotation, Vector3::one());
    Matrix4x4 flip = Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3(1, 1, -1));
    return flip * world.inverse();
}

} // namespace

void Camera::OnEnable() { RenderWorld::cameras().Add(this); }
void Camera::OnDisable() {
    RenderWorld::cameras().Remove(this);
    if (g_current == this) g_current = nullptr;
}

Camera* Camera::main() {
    for (Camera* c : RenderWorld::cameras().items()) if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}
Camera* Camera::current() { return g_current; }
std::vector<Camera*> Camera::allCameras() { return RenderWorld::cameras().items(); }
int Camera::allCamerasCount() { return static_cast<int>(RenderWorld::cameras().items().size()); }

// Clamps the two edges rather than the size, so a viewport hanging off the screen is cut, not
// shifted: x -0.25 with width 0.75 on an 800 pixel window gives 0 to 400. A negative width or
// height ends as zero.
Rect Camera::pixelRect() const {
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect(x0 * w, y0 * h, std::fmax(0.f, x1 - x0) * w, std::fmax(0.f, y1 - y0) * h);
}
// The size is never negative, so adding a half and truncating rounds to the nearest pixel.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    Rect r = pixelRect();
    // An empty viewport or a zero-sized window counts as square, which avoids a division by zero.
    return r.height > 0.f && r.width > 0.f ? r.width / r.height : 1.f;
}
void Camera::set_aspect(float a) {
    // A value that cannot be used is ignored, and the earlier aspect, set or derived, stays in
    // force.
    if (!std::isfinite(a) || a <= 0.f) return;
    aspect_ = a;
    aspectSet_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return ViewFrom(transform()->position(), transform()->rotation());
}
Matrix4x4 Camera::projectionMatrix() const { return Projection(*this, aspect()); }

float Camera::ViewHeightAt(Vector3 point, Vector3 eye) const {
    if (orthographic) return 2.f * orthographicSize;
    return Vector3::Distance(point, eye) * ViewHeightPerDistance();
}

// At 60 degrees this is 2 * tan(30°), about 1.155, so the view is about 11.55 units high at
// distance 10.
float Camera::ViewHeightPerDistance() const {
    float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.f);
    // Doubling is exact: the distance times this is twice the distance times the tangent, to the bit.
    return 2.f * std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

bool Camera::stereoEnabled() const {
    return XRSettings::enabled() && stereoTargetEye != StereoTargetEyeMask::None;
}

Matrix4x4 Camera::GetStereoViewMatrix(MonoOrStereoscopicEye eye) const {
    if (eye == MonoOrStereoscopicEye::Mono) return worldToCameraMatrix();
    // Each eye moves half the separation along the camera's right axis, 0.032 units at the default
    // 0.064. Both keep the camera's rotation, so they look in parallel.
    float half = (eye == MonoOrStereoscopicEye::Left ? -0.5f : 0.5f) * stereoSeparation;
    Vector3 p = transform()->position() + transform()->right() * half;
    return ViewFrom(p, transform()->rotation());
}

Matrix4x4 Camera::GetStereoProjectionMatrix(MonoOrStereoscopicEye eye) const {
    if (eye == MonoOrStereoscopicEye::Mono) return projectionMatrix();
    // Each eye gets half the viewport's width.
    return Projection(*this, aspect() * 0.5f);
}

Rect Camera::GetStereoPixelRect(MonoOrStereoscopicEye eye) const {
    Rect r = pixelRect();
    if (eye == MonoOrStereoscopicEye::Mono) return r;
    float half = r.width * 0.5f;
    return Rect(eye == MonoOrStereoscopicEye::Left ? r.x : r.x + half, r.y, half, r.height);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Matrix4x4 v = worldToCameraMatrix();
    Vector3 cam = v.MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(cam.x, cam.y, cam.z, 1.f);
    float w = clip.w;
    // A point in the camera's plane has no projection; keep the sign and avoid dividing by zero.
    if (std::fabs(w) < 1e-7f) w = w < 0.f ? -1e-7f : 1e-7f;
    // Dividing by w gives -1 to 1 across the view, moved here to 0 to 1. Camera space looks down
    // -z, so the negated z is positive in front and negative behind.
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, -cam.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0.f ? (s.x - r.x) / r.width : 0.f, r.height > 0.f ? (s.y - r.y) / r.height : 0.f, s.z};
}

// Undoes WorldToViewportPoint from the transform's axes, without inverting a matrix. With a 60
// degree view, aspect 2 and v = (1, 0.5, 10), hy is about 5.77 and hx 11.55, so the point lies
// 11.55 right of the centre line and 10 ahead.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    float a = aspect();
    float hx, hy; // half extents of the view at distance v.z
    if (orthographic) {
        hy = orthographicSize;
        hx = hy * a;
    } else {
        float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.f);
        hy = std::tan(fov * 0.5f * Mathf::Deg2Rad) * v.z;
        hx = hy * a;
    }
    float x = (v.x * 2.f - 1.f) * hx, y = (v.y * 2.f - 1.f) * hy;
    return t->position() + t->right() * x + t->up() * y + t->forward() * v.z;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// The z passed in is ignored. Using the same clip correction as the projection keeps the near
// distance above zero, so a perspective ray has a direction to take from the camera's position;
// orthographic rays all run parallel to forward.
Ray Camera::ViewportPointToRay(Vector3 v) const {
    float n = nearClipPlane, f = farClipPlane;
    SafeClip(n, f);
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, n});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::BeginEye(MonoOrStereoscopicEye eye) {
    activeEye_ = eye;
    g_current = this;
}
void Camera::EndEye() {
    activeEye_ = MonoOrStereoscopicEye::Mono;
    // Another camera may have become current since, and its claim must stay.
    if (g_current == this) g_current = nullptr;
}

} // namespace dg
