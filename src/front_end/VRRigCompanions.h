#pragma once
// Small companions of the VR root:
// - HandControllerSwitch shows the head pointer or the hand pointer, whichever points;
// - VRGearController only keeps its object across scene loads;
// - SteamVRInputController is the hand-controller interface of a build without hand controllers: every query
//   answers false, and only its reticles can be shown or hidden.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace KelProject {

class HandControllerSwitch : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    dg::Ref<dg::GameObject> hand; // either may be missing
    dg::Ref<dg::GameObject> head;
};

class VRGearController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
};

class SteamVRInputController : public dg::Component {
public:
    enum class ECType : int { Left = 1, Right = 2, All = 4 };

    static void Describe(dg::Fields& f);
    void Awake() override { instance = this; }
    void OnDestroy() override;

    static bool IsTouching(ECType) { return false; }
    static bool IsPressingTouchPad(ECType) { return false; }
    static bool TouchDown(ECType) { return false; }
    static bool PressTouchPadDown(ECType) { return false; }
    static bool TouchUp(ECType) { return false; }
    static bool PressTouchPadUp(ECType) { return false; }
    static bool ClickButton(ECType) { return false; }
    static bool ClickButtonDown(ECType) { return false; }
    static bool ClickButtonUp(ECType) { return false; }
    static bool AppButtonDown(ECType) { return false; }
    static dg::Vector2 TouchPos(ECType) { return {}; }
    // Shows or hides the left, right or both reticles.
    void SetActiveTargetPoint(bool isActive, ECType eCType);

    static inline dg::Ref<SteamVRInputController> instance;
    dg::Ref<dg::GameObject> leftModel, rightModel, leftReticle, rightReticle;
};

} // namespace KelProject
