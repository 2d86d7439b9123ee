#pragma once
// Direction markers: every zombie of the battle gets a marker on a panel that covers the player's view. A zombie
// out of view shows as an arrow at the panel's edge pointing towards it (straight behind the player: at the left
// or right edge, snapping across instead of sliding); a zombie in view is marked only while an obstacle hides it.
// Markers nearer than 6.5 m to the eye point or beyond `maxDistance` fade out. The markers come from a small pool
// of their own (the game's object pool, `MyPoolManager`). The controller makes a zombie's marker when the zombie starts (its Spawn message).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/bus/EventBus.h"
#include "foundation/pool/IPoolable.h"

namespace dg {
class Camera;
class SpriteRenderer;
class Template;
class Transform;
} // namespace dg

namespace KelProject {

class MyPoolManager;
class ZombieBase;
class ZombieEvent;

enum class RadaObjectType : std::int32_t { Zombie = 0 };

// An idle marker is not switched off (the pool keeps it active): being given back to the pool, at its making
// too, clears its colour and hides its sprite, or the idle markers would sit in the middle of the view.
class RadaObjectController : public dg::Component, public IPoolable {
public:
    enum class RadaState : std::int32_t { None = 0, StartCalculation = 1, CalculateValue = 2, Invisible = 3, Despawn = 4 };

    static void Describe(dg::Fields& f);
    void Init(ZombieBase* zombie, dg::GameObject* leftBot, dg::GameObject* rightTop);
    // One frame of the marker; true when it went back to the pool.
    bool Process(float step);
    // The same with the controller's camera (radaCamera()) found by the caller, once a frame for every marker.
    bool Process(float step, dg::Camera* camera);
    void Calculate();
    void SetVisible(bool visible);
    void Activate() { SetVisible(true); }
    void Deactivate();
    void Invisible();
    void OnSpawn() override {}
    void OnDespawn(bool) override { Deactivate(); }
    dg::Transform* Emit(dg::Vector3 position, dg::Quaternion rotation);
    float expInterpolate(float from, float to, float speed) const;
    static float linearInterpolate(float valMin, float valMax, float stepMin, float step, float stepMax);

    RadaObjectType radaObjectType = RadaObjectType::Zombie;
    dg::Ref<dg::SpriteRenderer> image;
    dg::Ref<ZombieBase> zombie;
    float minDistance = 0.f, maxDistance = 40.f;
    float indicatorOffsetX = 0.03f, indicatorOffsetY = 0.02f;
    float OffsetXPortrait = 0.03f, OffsetYPortrait = 0.02f;
    float localScalePortrait = 16.f, localScaleLandscape = 9.f;
    float rot = 0.f, lastRot = 0.f, storeRot = 0.f;
    dg::Vector3 indicatorPos, storeIndicatorPos;
    dg::Color color = dg::Color::white(), storeColor = dg::Color::white();
    float delayTimeTestRaycast = 0.f;
    float timer = 0.f;
    bool isVisible = true;
    bool inScreenVisible = false;
    dg::Ref<dg::GameObject> leftBot, rightTop;
    RadaState state = RadaState::None;
    dg::Ref<dg::Transform> rectImg, cachedTransform, parentTransform;
    dg::Ref<MyPoolManager> pool; // the pool it came from

    // The last turn written (the angle and the local rotation it made): the same angle over the same rotation
    // is not written again, nor turned into a rotation again.
    bool turned = false;
    float turnedBy = 0.f;
    dg::Quaternion turnedLocal;

    static constexpr float kNearest = 6.5f;          // metres from the eye point: no marker nearer
    static constexpr float kTestInterval = 0.3f;     // seconds between occlusion tests of an on-screen zombie
    static constexpr float kFollow = 15.f;           // the displayed values' approach rate, per second

private:
    void OnScreen(dg::Vector3 aim, dg::Vector3 eye, float dist, dg::Vector3 viewport, float w, float h);
    void Calculate(dg::Camera* camera);
    bool OffScreen(const dg::Camera& camera, dg::Vector3 top, dg::Vector3 viewport, float w, float h);
};

class RadaController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnZombieEvent(ZombieEvent& e);
    // A marker for the zombie, from the first template pool, under the panel.
    RadaObjectController* CreateRadaObject(ZombieBase* zombie);
    void DeSpawn(dg::GameObject* obj);
    // The camera whose view decides what is on screen: the set one, else the main camera.
    dg::Camera* radaCamera() const;

    static inline dg::Ref<RadaController> Instance;

    dg::Ref<MyPoolManager> Pool;             // its first pool holds the marker template
    dg::Ref<dg::Transform> Center;           // the panel; markers are placed in its local units
    dg::Ref<dg::GameObject> LeftBottomObject, RightTopObject;
    dg::Ref<dg::Camera> cameraRada;
    float panelDistance = 0.45f;             // metres in front of the eye the panel floats
    std::vector<dg::Ref<RadaObjectController>> markers;

private:
    void Place();
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::RadaObjectType, {"Zombie", KelProject::RadaObjectType::Zombie});
