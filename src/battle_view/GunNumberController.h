#pragma once
// The reticle views of the gun:
// - GunNumberController: a ring at the pointer's reticle with an arc around it, one segment a bullet, that
//   shows the bullets left in the clip and refills during a reload, and the pointer's dwell circle. Every
//   pointer input type but the headset with hand controllers uses it.
// - GunNumCounter: with hand controllers the gun carries the count itself, a strip of quads (one a bullet, narrower
//   towards the end) in a frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/bus/EventBus.h"

namespace dg {
class Mesh;
class MeshRenderer;
class Transform;
} // namespace dg

namespace KelProject {

class OvrRaycastSystem;
class VRSprite;

// The arc mesh: bullet b of n spans span × SineEaseIn((b-1)/n) .. span × SineEaseIn(b/n) after the offset, less a
// gap; one triangle a bullet, with the centre. Exposed for the views and their tests.
struct BulletArc {
    std::vector<dg::Vector3> vertices;
    std::vector<dg::Vector2> uv;
    std::vector<int> indices;
    std::vector<float> from, to; // each bullet's angles, radians
};
BulletArc MakeBulletArc(std::int32_t bullets, float spanDegrees, float beginQuarters, float bulletMargin,
                        float marginLimit);

class GunNumberController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnPlayerEvent(EventBus::PlayerEvent& e);
    void OnGunEvent(EventBus::GunEvent& e);
    void CreateMesh();
    // The last numBullet bullets of the arc.
    void UpdateBullets(std::int32_t numBullet, float a = 0.f);
    // The first numBullet bullets (the fill during a reload).
    void UpdateInvBullets(std::int32_t numBullet);
    void UpdateReticle();
    // Bullets drawn by the arc now.
    std::int32_t shownBullets() const;
    std::int32_t clipSize() const { return clipSize_; }

    dg::Ref<dg::MeshRenderer> clip;
    dg::Ref<dg::MeshRenderer> reticle;
    dg::Ref<VRSprite> lookSpite;          // optional: the dwell circle, degrees
    float clipAngle = 360.f;
    float clipBeginAngle = 0.f;           // quarters of the span
    float bulletMargin = 0.02f;
    float marginLimit = 2.f;              // in 1/360 of the span
    float timer = 0.f, duration = 0.f;    // the reload's clock and length, seconds
    std::shared_ptr<dg::Mesh> mesh;
    std::vector<int> indices;
    dg::Color normalColor{1.f, 1.f, 1.f, 0.25f};
    dg::Color redColor{0.25f, 0.f, 0.f, 0.25f};
    bool followPointer = true;            // sits on the pointer's reticle each frame

private:
    void Follow();
    dg::Ref<OvrRaycastSystem> pointer_; // the pointer whose reticle the counter sits on
    std::int32_t clipSize_ = 0;
    std::int32_t pendingBullets_ = -1;    // bullets the arc shows from its next LateUpdate; -1: none pending
    std::weak_ptr<EventBus::EventBus> bus_;
};

class GunNumCounter : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnGunEvent(EventBus::GunEvent& e);
    void CreateMesh();
    // The first numBullet quads, at the bullet colour with alpha a.
    void UpdateBullets(std::int32_t numBullet, float a);
    // The last numBullet quads (the fill during a reload).
    void UpdateInvBullets(std::int32_t numBullet);

    dg::Ref<dg::MeshRenderer> clip, bg;
    float height = 0.05f;
    dg::Color bulletColor{1.f, 0.85f, 0.3f, 0.8f};
    float bulletMargin = 0.02f, border = 0.02f, gap = 0.02f;
    float timer = 0.f, duration = 0.f;
    std::shared_ptr<dg::Mesh> mesh;
    std::vector<int> indices;
    bool firstTime = true;

private:
    std::int32_t clipSize_ = 0;
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
