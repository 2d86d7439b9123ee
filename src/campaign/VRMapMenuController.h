#pragma once
// The map menu, kept across loads from the start-up scene and shown only while the map scene is loaded. It
// turns the city table (finger drag with release inertia, swipe buttons, a tap on the table, a hand
// controller's touchpad), follows the pointer over the location models, selects a location and shows its play
// button in the location's state, starts the battle through KelSystem::PlayMap, switches cities and keeps the
// second city locked until the first city's last location is open, and runs the two-step game reset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "foundation/ManualSingletonMono.h"

namespace dg {
class Camera;
class CanvasGroup;
class Text;
} // namespace dg

namespace KelProject {

class CityMapView;
class LocationModelView;
namespace EventBus {
class ButtonEvent;
class GameEvent;
} // namespace EventBus

class VRMapMenuController : public ManualSingletonMono<VRMapMenuController> {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Puts the city table at (0, mapAngle + startTableAngle, 0); every change of the table angle calls it.
    void ApplyTableRotation();

    // ---- drag and inertia ----
    // A drag step of `value` pixels turns the table now (and stops any inertia); the end of a drag
    // (`endScroll`) hands a non-zero last step to an inertia routine, a slow drift when `autoScroll`.
    void SetMapScroll(float value, bool endScroll, bool autoScroll);

    // ---- pointer and selection ----
    void onButtonClicked(EventBus::ButtonEvent& e);
    void OnGameEvent(EventBus::GameEvent& e);
    // Selects a location (or, when it is already selected, plays it); refused in the cases the tutorial,
    // the locked city and the secured base set.
    void ClickLocationModel(std::shared_ptr<LocationModelView> target, bool retry);
    // The play button's label, colour, scale and the cash-record line in the selected location's state.
    void UpdateBtnPlay(bool retry);
    // The play action: starts the selected location's battle, or tells why not ("Secured!", "Cooling down!").
    void ClickToPlay();
    void OnClickNewMap(std::int32_t city);
    void ControlMapUpdateAuto();

    // ---- developer ----
    void CheatWinLoc();
    void CashCheat(bool up);
    void LiveUpCheat();
    void CheatLanguage(bool next);

    // ---- scene settings ----
    dg::Ref<CityMapView> cityMapView;
    float startTableAngle = 0.f;
    std::vector<std::string> bgClip;     // the map's music set, clip paths
    dg::Ref<dg::GameObject> btnCheatWin;
    dg::Ref<dg::GameObject> btnPlay;     // carries a UI button
    dg::Ref<dg::Text> txtPlay;
    dg::Ref<dg::Text> txtReach;
    dg::Ref<dg::Text> LanguageCheat;
    dg::Ref<dg::GameObject> ObjBtnNextMap;
    dg::Ref<dg::Text> TxtNextMap;
    dg::Ref<dg::GameObject> ObjBtnPreMap;
    dg::Ref<dg::Text> TxtPreMap;
    dg::Ref<dg::GameObject> ObjPanelClearPreCity;
    bool mapScrollLeft = false;
    // The swipe's shape over its normalised time; an eased turn unless the scene gives its own.
    dg::AnimationCurve curve = dg::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    dg::Ref<dg::CanvasGroup> uiQuit;

    // ---- state ----
    std::shared_ptr<LocationModelView> selectedTarget;         // under the pointer
    std::shared_ptr<LocationModelView> vrMapMenulocationModel; // selected
    std::shared_ptr<LocationModelView> locationModelTracking;  // selected last
    dg::Ref<dg::Camera> cam;
    dg::Color defaultColorTxtPlay{1.f, 1.f, 1.f, 1.f};
    std::int32_t idLanguageCheat = 1;
    float headDrag = 0.f;
    float rotateSpeed = 0.f;
    float dTime = 0.f;
    bool dragging = false;
    std::int32_t lastDir = 1;
    float speedMapScroll = 5.f; // gain of drag and inertia steps
    float valueScroll = 0.f;    // the inertia left; shared by every running inertia routine
    static constexpr float FRICTION = 0.9f;
    static constexpr float DD = 0.016666668f;
    float swipeTimer = 0.f;
    float SwipeDuration = 1.f;
    float SwipeSpeed = 40.f;
    float from = 0.f;
    float to = 0.f;
    bool autoViewScroll = false;
    bool cityIsLock = false;

private:
    // Hides or shows the menu's children (the menu's own object stays active so that its frame hook and its
    // routines go on); a child authored hidden stays hidden when the menu shows again.
    void ShowChildren(bool show);
    // Turns the table by `degrees` (a value that is not a finite number is dropped).
    void TurnTable(float degrees);
    dg::Routine InertiaScroll(bool autoScroll);
    void onMapIconClick(const std::shared_ptr<LocationModelView>& target, EventBus::ButtonEvent& e);
    void ShowHintLoc(const std::shared_ptr<LocationModelView>& target, bool hideHint);
    void ControlMapUpdate();
    void updateWithFriction(float friction);
    void UpdateSwipe() {}
    void CheckShowBtnNewCity();
    void CheckUnlockedNewCity();
    void TrackStartMission() {}
    void TrackingEndMission() {}
    void StartSwipe(float target);
    // Writes a refusal notice over the selected location, for the city map view to fade out.
    void ShowNotice(const char* text, dg::Color colour);

    std::vector<dg::Ref<dg::GameObject>> hiddenChildren_; // the children ShowChildren(false) hid
    bool childrenHidden_ = false;
};

} // namespace KelProject
