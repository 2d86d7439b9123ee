// Things that move: scroll contents dragged by the mouse and gliding on after release, and the kit's tweens
// in each play style, direction, delay, shape and time base.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"
#include "UIFixture.h"

namespace {

using dg::Vector3;

// Builds one mouse-driven scroll view for its tests: an event system to route the pointer, a
// canvas, a view of 200 by 200 and content 1000 tall inside it. The content can therefore travel
// 1000 - 200 = 800, the limit the tests measure against.
class ScrollTest : public ui_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dg::GameObject::Create("EventSystem")->AddComponent<dg::EventSystem>();
        auto* canvasObject = dg::GameObject::Create("Canvas");
        canvasObject->AddComponent<dg::RectTransform>();
        canvasObject->AddComponent<dg::Canvas>();
        auto* viewObject = Child(canvasObject->transform(), "View");
        viewObject->AddComponent<dg::RectTransform>()->sizeDelta = {200, 200};
        viewObject->AddComponent<dg::Image>();
        scroll = viewObject->AddComponent<dg::ScrollRect>();
        auto* contentObject = Child(viewObject->transform(), "Content");
        content = contentObject->AddComponent<dg::RectTransform>();
        // Both anchors lie on the view's top edge and the pivot on the content's own top edge, so
        // anchoredPosition.y is 0 when the top shows and grows to 800 as the content moves up to
        // show its bottom.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        // The anchors already span the view from side to side, so a width of 0 here adds nothing
        // to the view's width. They share one y, so the 1000 is the whole height.
        content->sizeDelta = {0, 1000};
        contentObject->AddComponent<dg::Image>();
        scroll->content = dg::Ref<dg::RectTransform>(content);
        scroll->horizontal = false;
        scroll->movementType = dg::ScrollMovement::Clamped;
        dg::Engine::Step();
    }
    // Runs one frame per call, with x held at the screen's centre so that just y changes. A
    // positive press puts the button down, a negative one lets it go and 0 leaves it as it was.
    // The move is queued before the button, so a press lands at the new position.
    void Mouse(float y, int press = 0) {
        dg::Input::QueueMouseMove({640, y});
        if (press) dg::Input::QueueMouseButton(0, press > 0);
        dg::Engine::Step();
    }
    dg::ScrollRect* scroll = nullptr;
    dg::RectTransform* content = nullptr;
};

TEST_F(ScrollTest, ADragMovesTheContentWhichGlidesOnAndStops) {
    Mouse(360, +1);
    for (int i = 1; i <= 6; ++i) Mouse(360.f + 20.f * static_cast<float>(i));
    // Dragging starts past 10 pixels (at 380): five more steps of 20 moved the content 100 up.
    EXPECT_NEAR(content->anchoredPosition.y, 100.f, 1e-3f);
    EXPECT_TRUE(scroll->dragging());
    // The release comes at the y of the last move, so it adds no drag distance of its own and the
    // steps measured below are glide alone.
    Mouse(480, -1);
    EXPECT_FALSE(scroll->dragging());
    // The drag went 20 a frame, which at 0.02 s a frame is about 1000 a second. With no speed left
    // the glide loop would have nothing to measure, so the test stops here if this fails.
    ASSERT_GT(scroll->velocity().y, 100.f);
    // The huge starting step lets the first comparison pass; from then on each frame must move
    // less than the one before it, yet still move upward.
    float last = content->anchoredPosition.y, lastStep = 1e9f;
    for (int i = 0; i < 20; ++i) {
        dg::Engine::Step();
        float y = content->anchoredPosition.y, step = y - last;
        EXPECT_GT(step, 0.f) << "frame " << i << " after release";
        EXPECT_LT(step, lastStep) << "slowing down at frame " << i;
        last = y;
        lastStep = step;
    }
    // Another 400 frames are 8 s. The speed must then be exactly 0, not merely small, and one
    // further frame must leave the position exactly where it was.
    for (int i = 0; i < 400; ++i) dg::Engine::Step();
    EXPECT_EQ(scroll->velocity().y, 0.f);
    float rest = content->anchoredPosition.y;
    dg::Engine::Step();
    EXPECT_EQ(content->anchoredPosition.y, rest);
    EXPECT_LE(rest, 800.f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.f - rest / 800.f, 1e-4f);
}

TEST_F(ScrollTest, ClampedContentStopsAtItsEndAndElasticContentSpringsBack) {
    // At 0.02 s a frame this speed would carry the content 2000 in a single step, far past the 800
    // there is, so that one frame has to stop it at the end and clear the speed as well.
    scroll->set_velocity({0, 1e5f});
    dg::Engine::Step();
    EXPECT_EQ(content->anchoredPosition.y, 800.f) << "the content's bottom at the view's bottom";
    EXPECT_EQ(scroll->velocity().y, 0.f);
    scroll->movementType = dg::ScrollMovement::Elastic;
    // Set directly, 900 lies 100 past the end. The elastic pull has 60 frames, or 1.2 s, to bring
    // it back to within 0.01 of 800.
    content->set_anchoredPosition({0, 900});
    for (int i = 0; i < 60; ++i) dg::Engine::Step();
    EXPECT_NEAR(content->anchoredPosition.y, 800.f, 0.01f);
    scroll->set_normalizedPosition({0, 1});
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 1e-3f) << "1 is the top";
}

TEST_F(ScrollTest, TheWheelScrollsTheContentUnderThePointer) {
    content->set_anchoredPosition({0, 100});
    // The wheel acts on what lies under the pointer, so the mouse is put over the view's centre
    // first. It stays there for the second scroll, which queues no move.
    dg::Input::QueueMouseMove({640, 360});
    dg::Input::QueueScroll({0, 30}); // the wheel turned up: back towards the top
    dg::Engine::Step();
    EXPECT_NEAR(content->anchoredPosition.y, 70.f, 1e-3f);
    // Just 70 are left above the view, so a turn of 500 has to end at 0.
    dg::Input::QueueScroll({0, 500});
    dg::Engine::Step();
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 1e-3f) << "clamped at the top";
}

// Sends the same mouse path through the kit's scroll view, which shifts the list's local position
// instead of an anchored one. The fixture's canvas view lies under the same pointer, so the list
// moving also shows that the kit's row takes the press ahead of it.
TEST_F(ScrollTest, TheKitsScrollViewGlidesToo) {
    auto* panel = ScreenPanel();
    auto* viewObject = Child(panel, "ScrollView", {0, 0, 0});
    auto* view = viewObject->AddComponent<dg::UIWidget>();
    view->width = 200;
    view->height = 200;
    auto* sv = viewObject->AddComponent<dg::UIScrollView>();
    sv->movement = dg::UIScrollView::Movement::Vertical;
    auto* list = Child(viewObject->transform(), "List", {0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        // Row centres run from 80 down to -280, so the first row's top edge, at 100, meets the top
        // of the view. The press at the screen's centre lands on Row2, whose centre is at 0.
        auto* row = Sprite(list->transform(), "Row" + std::to_string(i), {0, 80.f - 40.f * static_cast<float>(i), 0}, 200, 40);
        row->raycastTarget = true;
    }
    dg::Engine::Step();
    Mouse(360, +1);
    for (int i = 1; i <= 6; ++i) Mouse(360.f + 20.f * static_cast<float>(i));
    EXPECT_NEAR(list->transform()->localPosition().y, 100.f, 1e-3f);
    Mouse(480, -1);
    dg::Engine::Step();
    EXPECT_GT(list->transform()->localPosition().y, 100.f);
    for (int i = 0; i < 400; ++i) dg::Engine::Step();
    // 10 rows of 40 in a 200 view leave 200 of room.
    EXPECT_LE(list->transform()->localPosition().y, 200.f + 0.01f);
}

// Gives its tests movers whose x runs from 0 to 100 in one second, so x reads as the percentage of
// the way covered. The movers of a test share one finish counter.
class TweenTest : public ui_test::UITest {
protected:
    dg::TweenPosition* Mover(dg::UITweener::Style style = dg::UITweener::Style::Once) {
        auto* go = dg::GameObject::Create("Mover");
        auto* t = go->AddComponent<dg::TweenPosition>();
        t->from = {0, 0, 0};
        t->to = {100, 0, 0};
        t->duration = 1.f;
        t->style = style;
        t->SetOnFinished([this] { ++finished; });
        return t;
    }
    float X(dg::Component* c) { return c->transform()->localPosition().x; }
    int finished = 0;
};

TEST_F(TweenTest, PlayStylesAndDirections) {
    struct Case {
        // At 0.02 s a frame, 60 frames are 1.2 s: a loop starts over and stands at 0.2, a
        // ping-pong turns round and stands at 0.8 going back. At 110 frames, 2.2 s, the ping-pong
        // is 0.2 into its third leg.
        const char* name;
        dg::UITweener::Style style;
        int frames; // of 0.02 s
        float wantX;
        int wantDirection;
    };
    const Case cases[] = {
        {"once, half way", dg::UITweener::Style::Once, 25, 50.f, 1},
        {"once, past the end", dg::UITweener::Style::Once, 60, 100.f, 1},
        {"loop, a fifth into the second round", dg::UITweener::Style::Loop, 60, 20.f, 1},
        {"ping-pong, on the way back", dg::UITweener::Style::PingPong, 60, 80.f, -1},
        {"ping-pong, out again", dg::UITweener::Style::PingPong, 110, 20.f, 1},
    };
    for (const Case& c : cases) {
        // A fresh engine for each row keeps earlier movers out of the way; the counter belongs to
        // the fixture, so it is cleared by hand.
        dg::Engine::Reset();
        finished = 0;
        auto* t = Mover(c.style);
        dg::Engine::Step(c.frames);
        EXPECT_NEAR(X(t), c.wantX, 0.5f) << c.name;
        EXPECT_EQ(t->direction(), c.wantDirection) << c.name;
        // Just the Once style ends: 50 frames of 0.02 s fill its one second, after which it
        // disables itself and calls back. Loop and PingPong stay enabled and do not call back,
        // however many rounds they make.
        bool done = c.style == dg::UITweener::Style::Once && c.frames >= 50;
        EXPECT_EQ(t->enabled(), !done) << c.name;
        EXPECT_EQ(finished, done ? 1 : 0) << c.name;
    }
    // Finished once: it stays put and calls back once; played in reverse it goes back and calls back again.
    dg::Engine::Reset();
    finished = 0;
    auto* t = Mover();
    dg::Engine::Step(80);
    EXPECT_EQ(finished, 1);
    // Playing in reverse wakes the finished tween: 25 frames bring it from 100 to 50, and 40 more
    // run past the remaining half second, so it ends at 0 with a second callback.
    t->PlayReverse();
    dg::Engine::Step(25);
    EXPECT_NEAR(X(t), 50.f, 0.5f);
    dg::Engine::Step(40);
    EXPECT_NEAR(X(t), 0.f, 1e-4f);
    EXPECT_EQ(finished, 2);
    t->ResetToBeginning();
    EXPECT_NEAR(X(t), 100.f, 1e-4f) << "the beginning of a reverse play is the end";
}

TEST_F(TweenTest, DelaysShapesCurvesAndTimeBases) {
    auto* delayed = Mover();
    delayed->delay = 0.5f;
    dg::Engine::Step(25);
    EXPECT_NEAR(X(delayed), 0.f, 1e-4f);
    // The delay used up the first 25 frames. One frame moves x by 2, so the tolerance of 1.5
    // allows less than a whole frame of slip.
    dg::Engine::Step(25);
    EXPECT_NEAR(X(delayed), 50.f, 1.5f);

    struct Shape {
        dg::UITweener::Method method;
        float at;
        float want;
    };
    // The expected shares come to about 0.293 for EaseIn, 0.707 for EaseOut and 0.091 for
    // EaseInOut. The bounces are checked at an end point, where the share is exactly 1 or 0.
    const Shape shapes[] = {
        {dg::UITweener::Method::Linear, 0.5f, 0.5f},
        {dg::UITweener::Method::EaseIn, 0.5f, 1.f - std::sin(0.25f * 3.14159265f)},
        {dg::UITweener::Method::EaseOut, 0.5f, std::sin(0.25f * 3.14159265f)},
        {dg::UITweener::Method::EaseInOut, 0.25f, 0.25f - std::sin(0.5f * 3.14159265f) / (2.f * 3.14159265f)},
        {dg::UITweener::Method::BounceOut, 1.f, 1.f},
        {dg::UITweener::Method::BounceIn, 0.f, 0.f},
    };
    auto* shaped = Mover();
    for (const Shape& s : shapes) {
        shaped->method = s.method;
        // No frame runs between Sample and the check, so x is what Sample itself wrote.
        shaped->Sample(s.at, false);
        EXPECT_NEAR(X(shaped), 100.f * s.want, 1e-3f) << static_cast<int>(s.method);
    }
    shaped->method = dg::UITweener::Method::Linear;
    // The curve climbs from 0 to 2, so at 0.75 it gives 1.5 and x becomes 150: a curve may carry
    // the value beyond the tween's end.
    shaped->animationCurve = dg::AnimationCurve::Linear(0, 0, 1, 2); // overshoots to twice the way
    shaped->Sample(0.75f, false);
    EXPECT_NEAR(X(shaped), 150.f, 1e-3f);

    // Real time by default: a paused game still animates its menus; game time freezes with the time scale.
    dg::Engine::Reset();
    auto* real = Mover();
    auto* game = Mover();
    game->ignoreTimeScale = false;
    dg::Time::set_timeScale(0.f);
    dg::Engine::Step(25);
    EXPECT_NEAR(X(real), 50.f, 0.5f);
    EXPECT_NEAR(X(game), 0.f, 1e-4f);
    dg::Time::set_timeScale(1.f);
}

TEST_F(TweenTest, BeginStartsFromWhereThingsStandAndTweensAlphaAndColour) {
    auto* panel = ScreenPanel();
    auto* label = Child(panel, "Label")->AddComponent<dg::UILabel>();
    label->color = {1, 0, 0, 1};
    auto* fade = dg::TweenAlpha::Begin(panel->gameObject(), 0.5f, 0.f);
    auto* tint = dg::TweenColor::Begin(label->gameObject(), 1.f, dg::Color(0, 0, 1, 1));
    auto* move = dg::TweenPosition::Begin(label->gameObject(), 1.f, {0, 100, 0});
    auto* spin = dg::TweenRotation::Begin(label->gameObject(), 1.f, dg::Quaternion::Euler(0, 0, 90));
    // A length of 0 applies the end value inside Begin and leaves the tween disabled, so both
    // checks hold before a frame has run.
    auto* grow = dg::TweenScale::Begin(label->gameObject(), 0.f, {2, 2, 2});
    EXPECT_EQ(label->transform()->localScale(), Vector3(2, 2, 2)) << "no length: at once";
    EXPECT_FALSE(grow->enabled());
    // These 25 frames are 0.5 s: the whole of the fade, but half of the one-second tweens, which
    // therefore stand midway.
    dg::Engine::Step(25);
    EXPECT_NEAR(panel->alpha, 0.f, 1e-4f);
    EXPECT_NEAR(label->color.r, 0.5f, 0.02f);
    EXPECT_NEAR(label->color.b, 0.5f, 0.02f);
    EXPECT_NEAR(label->transform()->localPosition().y, 50.f, 0.5f);
    EXPECT_NEAR(label->transform()->localEulerAngles().z, 45.f, 0.5f);
    // The widget's alpha below the panel follows: the tree multiplies it.
    dg::UISystem::Refresh();
    // The label's own colour keeps an alpha of 1 throughout, so this 0 can come just from the
    // panel.
    EXPECT_NEAR(label->finalAlpha(), 0.f, 1e-4f);
    EXPECT_FALSE(fade->enabled());
    (void)tint;
    (void)move;
    (void)spin;
}

} // namespace
