#pragma once
// A button chosen by pointing. The pointer ray calls its gaze operations (enter, exit, trigger) and its dwell
// step; the engine's pointer events reach the same operations through the event-trigger entries the button
// adds at start (enter, exit, down), and touches pressed and released on its collider reach the press callbacks. Every change is posted as a
// ButtonEvent on the one bus the VR root hands over, and menus answer those: a menu that wants a dwell writes
// `looking` when the pointer arrives.
#include <cstdint>
#include <utility>
#include <vector>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/bus/EventBus.h"
#include "front_end/ButtonEvent.h"

namespace dg {
class EventTrigger;
class Text;
class TextMesh;
} // namespace dg

namespace KelProject {

class VRButton : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void Update() override;

    // The dwell times menus give `looking`, seconds.
    static constexpr float TIME_NORMAL = 1.5f;
    static constexpr float TIME_SLOW = 1.5f;

    // The pointer arrived: highlight, and MouseOver for the menus.
    void OnGazeEnter();
    // The pointer left: colours back, the dwell stops, MouseExit.
    void OnGazeExit();
    // Chosen (a dwell ran out, a tap, the engine's pointer-down): Clicked.
    void OnGazeTrigger();
    // The dwell step, run by the pointer while it rests here; true when it clicked.
    bool Update_();

    float looking() const { return looking_; }
    void set_looking(float seconds) { looking_ = seconds; }

    // Collects the labels of the button's object tree again, with their colours now.
    void refreshDisplay();
    void highlightColor();
    void normalColor();
    // The city table's drag step.
    void UpdateRotateCityBase();

    // Press callbacks for touches on the collider: began, moved onto, moved off, dragged, released.
    void OnMouseDown();
    void OnMouseEnter();
    void OnMouseExit();
    void OnMouseDrag();
    void OnMouseUp();

    std::int32_t iTag = -1; // the menus' own tag; the button never reads it
    // Weak: the bus belongs to KelSystem and goes with it on a reset.
    static inline std::weak_ptr<EventBus::EventBus> eventBus;
    dg::Ref<dg::EventTrigger> eventTrigger; // routes the engine's pointer events to the gaze operations
    bool mouse_over = false;
    std::vector<std::pair<dg::Ref<dg::Text>, dg::Color>> allTexts;          // UI labels, colours when collected
    std::vector<std::pair<dg::Ref<dg::TextMesh>, dg::Color>> allTextMeshes; // 3D labels, colours when collected
    bool isInteractive = true;
    bool disableColor = false;
    bool isCityBase = false; // the city map's table: presses turn the map
    static inline float timerOver = 0.f; // dwell progress 0..1, shared: only one button dwells at a time
    static inline double dwellSeconds = 0.0; // real time the shared dwell has run, behind timerOver
    dg::Vector2 posTouch;  // city base: the touch position last used; zero while no drag runs
    float deltaTouchX = 0.f;
    bool onMouseDown = false;
    bool onMouseEnter = false;

private:
    void Post(EventBus::ButtonEvent::State state);

    float looking_ = 0.f;
    // One touch clicks once: a click posted during a press (its pointer-down trigger, or the pointer's tap)
    // keeps the release of the same press from clicking again.
    bool clickedThisPress_ = false;
    std::int64_t lastClickFrame_ = -1;
};

} // namespace KelProject
