// Pointer events through the real path: the mouse queued as the window would, stepped frames, the event
// system's rays. The nearest thing wins, what is behind it hears nothing, enter/exit/down/up/click come in
// order, groups can let rays through, scene-authored event triggers and buttons run their calls, colliders get
// the classic mouse messages, and a pointer of its own (a head-mounted ray) works the same way.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIButton.h"
#include "UIFixture.h"

namespace ui_test {

// Writes every event it hears, as "object:event".
class PointerRecorder : public dg::Component,
                        public dg::IPointerEnterHandler, public dg::IPointerExitHandler, public dg::IPointerDownHandler,
                        public dg::IPointerUpHandler, public dg::IPointerClickHandler, public dg::IBeginDragHandler,
                        public dg::IDragHandler, public dg::IEndDragHandler {
public:
    // One list shared by the recorders, so events of different objects keep their order relative
    // to each other. Being static it outlives a single test, and the fixture's SetUp has to clear
    // it.
    static std::vector<std::string> events;
    // Makes members reachable by name: a scene file can set "interfaces", and messages such as
    // "OnHover" or "Poke" can be sent to the component. The flags "messages" and "drags" are not
    // listed here, so the tests set them in code.
    static void Describe(dg::Fields& f) {
        f.Field("interfaces", &PointerRecorder::interfaces);
        f.Message("OnHover", &PointerRecorder::OnHover);
        f.Message("OnPress", &PointerRecorder::OnPress);
        f.Message("OnClick", &PointerRecorder::OnClick);
        f.Message("OnMouseEnter", &PointerRecorder::OnMouseEnter);
        f.Message("OnMouseExit", &PointerRecorder::OnMouseExit);
        f.Message("OnMouseDown", &PointerRecorder::OnMouseDown);
        f.Message("OnMouseDrag", &PointerRecorder::OnMouseDrag);
        f.Message("OnMouseUp", &PointerRecorder::OnMouseUp);
        f.Message("OnMouseUpAsButton", &PointerRecorder::OnMouseUpAsButton);
        f.Message("Poke", &PointerRecorder::Poke);
    }
    bool interfaces = true; // off: only the messages
    // Gates OnHover, OnPress and OnClick. The OnMouse messages and Poke are noted whatever the
    // flags say.
    bool messages = true;
    bool drags = false;     // takes drags only when asked (a drag handler changes who takes a press)

    // The object's name comes first, so one expected list can tell parent from child or widget
    // from crate.
    void Note(const std::string& what) { events.push_back(gameObject()->name() + ":" + what); }
    void OnPointerEnter(dg::PointerEventData&) override { if (interfaces) Note("enter"); }
    void OnPointerExit(dg::PointerEventData&) override { if (interfaces) Note("exit"); }
    void OnPointerDown(dg::PointerEventData&) override { if (interfaces) Note("down"); }
    void OnPointerUp(dg::PointerEventData&) override { if (interfaces) Note("up"); }
    void OnPointerClick(dg::PointerEventData&) override { if (interfaces) Note("click"); }
    // With "drags" off these note nothing, but the class still implements the drag interfaces and
    // counts as a drag handler. Tests in which that would change who gets the press use
    // PlainRecorder.
    void OnBeginDrag(dg::PointerEventData&) override { if (drags) Note("begin-drag"); }
    void OnDrag(dg::PointerEventData&) override { if (drags) Note("drag"); }
    void OnEndDrag(dg::PointerEventData&) override { if (drags) Note("end-drag"); }
    void OnHover(bool on) { if (messages) Note(on ? "OnHover(true)" : "OnHover(false)"); }
    void OnPress(bool on) { if (messages) Note(on ? "OnPress(true)" : "OnPress(false)"); }
    void OnClick() { if (messages) Note("OnClick"); }
    void OnMouseEnter() { Note("OnMouseEnter"); }
    void OnMouseExit() { Note("OnMouseExit"); }
    void OnMouseDown() { Note("OnMouseDown"); }
    void OnMouseDrag() { Note("OnMouseDrag"); }
    void OnMouseUp() { Note("OnMouseUp"); }
    void OnMouseUpAsButton() { Note("OnMouseUpAsButton"); }
    // The target of calls written in a scene file: the number passed tells which of the calls ran.
    void Poke(int n) { Note("Poke(" + std::to_string(n) + ")"); }
};
std::vector<std::string> PointerRecorder::events;
// Registers the type so that a scene file can create it by name, as the menu scene does for its
// Receiver.
DG_REGISTER_COMPONENT(PointerRecorder);

// A recorder that is not a drag handler (drag handlers decide who takes a press).
class PlainRecorder : public dg::Component, public dg::IPointerEnterHandler, public dg::IPointerExitHandler,
                      public dg::IPointerDownHandler, public dg::IPointerUpHandler, public dg::IPointerClickHandler {
public:
    // Writes into PointerRecorder's list, not one of its own, so events of both kinds of recorder
    // can be compared as a single sequence.
    void Note(const std::string& w) { PointerRecorder::events.push_back(gameObject()->name() + ":" + w); }
    void OnPointerEnter(dg::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(dg::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(dg::PointerEventData&) override { Note("down"); }
    void OnPointerUp(dg::PointerEventData&) override { Note("up"); }
    void OnPointerClick(dg::PointerEventData&) override { Note("click"); }
};

} // namespace ui_test

namespace {

using ui_test::PlainRecorder;
using ui_test::PointerRecorder;
using Events = std::vector<std::string>;

// Drives the mouse in whole frames and compares the recorded events with an expected list.
// Positions are screen pixels with the centre at (640, 360) and y growing upward, so a widget at y
// -200 is found at 160.
class PointerTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        PointerRecorder::events.clear();
        // Kept so that tests can cast rays and feed pointers directly, without going through the
        // mouse.
        system = dg::GameObject::Create("EventSystem")->AddComponent<dg::EventSystem>();
    }
    // Each helper steps one frame, so each move or button change is handled before the next is
    // queued. Two moves in a row are thus two separate positions to the event system.
    void MoveTo(float x, float y) {
        dg::Input::QueueMouseMove({x, y});
        dg::Engine::Step();
    }
    void Press() { dg::Input::QueueMouseButton(0, true); dg::Engine::Step(); }
    void Release() { dg::Input::QueueMouseButton(0, false); dg::Engine::Step(); }
    // Press and release take a frame each with no move between them, so the pointer cannot cross
    // the drag threshold and the pair counts as a click.
    void Click() { Press(); Release(); }
    // A screen sprite that takes rays, centred at (x, y) from the screen's centre, with a plain recorder.
    dg::UISprite* Target(dg::Component* parent, const std::string& name, float x, float y, int size, int depth) {
        auto* s = Sprite(parent, name, {x, y, 0}, size, size, depth);
        s->raycastTarget = true;
        s->gameObject()->AddComponent<PlainRecorder>();
        return s;
    }
    dg::EventSystem* system = nullptr;
};

// The parent spans 490 to 790 across and the child 590 to 690, so x 740 is over the parent alone.
// Enter and exit follow the hierarchy: going onto the child does not exit the parent. OnHover goes
// to the object directly under the pointer, so there the parent gets false, and true again on the
// way back. On release, up and click come before OnPress(false) and OnClick.
TEST_F(PointerTest, EnterDownUpClickExitInOrder) {
    auto* panel = ScreenPanel();
    auto* parent = Sprite(panel, "Parent", {}, 300, 300);
    parent->raycastTarget = true;
    parent->gameObject()->AddComponent<PointerRecorder>();
    auto* child = Sprite(parent, "Child", {}, 100, 100, 1);
    child->raycastTarget = true;
    child->gameObject()->AddComponent<PointerRecorder>();
    MoveTo(640 + 100, 360); // over the parent only
    MoveTo(640, 360);       // onto the child: the parent is not left
    Click();
    MoveTo(640 + 100, 360); // back to the parent: only the child is left
    MoveTo(10, 10);         // off everything
    EXPECT_EQ(PointerRecorder::events,
              (Events{"Parent:enter", "Parent:OnHover(true)", "Parent:OnHover(false)", "Child:enter", "Child:OnHover(true)",
                      "Child:down", "Child:OnPress(true)", "Child:up", "Child:click", "Child:OnPress(false)", "Child:OnClick",
                      "Child:exit", "Child:OnHover(false)", "Parent:OnHover(true)", "Parent:exit", "Parent:OnHover(false)"}));
}

// Stacks widgets at the screen's centre one after another and clicks there without moving the
// mouse. Each click therefore shows what the event system finds under a resting pointer after the
// scene has changed.
TEST_F(PointerTest, TheTopmostWidgetTakesTheEventAndGroupsCanLetRaysThrough) {
    auto* panel = ScreenPanel();
    Target(panel, "Below", 0, 0, 200, 0);
    auto* above = Target(panel, "Above", 0, 0, 100, 1);
    MoveTo(640, 360);
    Click();
    EXPECT_EQ(PointerRecorder::events, (Events{"Above:enter", "Above:down", "Above:up", "Above:click"}));
    PointerRecorder::events.clear();
    // A group that lets rays through: the widget behind takes them now.
    auto* group = above->gameObject()->AddComponent<dg::CanvasGroup>();
    // The mouse has not moved, yet the press frame looks again at what is under it: Above is
    // exited and Below entered before Below gets the down.
    group->blocksRaycasts = false;
    Click();
    EXPECT_EQ(PointerRecorder::events, (Events{"Above:exit", "Below:enter", "Below:down", "Below:up", "Below:click"}));
    // Outside its panel's clipping region a widget takes no rays.
    PointerRecorder::events.clear();
    auto* clippedPanel = ScreenPanel("Clipped");
    clippedPanel->depth = 5;
    clippedPanel->clipping = dg::UIPanel::Clipping::SoftClip;
    // The region lies out around x 300 while CutAway spans just -30 to 30, so the widget is wholly
    // cut off. Its panel's depth of 5 would otherwise put it in front of Below.
    clippedPanel->baseClipRegion = {300, 0, 100, 100};
    Target(clippedPanel, "CutAway", 0, 0, 60, 0);
    Click();
    // No enter is expected: Below was already under the pointer from the click before.
    EXPECT_EQ(PointerRecorder::events, (Events{"Below:down", "Below:up", "Below:click"}));
    // A higher panel covers a lower one whatever the depths inside them.
    PointerRecorder::events.clear();
    auto* overlay = ScreenPanel("Overlay");
    overlay->depth = 10;
    // The widget's own depth of -5 is lower than Below's 0, but its panel's depth of 10 decides
    // first.
    Target(overlay, "Cover", 0, 0, 50, -5);
    Click();
    EXPECT_EQ(PointerRecorder::events, (Events{"Below:exit", "Cover:enter", "Cover:down", "Cover:up", "Cover:click"}));
    EXPECT_TRUE(system->IsPointerOverGameObject());
}

// Puts two world-space widgets and a crate on one line and takes them away from front to back, so
// that each in turn becomes the nearest hit.
TEST_F(PointerTest, TheNearestWidgetOrColliderAlongTheRayWins) {
    MainCamera({0, 0, -10});
    auto makeWorldPanel = [&](const std::string& name, float z, int size) {
        auto* go = dg::GameObject::Create(name + " Panel");
        go->transform()->set_position({0, 0, z});
        // At a scale of 0.01 a widget of size 100 is 1 unit wide in the world and one of 400 is 4
        // units wide, which the last check, 3 units to the side, relies on: the far widget reaches
        // just 2.
        go->transform()->set_localScale({0.01f, 0.01f, 0.01f});
        auto* p = go->AddComponent<dg::UIPanel>();
        return Target(p, name, 0, 0, size, 0);
    };
    auto* far = makeWorldPanel("Far", 2, 400);
    auto* near = makeWorldPanel("Near", -2, 100);
    auto* box = dg::GameObject::Create("Crate");
    box->transform()->set_position({0, 0, 0});
    box->AddComponent<dg::BoxCollider>();
    box->AddComponent<PointerRecorder>();
    // A pointer of its own, as a head-mounted ray: straight down the middle.
    dg::Ray ray({0, 0, -10}, {0, 0, 1});
    auto hit = system->Raycast(ray, nullptr);
    EXPECT_EQ(hit.gameObject.get(), near->gameObject());
    // The ray starts at z -10 and the near widget stands at -2, so the distance is 8.
    EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
    // Feeds the event system a ray and a button state under a pointer id of its own, with no mouse
    // and no engine step. The change from true to false is what makes the click. The crate behind
    // has a recorder too, and its absence from the list shows that it heard nothing.
    system->ProcessPointer(7, ray, true);
    system->ProcessPointer(7, ray, false);
    EXPECT_EQ(PointerRecorder::events, (Events{"Near:enter", "Near:down", "Near:up", "Near:click"}));
    // Without the near widget the crate (at 9.5) comes before the far widget (at 12).
    near->gameObject()->SetActive(false);
    EXPECT_EQ(system->Raycast(ray, nullptr).gameObject.get(), box);
    box->SetActive(false);
    EXPECT_EQ(system->Raycast(ray, nullptr).gameObject.get(), far->gameObject());
    // A ray that misses the far widget's rectangle finds nothing.
    EXPECT_FALSE(system->Raycast(dg::Ray({3, 0, -10}, {0, 0, 1}), nullptr).isValid());
}

// The crate's interface notes are switched off, so the list shows just the messages. For each
// change the kit's message comes first and the classic one after it: OnHover before OnMouseEnter,
// OnPress before OnMouseDown, OnClick before OnMouseUp.
TEST_F(PointerTest, CollidersUnderTheMouseGetTheClassicMessagesUnlessCovered) {
    MainCamera({0, 0, -10});
    auto* box = dg::GameObject::Create("Crate");
    box->AddComponent<dg::BoxCollider>();
    box->AddComponent<PointerRecorder>()->interfaces = false;
    MoveTo(640, 360);
    Press();
    // One pixel is enough for OnMouseDrag but stays under the 10-pixel threshold, so the release
    // still gives OnClick and OnMouseUpAsButton.
    MoveTo(641, 360);
    Release();
    MoveTo(10, 10);
    EXPECT_EQ(PointerRecorder::events,
              (Events{"Crate:OnHover(true)", "Crate:OnMouseEnter", "Crate:OnPress(true)", "Crate:OnMouseDown", "Crate:OnMouseDrag",
                      "Crate:OnPress(false)", "Crate:OnClick", "Crate:OnMouseUp", "Crate:OnMouseUpAsButton",
                      "Crate:OnHover(false)", "Crate:OnMouseExit"}));
    // A screen widget over it takes the pointer: the crate hears nothing.
    PointerRecorder::events.clear();
    // The widget is on the screen at the same place as the crate, and the pointer goes to it
    // alone.
    Target(ScreenPanel(), "Cover", 0, 0, 100, 0);
    MoveTo(640, 360);
    Click();
    EXPECT_EQ(PointerRecorder::events, (Events{"Cover:enter", "Cover:down", "Cover:up", "Cover:click"}));
}

TEST_F(PointerTest, ADragTakenAboveEndsThePressWithoutAClick) {
    auto* panel = ScreenPanel();
    auto* list = Sprite(panel, "List", {}, 400, 400);
    // The list records just drags; with its other notes off, the expected events are the row's
    // pointer events and the list's drag events.
    list->gameObject()->AddComponent<PointerRecorder>()->drags = true;
    list->gameObject()->GetComponent<PointerRecorder>()->interfaces = false;
    list->gameObject()->GetComponent<PointerRecorder>()->messages = false;
    Target(list, "Row", 0, 0, 100, 1);
    MoveTo(640, 360);
    Press();
    // Five pixels from the press do nothing. At 380 the distance is 20, so the list, the nearest
    // drag handler above the row, begins its drag and the row gets its up at once, with no click.
    // That same frame already brings a first drag, and the move to 390 a second.
    MoveTo(640, 365); // under the 10-pixel threshold
    MoveTo(640, 380);
    MoveTo(640, 390);
    Release();
    EXPECT_EQ(PointerRecorder::events,
              (Events{"Row:enter", "Row:down", "List:begin-drag", "Row:up", "List:drag", "List:drag", "List:end-drag"}));
}

TEST_F(PointerTest, SceneAuthoredTriggersAndButtonsRunTheirCalls) {
    // The folder holds the scene files the engine loads below, so it has to live until the scene
    // is in.
    testing_support::TempDir dir;
    dir.Write("Scenes/build.json", R"({"scenes": ["Menu"]})");
    dir.Write("Scenes/Menu.json", R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Receiver", "components": [{"type": "PointerRecorder", "interfaces": false}]},
      {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
        {"name": "Panel", "components": [{"type": "UIPanel", "alpha": 0.9}], "children": [
          {"name": "Play", "components": [
            {"type": "UISprite", "width": 200, "height": 80, "raycastTarget": true},
            {"type": "EventTrigger", "triggers": [
              {"eventID": "PointerEnter", "callback": {"calls": [{"target": "Receiver", "method": "Poke", "int": 1}]}},
              {"eventID": "PointerDown", "callback": {"calls": [{"target": "Receiver", "method": "Poke", "int": 2}]}}]},
            {"type": "UIButton", "onClick": {"calls": [{"target": "Receiver", "method": "Poke", "int": 3}]}}]},
          {"name": "Locked", "transform": {"position": [0, -200, 0]}, "components": [
            {"type": "UISprite", "width": 200, "height": 80},
            {"type": "UIButton", "interactable": false, "onClick": {"calls": [{"target": "Receiver", "method": "Poke", "int": 4}]}}]}
        ]}]}]})");
    // The root has to point at the folder before the build list is read again, because index 0
    // means the first scene named in that list, here Menu.
    dg::Resources::SetAssetRoot(dir.path());
    dg::SceneManager::ReloadBuildList();
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    // The text after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(dg::SceneManager::LastLoadErrors().empty()) << dg::SceneManager::LastLoadErrors().front();
    dg::Engine::Step();
    MoveTo(640, 360);
    // Entering ran the trigger's call with 1; the press runs the one with 2 and the release the
    // button's with 3. Play has no exit trigger, so leaving it adds nothing.
    Click();
    MoveTo(640, 160); // the locked button: a kit button takes rays, but does nothing while not interactable
    Click();
    EXPECT_EQ(PointerRecorder::events, (Events{"Receiver:Poke(1)", "Receiver:Poke(2)", "Receiver:Poke(3)"}));
    auto* locked = dg::GameObject::Find("UI Root/Panel/Locked");
    // Stops the test if the object was not found, since the next line goes through the pointer.
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetComponent<dg::UISprite>()->color, (dg::Color{0.5f, 0.5f, 0.5f, 1.f})) << "the disabled colour";
}

// Puts a button and a trigger on the same widget: each gets the pointer events, and neither keeps
// them from the other.
TEST_F(PointerTest, CodeAddsTriggerEntriesAndButtonsShowTheirStates) {
    auto* panel = ScreenPanel();
    auto* s = Sprite(panel, "Gaze", {}, 100, 100);
    auto* button = s->gameObject()->AddComponent<dg::UIButton>();
    auto* trigger = s->gameObject()->AddComponent<dg::EventTrigger>();
    Events seen;
    trigger->Add(dg::EventTriggerType::PointerEnter, [&] { seen.push_back("gaze enter"); });
    trigger->Add(dg::EventTriggerType::PointerExit, [&] { seen.push_back("gaze exit"); });
    trigger->Add(dg::EventTriggerType::PointerDown, [&] { seen.push_back("gaze trigger"); });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    dg::Engine::Step();
    MoveTo(640, 360);
    EXPECT_EQ(s->color, button->hover);
    Press();
    EXPECT_EQ(s->color, button->pressed);
    // The pointer is still over the button after the release, so the colour goes back to hover;
    // white returns when the pointer leaves.
    Release();
    EXPECT_EQ(s->color, button->hover);
    MoveTo(10, 10);
    EXPECT_EQ(s->color, dg::Color::white());
    EXPECT_EQ(seen, (Events{"gaze enter", "gaze trigger", "gaze exit"}));
    EXPECT_EQ(clicks, 1);
    // The colour is compared without stepping a frame, so the setter itself has to apply it.
    button->set_isEnabled(false);
    EXPECT_EQ(s->color, button->disabledColor);
}

} // namespace

namespace {

TEST_F(PointerTest, ASliderFollowsThePointerAndShowsItsValue) {
    auto* go = dg::GameObject::Create("Canvas");
    go->AddComponent<dg::RectTransform>();
    go->AddComponent<dg::Canvas>();
    auto* sliderObject = Child(go->transform(), "Sensitivity");
    sliderObject->AddComponent<dg::RectTransform>()->sizeDelta = {200, 20};
    sliderObject->AddComponent<dg::Image>();
    auto* fillObject = Child(sliderObject->transform(), "Fill");
    auto* fill = fillObject->AddComponent<dg::RectTransform>();
    // With no size of its own, the fill is just as wide as the span between its anchors, so its
    // width shows what the slider set.
    fill->sizeDelta = {0, 0};
    auto* slider = sliderObject->AddComponent<dg::Slider>();
    slider->fillRect = dg::Ref<dg::RectTransform>(fill);
    slider->minValue = 1;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    int changes = 0;
    slider->onValueChanged.AddListener([&] { ++changes; });
    // 5.4 becomes the whole number 5, whose share of the range is (5 - 1) / (10 - 1) = 4/9, or
    // about 88.9 of the 200 pixels.
    slider->set_value(5.4f);
    EXPECT_EQ(slider->value(), 5.f);
    EXPECT_NEAR(fill->rect().width, 200.f * 4.f / 9.f, 1e-3f) << "the fill spans the value's share";
    // Not a number ends up as minValue, so a bad input cannot leave the slider without a usable
    // value.
    slider->set_value(std::nanf(""));
    EXPECT_EQ(slider->value(), 1.f);
    // A press three quarters along, then a drag to the far end and beyond.
    MoveTo(640 + 50, 360);
    Press();
    EXPECT_NEAR(slider->normalizedValue(), 7.f / 9.f, 1e-4f) << "0.75 of the range is 7.75, whole: 8";
    // Both moves are well outside the slider, whose right edge is at 740, yet the held press keeps
    // steering it. The first reaches 10 and the second stays there, which is no new change.
    MoveTo(640 + 300, 360);
    MoveTo(640 + 320, 360);
    Release();
    EXPECT_EQ(slider->value(), 10.f);
    // The four changes are 5 from the first set, 1 from the not-a-number, 8 from the press and 10
    // from the drag.
    EXPECT_EQ(changes, 4);
    slider->interactable = false;
    // This is the slider's left edge, where a click would set the value to 1 if the slider still
    // took input.
    MoveTo(640 - 100, 360);
    Click();
    EXPECT_EQ(slider->value(), 10.f) << "not interactable";
}

} // namespace
