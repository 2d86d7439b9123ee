// Cameras: projections between world, viewport and screen, the main camera, and the stereo switch.
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/xr/XRSettings.h"
#include "RenderFixture.h"

namespace {

using render_test::RenderTest;
// Builds real cameras in a fresh engine and compares their answers with values worked out by hand
// from the resolution, the 60 degree vertical field of view and the viewport rect. The projection
// tests call the camera directly and run no frames. The stereo tests queue device or input
// changes, call Engine::Step, then read what the recording back end was handed or how far the head
// turned the camera. Order matters there: a requested device is loaded only by the next Step, and
// stereo can be enabled only after that.
class CameraTest : public RenderTest {};

TEST_F(CameraTest, ProjectsWorldPointsOntoTheScreenAndBack) {
    dg::Screen::SetResolution(1280, 720);
    dg::Camera* cam = MakeCamera({0, 0, -10});
    // tan(30 degrees) * 10 units: the half height of the view 10 units ahead.
    const float h = 5.77350269f, w = h * 1280.f / 720.f;
    // Screen x and y are pixels from the lower-left corner. z is the distance ahead of the camera,
    // so world z 0 has depth 10 for a camera at z -10.
    struct Case {
        const char* name;
        dg::Vector3 world, screen;
    };
    // In the last row the depth is 20, where the half width of the view is 2w. An offset of w is
    // half of that: 640 + 0.5 * 640 = 960.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {640, 360, 10}},
        {"top edge", {0, h, 0}, {640, 720, 10}},
        {"lower-left corner", {-w, -h, 0}, {0, 0, 10}},
        {"twice as far, half the offset", {w, 0, 10}, {960, 360, 20}},
    };
    for (const Case& c : cases) {
        dg::Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.name;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.name;
        // The way back needs the depth in s.z, since x and y alone describe only a ray.
        dg::Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(dg::Vector3::Distance(back, c.world), 0.f, 1e-3f) << c.name;
        dg::Vector3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.screen.x / 1280.f, 1e-4f) << c.name;
    }
    // A ray through a screen point passes through the world point it came from.
    dg::Ray r = cam->ScreenPointToRay({960, 540, 0});
    // The depth of 25 is arbitrary: points at the same x and y lie on one ray whatever their
    // depth. The dot product of two unit vectors is 1 only when they point the same way.
    dg::Vector3 target = cam->ScreenToWorldPoint({960, 540, 25});
    dg::Vector3 toTarget = (target - r.origin).normalized();
    EXPECT_NEAR(dg::Vector3::Dot(toTarget, r.direction), 1.f, 1e-5f);
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(cam->WorldToScreenPoint(r.origin).z, cam->nearClipPlane, 1e-4f);

    // A turned camera projects along its own axes.
    cam->transform()->set_rotation(dg::Quaternion::Euler(0, 90, 0)); // looking down +x
    // From the origin, facing +x, a point's world x becomes its depth: 10 for the first point,
    // negative for the second.
    cam->transform()->set_position({0, 0, 0});
    dg::Vector3 s = cam->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(s.x, 640, 0.05f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    EXPECT_LT(cam->WorldToScreenPoint({-10, 0, 0}).z, 0.f) << "behind the camera";
}

// One camera is reconfigured step by step, so each block relies on settings left by the one
// before.
TEST_F(CameraTest, ViewportRectsOrthographicViewsAndOddValuesStayFinite) {
    dg::Screen::SetResolution(800, 600);
    dg::Camera* cam = MakeCamera({0, 0, 0});
    // The right half of the screen starts at pixel 400 and is 400 wide, so a point straight ahead
    // lands at 400 + 200 = 600.
    cam->rect = dg::Rect(0.5f, 0.f, 0.5f, 1.f);
    EXPECT_EQ(cam->pixelRect(), dg::Rect(400, 0, 400, 600));
    EXPECT_NEAR(cam->aspect(), 400.f / 600.f, 1e-6f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 600.f, 0.05f);
    // A set aspect overrides the one derived from the viewport until ResetAspect drops it.
    cam->set_aspect(2.f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 400.f / 600.f, 1e-6f);

    cam->rect = dg::Rect(0, 0, 1, 1);
    cam->orthographic = true;
    // This is half the view's height, so y 3 is the top edge, pixel 600, at both depths.
    cam->orthographicSize = 3.f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 3, 50}).y, 600.f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 3, 5}).y, 600.f, 0.05f) << "no perspective";
    EXPECT_EQ(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, dg::Vector3::forward());

    // Degenerate settings give finite answers instead of dividing by zero.
    cam->orthographic = false;
    cam->nearClipPlane = 0.f;
    cam->farClipPlane = 0.f;
    cam->fieldOfView = 0.f;
    dg::Vector3 p = cam->WorldToScreenPoint({0, 0, 0}); // the camera's own position
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // A negative width counts as zero, and with no area to take a ratio from, the aspect falls
    // back to 1.
    cam->rect = dg::Rect(2, 2, -1, 0);
    EXPECT_EQ(cam->pixelRect().width, 0.f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(dg::Camera::main(), nullptr);
    // An untagged camera is not picked as main, though it still counts among all cameras.
    auto* other = dg::GameObject::Create("Other")->AddComponent<dg::Camera>();
    EXPECT_EQ(dg::Camera::main(), nullptr);
    dg::Camera* a = MakeCamera();
    dg::Camera* b = MakeCamera();
    EXPECT_EQ(dg::Camera::main(), a);
    a->set_enabled(false);
    EXPECT_EQ(dg::Camera::main(), b);
    // Deactivating the object hides its camera just as disabling the component does, which leaves
    // only the untagged one in the count.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(dg::Camera::main(), nullptr);
    EXPECT_EQ(dg::Camera::allCamerasCount(), 1);
    dg::DestroyImmediate(other->gameObject());
    EXPECT_EQ(dg::Camera::allCamerasCount(), 0);
}

// Draws only one eye per frame, as the game's per-eye component does: culling is switched off for the other.
struct OneEye : dg::Component, dg::CameraEvents {
    bool drawLeft = true;
    // Holds one mask only, so each OnPreCull must be followed by its OnPostRender before the next
    // render starts.
    int saved = -1;
    std::vector<dg::MonoOrStereoscopicEye> seen;
    void OnPreCull() override {
        dg::Camera* c = dg::Camera::current();
        seen.push_back(c->stereoActiveEye());
        saved = c->cullingMask;
        bool right = c->stereoActiveEye() == dg::MonoOrStereoscopicEye::Right;
        // With drawLeft true, the right eye compares true with true and is masked, while the left
        // compares false with true and draws. Mono needs its own test because it also makes right
        // false, and would be masked when drawLeft is false.
        if (right == drawLeft && c->stereoActiveEye() != dg::MonoOrStereoscopicEye::Mono) c->cullingMask = 0;
    }
    // If the mask stayed 0, the next OnPreCull would save 0 as the normal mask and the camera
    // would draw nothing from then on.
    void OnPostRender() override { dg::Camera::current()->cullingMask = saved; }
};
DG_REGISTER_COMPONENT(OneEye);

TEST_F(CameraTest, StereoComesAFrameAfterTheDeviceLoadsAndDrawsTwoEyesSideBySide) {
    dg::Screen::SetResolution(1000, 500);
    dg::Camera* cam = MakeCamera({0, 1, 0});
    auto* cube = dg::GameObject::Create("Cube");
    cube->transform()->set_position({0, 1, 5});
    cube->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Cube));
    auto* renderer = cube->AddComponent<dg::MeshRenderer>();
    auto* eyes = cam->gameObject()->AddComponent<OneEye>();

    log.Clear();
    dg::XRSettings::set_enabled(true);
    EXPECT_FALSE(dg::XRSettings::enabled());
    EXPECT_TRUE(log.Contains("no stereo device is loaded"));
    // The request only takes effect in the Step below; until then the name stays empty.
    dg::XRSettings::LoadDeviceByName("cardboard");
    EXPECT_EQ(dg::XRSettings::loadedDeviceName(), "");
    dg::Engine::Step();
    EXPECT_EQ(dg::XRSettings::loadedDeviceName(), "cardboard");
    ASSERT_EQ(backend->views.size(), 1u) << "loaded, but not yet enabled";
    // An unknown name is reported at once and leaves the loaded device in place, which the stereo
    // frame below depends on.
    dg::XRSettings::LoadDeviceByName("oculus");
    EXPECT_TRUE(log.Contains("unknown device \"oculus\""));

    dg::XRSettings::set_enabled(true);
    dg::XRSettings::SetHeadRotation(dg::Quaternion::Euler(0, 10, 0));
    dg::Engine::Step();
    ASSERT_EQ(backend->views.size(), 2u);
    const auto& left = backend->views[0].plan;
    const auto& right = backend->views[1].plan;
    EXPECT_EQ(left.eye, dg::MonoOrStereoscopicEye::Left);
    EXPECT_EQ(left.pixelRect, dg::Rect(0, 0, 500, 500));
    EXPECT_EQ(right.pixelRect, dg::Rect(500, 0, 500, 500));
    // The eyes sit either side of the head, turned with it.
    dg::Vector3 across = right.eyePosition - left.eyePosition;
    EXPECT_NEAR(across.magnitude(), cam->stereoSeparation, 1e-5f);
    EXPECT_NEAR(dg::Vector3::Dot(across.normalized(), cam->transform()->right()), 1.f, 1e-5f);
    EXPECT_EQ(cam->transform()->localRotation(), dg::Quaternion::Euler(0, 10, 0));
    // Only the left eye drew the cube; the right eye's mask was back to normal after its render.
    EXPECT_TRUE(backend->Drew(renderer, 0));
    EXPECT_FALSE(backend->Drew(renderer, 1));
    EXPECT_EQ(cam->cullingMask, -1);
    // The mono entry comes from the first Step, the other two from the single stereo frame.
    EXPECT_EQ(eyes->seen, (std::vector<dg::MonoOrStereoscopicEye>{dg::MonoOrStereoscopicEye::Mono,
                                                                  dg::MonoOrStereoscopicEye::Left,
                                                                  dg::MonoOrStereoscopicEye::Right}));
    EXPECT_EQ(cam->stereoActiveEye(), dg::MonoOrStereoscopicEye::Mono) << "outside rendering";

    // Unloading also waits for the next Step, and switches stereo off without a
    // set_enabled(false).
    dg::XRSettings::LoadDeviceByName("None");
    dg::Engine::Step();
    EXPECT_FALSE(dg::XRSettings::enabled());
    EXPECT_EQ(backend->views.size(), 1u);
}

// The desktop stand-in for head tracking: arrow keys turn the head 90 degrees a second, a right-button drag a
// quarter degree a pixel, and nothing turns it while stereo is off.
TEST_F(CameraTest, ArrowKeysAndARightDragTurnTheHeadOnlyWhileStereoIsOn) {
    dg::Camera* cam = MakeCamera({0, 1, 0});
    auto yaw = [&] { return cam->transform()->localRotation().eulerAngles().y; };
    dg::Input::QueueKey(dg::KeyCode::RightArrow, true);
    dg::Engine::Step(5);
    EXPECT_NEAR(yaw(), 0.f, 1e-4f) << "stereo off";
    dg::Input::QueueKey(dg::KeyCode::RightArrow, false);

    dg::XRSettings::LoadDeviceByName("cardboard");
    dg::Engine::Step();
    dg::XRSettings::set_enabled(true);
    dg::Input::QueueKey(dg::KeyCode::RightArrow, true);
    dg::Engine::Step(10); // 10 frames of 0.02 s
    EXPECT_NEAR(yaw(), 18.f, 1e-3f);
    dg::Input::QueueKey(dg::KeyCode::RightArrow, false);
    // The pointer is placed and the button pressed in a frame of their own, which gives the drag
    // its start. The next frame moves 40 pixels: 40 * 0.25 = 10, and 18 + 10 = 28.
    dg::Input::QueueMouseMove({100, 100});
    dg::Input::QueueMouseButton(1, true);
    dg::Engine::Step();
    dg::Input::QueueMouseMove({140, 100});
    dg::Engine::Step();
    EXPECT_NEAR(yaw(), 28.f, 1e-3f);
    EXPECT_EQ(cam->transform()->localRotation(), dg::XRSettings::headRotation());
    dg::Input::QueueMouseButton(1, false);

    dg::XRSettings::set_enabled(false);
    // If the key still worked, 5 frames would take off 9 degrees and leave 19.
    dg::Input::QueueKey(dg::KeyCode::LeftArrow, true);
    dg::Engine::Step(5);
    EXPECT_NEAR(yaw(), 28.f, 1e-3f) << "the camera keeps its last pose";
}

} // namespace
