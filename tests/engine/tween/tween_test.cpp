// The tween library through the real frame: Engine::Step at the headless 0.02 s frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {

using dg::Ease;
using dg::LoopType;
using dg::Tween;
using dg::Tweens;
using dg::UpdateType;
using dg::Vector3;

// A component with a float field, as game code tweens its own fields.
struct Gauge : dg::Component {
    float value = 0.f;
    static void Describe(dg::Fields&) {}
};
DG_REGISTER_COMPONENT(Gauge);

// Reads the gauge in Update and LateUpdate, to show where in the frame tweens advance.
struct Watcher : dg::Component {
    // Must be set before the first Update, which reads through it without a null check.
    Gauge* gauge = nullptr;
    // Both grow by one entry per frame, so equal indices belong to the same frame.
    std::vector<float> inUpdate, inLateUpdate;
    static void Describe(dg::Fields&) {}
    void Update() override { inUpdate.push_back(gauge->value); }
    void LateUpdate() override { inLateUpdate.push_back(gauge->value); }
};
DG_REGISTER_COMPONENT(Watcher);

class TweenTest : public testing_support::EngineTest {
protected:
    // Gives each test a new gauge that starts at 0, created after the base set-up has run.
    void SetUp() override {
        EngineTest::SetUp();
        gauge = dg::GameObject::Create("gauge")->AddComponent<Gauge>();
    }
    // A linear tween of the gauge's value, naming the gauge as its target.
    Tween Value(float end, float duration) {
        // The lambdas copy this pointer instead of capturing the fixture. The linear ease makes
        // expected values plain fractions of the duration, and the target ties the tween's life to
        // the gauge.
        Gauge* g = gauge;
        return Tweens::To([g] { return g->value; }, [g](float v) { g->value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .SetTarget(g);
    }
    Gauge* gauge = nullptr;
};

TEST_F(TweenTest, MovesOverItsDurationAndEndsExactlyAtTheEnd) {
    dg::Transform* t = dg::GameObject::Create("mover")->transform();
    Tween move = Tweens::Move(t, Vector3(10, 0, 0), 1.f).SetEase(Ease::Linear);
    // 25 frames of 0.02 s are 0.5 s, half the duration, so a linear move stands at 5 of 10. The
    // second 25 reach the end, where the comparison is exact because the end value itself must be
    // written.
    dg::Engine::Step(25);
    EXPECT_NEAR(t->position().x, 5.f, 1e-3f);
    EXPECT_TRUE(move.IsActive());
    dg::Engine::Step(25);
    EXPECT_EQ(t->position().x, 10.f);
    EXPECT_FALSE(move.IsActive());
    // A finished tween never writes again.
    t->set_position(Vector3(1, 2, 3));
    dg::Engine::Step(5);
    EXPECT_EQ(t->position(), Vector3(1, 2, 3));
}

// No ease is set here, so the default shows: halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a
// linear tween would give 0.5.
TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Gauge* g = gauge;
    Tweens::To([g] { return g->value; }, [g](float v) { g->value = v; }, 1.f, 1.f);
    dg::Engine::Step(25);
    EXPECT_NEAR(gauge->value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, TweensAdvanceAfterUpdateAndBeforeLateUpdate) {
    auto* w = dg::GameObject::Create("watcher")->AddComponent<Watcher>();
    w->gauge = gauge;
    dg::Engine::Step(); // the watcher starts
    Value(1.f, 0.1f);
    dg::Engine::Step(2);
    // An ASSERT, because the lines below index the vectors and would read past the end if frames
    // were missing.
    ASSERT_EQ(w->inUpdate.size(), 3u);
    // Entry 0 dates from the frame before the tween existed. In the next frame Update still sees 0
    // while LateUpdate sees 0.02 / 0.1 = 0.2, which places the tween step between the two; the
    // following Update finds that 0.2 again.
    EXPECT_EQ(w->inUpdate[1], 0.f);
    EXPECT_NEAR(w->inLateUpdate[1], 0.2f, 1e-5f);
    EXPECT_NEAR(w->inUpdate[2], 0.2f, 1e-5f);
    EXPECT_NEAR(w->inLateUpdate[2], 0.4f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueAndKeepsTheRestOfTheFrame) {
    std::vector<std::string> calls;
    Value(1.f, 0.1f).SetDelay(0.05f).OnStart([&] { calls.push_back("start@" + std::to_string(dg::Time::frameCount())); });
    dg::Engine::Step(2); // 0.04 s: still waiting
    EXPECT_TRUE(calls.empty());
    gauge->value = 0.5f; // moved by something else during the delay: the tween starts from here
    dg::Engine::Step(); // 0.06 s: 0.01 s into the tween
    // The start falls in the third frame, which has number 2 because frames count from 0. Of its
    // 0.02 s, 0.01 s is left after the delay, a tenth of the duration, so the value goes a tenth
    // of the way from 0.5 to 1 and reaches 0.55.
    ASSERT_EQ(calls, std::vector<std::string>{"start@2"});
    EXPECT_NEAR(gauge->value, 0.55f, 1e-4f);
}

// With passes of 0.2 s, 15 frames end in the middle of the second pass. Restart and Yoyo both read
// 0.5 there, so the final value has to tell them apart: an even number of yoyo passes ends back at
// the start. Incremental builds each pass on the last, hence 1.5 and finally 3.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        float at30; // value 0.3 s in: the middle of the second pass of 0.2 s
        float last; // where the last pass ends
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, 2, 0.5f, 1.f},
        {"yoyo, even", LoopType::Yoyo, 2, 0.5f, 0.f},
        {"yoyo, odd", LoopType::Yoyo, 3, 0.5f, 1.f},
        {"incremental", LoopType::Incremental, 3, 1.5f, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gauge keeps the last case's final value, and a tween starts from whatever it finds,
        // so it has to be reset.
        gauge->value = 0.f;
        Tween t = Value(1.f, 0.2f).SetLoops(c.loops, c.type);
        dg::Engine::Step(15);
        EXPECT_NEAR(gauge->value, c.at30, 1e-3f);
        // Together with the 15 frames already run this is more than the 10 frames per pass need,
        // so the tween is certain to have ended.
        dg::Engine::Step(10 * c.loops);
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(gauge->value, c.last, 1e-6f);
    }
}

TEST_F(TweenTest, YoyoRunsTheEaseBackwards) {
    Value(1.f, 0.2f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    dg::Engine::Step(15); // 0.1 s into the way back: the mirror of 0.1 s on the way out
    // The way back retraces the curve, so its middle is InQuad at 0.5, which is 0.25. Easing the
    // return as a new movement from 1 to 0 would give 0.75 instead.
    EXPECT_NEAR(gauge->value, 0.25f, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteEndsThePassItIsIn) {
    Tween t = Value(1.f, 0.2f).SetLoops(-1, LoopType::Yoyo);
    dg::Engine::Step(500);
    EXPECT_TRUE(t.IsActive());
    // 500 frames are 10 s, or 50 whole passes; 15 more lead into the middle of the 52nd, which
    // runs backwards. An endless tween has no last pass, so Complete goes to the end of this one,
    // and that is 0.
    dg::Engine::Step(15); // in an odd (backward) pass
    t.Complete();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(gauge->value, 0.f);
}

TEST_F(TweenTest, KillLeavesTheValueAndKillWithCompleteJumpsToTheEnd) {
    int completes = 0;
    Tween a = Value(1.f, 1.f).OnComplete([&] { ++completes; });
    dg::Engine::Step(10);
    a.Kill();
    // Kept so that the later check can demand exact equality: after a kill not even a tiny write
    // may follow, though 60 more frames would have finished the tween.
    const float left = gauge->value;
    EXPECT_NEAR(left, 0.2f, 1e-4f);
    EXPECT_FALSE(a.IsActive());
    dg::Engine::Step(60);
    EXPECT_EQ(gauge->value, left);
    EXPECT_EQ(completes, 0);

    Tween b = Value(5.f, 1.f).OnComplete([&] { ++completes; });
    dg::Engine::Step(10);
    // Unlike the plain Kill above, this form writes the end value and calls OnComplete once before
    // the tween ends.
    b.Kill(true);
    EXPECT_EQ(gauge->value, 5.f);
    EXPECT_EQ(completes, 1);
    b.Kill(true); // a dead handle does nothing
    b.Complete();
    dg::Engine::Step(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(gauge->value, 5.f);
}

// Kill and Complete return how many tweens they ended. The two tweens with ids drive the gauge,
// which sits on another object, so ending those of the object must leave them running.
TEST_F(TweenTest, KillByTargetObjectAndId) {
    dg::GameObject* go = dg::GameObject::Create("thing");
    auto* sprite = go->AddComponent<dg::SpriteRenderer>();
    Tween move = Tweens::Move(go->transform(), Vector3(1, 0, 0), 1.f);
    Tween fade = Tweens::Fade(sprite, 0.f, 1.f);
    Tween byNumber = Value(1.f, 1.f).SetId(7);
    Tween byText = Value(1.f, 1.f).SetId("flash");
    EXPECT_TRUE(Tweens::IsTweening(go));
    // Naming the transform ends its move but not the sprite's fade, as a component stands for
    // itself and not for its object.
    EXPECT_EQ(Tweens::Kill(go->transform()), 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(fade.IsActive());
    EXPECT_EQ(Tweens::Kill(go), 1); // an object's tweens include those of its components
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(go));
    // The braces give the id its exact integer type, and an id that no tween carries ends nothing.
    EXPECT_EQ(Tweens::Kill(std::int64_t{8}), 0);
    EXPECT_EQ(Tweens::Complete(std::int64_t{7}), 1);
    EXPECT_EQ(gauge->value, 1.f);
    EXPECT_TRUE(byText.IsActive());
    EXPECT_EQ(Tweens::Kill("flash"), 1);
    EXPECT_FALSE(byNumber.IsActive());
    EXPECT_FALSE(byText.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Covers both ways a tween can know its target: Move takes it from the transform, while the field
// tween is told by SetTarget. The second matters most, since its lambdas hold a raw pointer and
// would touch freed memory if the tween outlived the component.
TEST_F(TweenTest, ADestroyedTargetEndsItsTweensWithoutTouchingThem) {
    dg::GameObject* go = dg::GameObject::Create("doomed");
    auto* g = go->AddComponent<Gauge>();
    int calls = 0;
    Tween move = Tweens::Move(go->transform(), Vector3(9, 9, 9), 1.f).OnComplete([&] { ++calls; });
    Tween field = Tweens::To([g] { return g->value; }, [g](float v) { g->value = v; }, 1.f, 1.f)
                      .SetTarget(g)
                      .OnUpdate([&] { ++calls; });
    dg::Engine::Step(5);
    // Clears the updates counted during the first five frames, so that the total below covers only
    // the time from Destroy on.
    calls = 0;
    dg::Destroy(go);
    dg::Engine::Step(); // the object goes at the end of this frame; its memory with it
    dg::Engine::Step(3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(field.IsActive());
    EXPECT_EQ(calls, 1); // the last update before the object went; nothing after
    move.Complete();     // handles of ended tweens stay safe to use
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CompletingATweenWhoseTargetIsGoneWritesNothing) {
    dg::GameObject* go = dg::GameObject::Create("doomed");
    int completes = 0;
    Tween move = Tweens::Move(go->transform(), Vector3(9, 9, 9), 1.f).OnComplete([&] { ++completes; });
    // Removes the object at once, with no frame in between in which the tween could notice.
    // Complete itself must therefore find the target gone, and then skips both the write and the
    // callback.
    dg::DestroyImmediate(go);
    move.Complete();
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::Complete(go), 0);
}

// Multiplies frame time, game scale and the tween's own scale. Unscaled tweens ignore the game
// scale but keep their own, so 0.2 s at scale 2 gives 0.4 even while the game is stopped. Fixed
// tweens follow the game scale, since fewer fixed steps run when it drops.
TEST_F(TweenTest, TimeScalesAndClocks) {
    struct Case {
        const char* name;
        UpdateType update;
        float tweenScale;
        float gameScale;
        float after10; // value after 10 frames (0.2 s of real time) of a 1 s linear tween to 1
    };
    const Case cases[] = {
        {"scaled", UpdateType::Scaled, 1.f, 1.f, 0.2f},
        {"own scale", UpdateType::Scaled, 0.5f, 1.f, 0.1f},
        {"game slowed", UpdateType::Scaled, 1.f, 0.5f, 0.1f},
        {"game stopped", UpdateType::Scaled, 1.f, 0.f, 0.f},
        {"unscaled while stopped", UpdateType::Unscaled, 1.f, 0.f, 0.2f},
        {"unscaled, own scale", UpdateType::Unscaled, 2.f, 0.f, 0.4f},
        {"fixed", UpdateType::Fixed, 1.f, 1.f, 0.2f},
        {"fixed, game stopped", UpdateType::Fixed, 1.f, 0.f, 0.f},
        {"fixed, game at half", UpdateType::Fixed, 1.f, 0.5f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->value = 0.f;
        dg::Time::set_timeScale(c.gameScale);
        Tween t = Value(1.f, 1.f).SetUpdate(c.update).SetTimeScale(c.tweenScale);
        dg::Engine::Step(10);
        EXPECT_NEAR(gauge->value, c.after10, 1e-4f);
        // The tween is only partly done after 10 frames and would go on writing to the gauge
        // during the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, ATimeScaleCanChangeWhileRunningAndABadOneReadsAsZero) {
    Tween t = Value(1.f, 1.f);
    dg::Engine::Step(10);
    // The new scale applies to the time still to come: 0.2 from the first ten frames stays, and
    // the next ten add 0.2 * 2, giving 0.6. A negative scale is logged and read as 0, which holds
    // the value there.
    t.SetTimeScale(2.f);
    dg::Engine::Step(10);
    EXPECT_NEAR(gauge->value, 0.6f, 1e-4f);
    t.SetTimeScale(-1.f);
    EXPECT_TRUE(log.Contains("time scale"));
    EXPECT_EQ(t.timeScale(), 0.f);
    dg::Engine::Step(10);
    EXPECT_NEAR(gauge->value, 0.6f, 1e-4f);
}

TEST_F(TweenTest, CallbacksComeInOrderStartUpdatesComplete) {
    std::vector<std::string> calls;
    Value(1.f, 0.06f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update " + std::to_string(gauge->value).substr(0, 4)); })
        .OnComplete([&] { calls.push_back("complete"); });
    // The tween needs three frames, and the two extra ones would reveal callbacks that come after
    // the end.
    dg::Engine::Step(5);
    const std::vector<std::string> expected = {"start", "update 0.33", "update 0.66", "update 1.00", "complete"};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenTest, CompletingBeforeTheStartStillRunsStartThenUpdateThenComplete) {
    std::vector<std::string> calls;
    Tween t = Value(1.f, 1.f)
                  .SetDelay(5.f)
                  .OnStart([&] { calls.push_back("start"); })
                  .OnUpdate([&] { calls.push_back("update"); })
                  .OnComplete([&] { calls.push_back("complete"); });
    dg::Engine::Step();
    // Most of the 5 s delay is still left, so nothing has run yet. Complete has to make up for the
    // skipped start, so that code relying on OnStart having run also works here.
    t.Complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_EQ(gauge->value, 1.f);
}

TEST_F(TweenTest, ZeroDurationEndsInItsFirstStepEvenWithTimeStopped) {
    int completes = 0;
    // With the game stopped no time passes in the frame, so the tween can end only because a
    // duration of 0 is already used up.
    dg::Time::set_timeScale(0.f);
    Value(1.f, 0.f).OnComplete([&] { ++completes; });
    dg::Engine::Step();
    EXPECT_EQ(gauge->value, 1.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CallbacksMayEndTheirOwnTweenOrStartAnother) {
    // Declared before the tween is made so that the callback can capture it by reference; it is
    // assigned long before the first update calls it.
    Tween self;
    int updates = 0;
    self = Value(1.f, 1.f).OnUpdate([&] {
        if (++updates == 3) self.Kill(); // from inside its own callback
    });
    dg::Engine::Step(10);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());

    // A chain: the next tween starts in the completion of the first and advances from the next frame on.
    gauge->value = 0.f;
    Tween second;
    Value(1.f, 0.04f).OnComplete([&] { second = Value(0.f, 0.04f); });
    dg::Engine::Step(2);
    // Exactly 1 shows that the second tween did not move in the frame that created it, otherwise
    // this would already read 0.5. One frame later it is halfway from 1 to 0.
    EXPECT_EQ(gauge->value, 1.f);
    EXPECT_TRUE(second.IsActive());
    dg::Engine::Step();
    EXPECT_NEAR(gauge->value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ACompleteHandlerThatCompletesItsOwnTweenRunsOnce) {
    Tween t;
    int completes = 0;
    t = Value(1.f, 0.02f).OnComplete([&] {
        ++completes;
        // The tween must already count as ended when its handler runs. Otherwise this call would
        // complete it again and the handler would call itself without end.
        t.Complete();
    });
    dg::Engine::Step(3);
    EXPECT_EQ(completes, 1);
}

// The exception must be caught per tween and logged. The good tween was added after the bad one,
// so it would miss its steps if the error broke off the whole round of updates.
TEST_F(TweenTest, AThrowingSetterEndsOnlyItsOwnTween) {
    Tween bad = Tweens::To([] { return 0.f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.f, 1.f);
    Tween good = Value(1.f, 1.f);
    dg::Engine::Step(5);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_NEAR(gauge->value, 0.1f, 1e-4f);
    EXPECT_TRUE(log.Contains("setter broke"));
}

// Three ways to set the ends. From writes 10 first and runs back to the 2 found at creation. The
// relative tween adds its 3 to the current 2 and ends at 5, and the last one continues from that
// 5.
TEST_F(TweenTest, FromRelativeAndRestart) {
    gauge->value = 2.f;
    Tween from = Tweens::From([this] { return gauge->value; }, [this](float v) { gauge->value = v; }, 10.f, 0.1f)
                     .SetEase(Ease::Linear)
                     .SetTarget(gauge);
    EXPECT_EQ(gauge->value, 10.f); // written at once
    dg::Engine::Step(5);
    EXPECT_EQ(gauge->value, 2.f);
    EXPECT_FALSE(from.IsActive());

    Tween rel = Value(3.f, 0.1f).SetRelative();
    dg::Engine::Step(5);
    EXPECT_EQ(gauge->value, 5.f);
    EXPECT_FALSE(rel.IsActive());

    int starts = 0;
    Tween again = Value(6.f, 0.1f).OnStart([&] { ++starts; });
    dg::Engine::Step(3);
    // Three of five frames in, the value has reached 5.6. Restart puts it back to 5 and gives the
    // tween its full duration again, and OnStart runs a second time.
    again.Restart();
    EXPECT_EQ(gauge->value, 5.f); // back at its start
    dg::Engine::Step(5);
    EXPECT_EQ(gauge->value, 6.f);
    EXPECT_EQ(starts, 2);
}

// A turn of 360 degrees begins and ends in the same orientation, so a spherical blend would not
// move at all. Tweening the Euler angles instead passes through 180 at half time, and after 38
// frames, 0.76 s, stands at 273.6.
TEST_F(TweenTest, RotationsEulerTurnsFullCirclesSphericalTakesTheShortWay) {
    dg::Transform* spin = dg::GameObject::Create("spin")->transform();
    Tweens::RotateLocalEuler(spin, Vector3(0, 360, 0), 1.f).SetEase(Ease::Linear);
    dg::Transform* turn = dg::GameObject::Create("turn")->transform();
    Tweens::Rotate(turn, dg::Quaternion::Euler(0, 90, 0), 1.f).SetEase(Ease::Linear);
    dg::Engine::Step(25);
    EXPECT_LT(dg::Quaternion::Angle(spin->localRotation(), dg::Quaternion::Euler(0, 180, 0)), 0.1f);
    EXPECT_LT(dg::Quaternion::Angle(turn->rotation(), dg::Quaternion::Euler(0, 45, 0)), 0.1f);
    dg::Engine::Step(13);
    EXPECT_LT(dg::Quaternion::Angle(spin->localRotation(), dg::Quaternion::Euler(0, 273.6f, 0)), 0.1f);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlphaAndTintTheWholeColour) {
    auto* sprite = dg::GameObject::Create("sprite")->AddComponent<dg::SpriteRenderer>();
    sprite->color = dg::Color(1, 0, 0, 1);
    Tweens::Fade(sprite, 0.f, 0.1f).SetEase(Ease::Linear);
    dg::Engine::Step(2);
    // The green set here must survive, so the fade has to read the current colour in each step and
    // replace only alpha. A fade that stored the whole colour at its start would set green back to
    // 0.
    sprite->color.g = 1.f; // someone else changes the colour meanwhile
    dg::Engine::Step(3);
    EXPECT_EQ(sprite->color, dg::Color(1, 1, 0, 0));
    Tweens::Tint(sprite, dg::Color(0, 0, 1, 1), 0.1f).SetEase(Ease::Linear);
    dg::Engine::Step(5);
    EXPECT_EQ(sprite->color, dg::Color(0, 0, 1, 1));
}

// Overwriting happens when the new tween starts, not when it is created. Its delay of 0.1 s lasts
// five frames, so after three the first move still runs and after six it is gone. The first move
// has used 0.32 s of its 1 s by then, so it cannot have ended by itself.
TEST_F(TweenTest, WithOverwriteOnANewTweenOfTheSamePropertyStopsTheRunningOne) {
    struct Case {
        const char* name;
        bool overwrite;
        bool firstSurvives;
    };
    const Case cases[] = {{"off", false, true}, {"on", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::overwrite = c.overwrite;
        Tweens::overwriteWarnings = true;
        // Old messages must go, or a warning from an earlier case could satisfy or spoil the check
        // on the log.
        log.Clear();
        dg::Transform* t = dg::GameObject::Create("mover")->transform();
        Tween first = Tweens::Move(t, Vector3(10, 0, 0), 1.f);
        Tween scale = Tweens::Scale(t, 2.f, 1.f); // another property: never overwritten
        dg::Engine::Step(10);
        Tween second = Tweens::Move(t, Vector3(0, 5, 0), 0.2f).SetDelay(0.1f);
        dg::Engine::Step(3); // the second still waits: nothing stopped yet
        EXPECT_TRUE(first.IsActive());
        dg::Engine::Step(3);
        EXPECT_EQ(first.IsActive(), c.firstSurvives);
        EXPECT_TRUE(scale.IsActive());
        EXPECT_EQ(log.Contains("overwrote 1"), !c.firstSurvives);
        // Clears the tweens still running, so they are not carried into the next case.
        Tweens::KillAll();
    }
    // These settings are static and outlive the fixture, so they are switched off again for the
    // tests that follow.
    Tweens::overwrite = false;
    Tweens::overwriteWarnings = false;
}

TEST_F(TweenTest, AResetEndsEveryTweenWithoutCallingAnything) {
    int calls = 0;
    Tween t = Value(1.f, 1.f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    dg::Engine::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // 60 frames are 1.2 s, longer than the tween would have lasted, so a tween that survived the
    // reset would have called both handlers by now.
    dg::Engine::Step(60);
    EXPECT_EQ(calls, 0);
}

// A target that was null from the beginning differs from one destroyed later: the tween runs out
// its 0.04 s in two frames and still calls OnComplete, so a chain waiting on it goes on.
TEST_F(TweenTest, ANullTargetRunsItsTimeButWritesNothing) {
    int completes = 0;
    Tweens::Move(nullptr, Vector3(1, 1, 1), 0.04f).OnComplete([&] { ++completes; });
    dg::Engine::Step(2);
    EXPECT_EQ(completes, 1);
}

} // namespace
