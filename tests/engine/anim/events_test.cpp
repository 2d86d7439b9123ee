// Clip events: which event times fire, in which frame, under every wrap mode and speed, for clones, and never
// while the player is disabled or time stands still.
#include "AnimTest.h"

namespace {

using anim_test::AnimTest;
using anim_test::Mark;
using anim_test::TimeClip;
using dg::WrapMode;
using Calls = std::vector<std::string>;

class EventTest : public AnimTest {
protected:
    // A 1 s clip with events at its start, middle and end; frames are 1/8 s.
    std::shared_ptr<dg::AnimationClip> Clip(WrapMode mode) {
        auto c = TimeClip("E", 1.f, mode);
        Mark(*c, 0.f, "0");
        Mark(*c, 0.5f, "0.5");
        Mark(*c, 1.f, "1");
        return c;
    }
};

TEST_F(EventTest, EachTimeCrossedFiresOnce) {
    struct Case {
        const char* name;
        WrapMode mode;
        float speed;
        float startTime;
        int frames;
        Calls expected;
    } cases[] = {
        {"once: the start, the middle, the end, then stopped", WrapMode::Once, 1.f, 0.f, 12,
         {"0:0", "3:0.5", "7:1"}},
        {"loop: time 0 again at every loop, after the end event", WrapMode::Loop, 1.f, 0.f, 16,
         {"0:0", "3:0.5", "7:1", "7:0", "11:0.5", "15:1", "15:0"}},
        {"double speed crosses two a frame", WrapMode::Loop, 2.f, 0.f, 8,
         {"0:0", "1:0.5", "3:1", "3:0", "5:0.5", "7:1", "7:0"}},
        {"a long step crosses every time in order", WrapMode::Loop, 20.f, 0.f, 1,
         {"0:0", "0:0.5", "0:1", "0:0", "0:0.5", "0:1", "0:0", "0:0.5"}},
        {"backwards from the end", WrapMode::Once, -1.f, 1.f, 12, {"0:1", "3:0.5", "7:0"}},
        {"backwards through a loop", WrapMode::Loop, -1.f, 1.f, 9, {"0:1", "3:0.5", "7:0", "7:1"}},
        {"ping-pong: the middle both ways, each end once", WrapMode::PingPong, 1.f, 0.f, 16,
         {"0:0", "3:0.5", "7:1", "11:0.5", "15:0"}},
        {"clamp-forever fires its end once and holds", WrapMode::ClampForever, 1.f, 0.f, 24,
         {"0:0", "3:0.5", "7:1"}},
        {"a start in the middle fires what lies there", WrapMode::Once, 1.f, 0.5f, 8, {"0:0.5", "3:1"}},
        {"a speed of 0 stands still", WrapMode::Loop, 0.f, 0.f, 8, {}},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        SetUp();
        anim->AddClip(Clip(c.mode));
        anim->GetState("E")->set_speed(c.speed);
        anim->GetState("E")->set_time(c.startTime);
        anim->Play("E");
        dg::Engine::Step(c.frames);
        EXPECT_EQ(events->calls, c.expected) << c.name;
    }
}

TEST_F(EventTest, ClampForeverHoldsItsLastFrame) {
    anim->AddClip(Clip(WrapMode::ClampForever));
    anim->Play("E");
    dg::Engine::Step(20);
    EXPECT_TRUE(anim->IsPlaying("E"));
    EXPECT_FLOAT_EQ(x(), 1.f);
    EXPECT_EQ(events->calls.size(), 3u);
}

TEST_F(EventTest, ClonesFireTheSharedClipsEvents) {
    auto clip = Clip(WrapMode::Once);
    anim->AddClip(clip);
    anim->Play("E");
    dg::Engine::Step(2); // "0" in frame 0
    // An event added after AddClip lives on the shared clip, so the clone started below fires it too.
    Mark(*clip, 0.25f, "late");
    auto c = anim->CrossFadeQueued("E", 0.125f, dg::QueueMode::PlayNow);
    dg::Engine::Step(8);
    EXPECT_EQ(events->calls, (Calls{"0:0", "2:0", "3:late", "5:0.5", "9:1"}))
        << "the original faded out in frame 2 before its middle; the clone fired every event from its start";
    EXPECT_FALSE(c) << "removed when it stopped";

    // Two players of one clip each deliver its events to their own object.
    auto* other = dg::GameObject::Create("Other");
    auto* otherAnim = other->AddComponent<dg::Animation>();
    auto* otherLog = other->AddComponent<anim_test::EventLog>();
    otherAnim->AddClip(clip);
    otherAnim->PlayQueued("E", dg::QueueMode::PlayNow);
    events->calls.clear();
    dg::Engine::Step();
    EXPECT_EQ(otherLog->calls, (Calls{"10:0"}));
    EXPECT_TRUE(events->calls.empty());
}

TEST_F(EventTest, NoEventsWhileThePlayerIsOffOrTimeStandsStill) {
    anim->AddClip(Clip(WrapMode::Loop));
    anim->Play("E");
    dg::Engine::Step(); // "0"
    anim->set_enabled(false);
    dg::Engine::Step(8);
    EXPECT_FLOAT_EQ(anim->GetState("E")->time(), 0.125f) << "a disabled player does not advance";
    anim->set_enabled(true);
    rig->SetActive(false);
    dg::Engine::Step(8);
    rig->SetActive(true);
    dg::Time::set_timeScale(0.f);
    dg::Engine::Step(8);
    EXPECT_FLOAT_EQ(anim->GetState("E")->time(), 0.125f) << "nor does it at time scale 0";
    EXPECT_EQ(events->calls, (Calls{"0:0"}));

    // A start while time stands still fires its start events once time moves again.
    anim->Stop();
    anim->Play("E");
    dg::Engine::Step(2);
    EXPECT_EQ(events->calls.size(), 1u);
    dg::Time::set_timeScale(1.f);
    dg::Engine::Step();
    EXPECT_EQ(events->calls.back(), "27:0");
    EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(EventTest, EventsCallMessagesWithTheirArgument) {
    auto c = TimeClip("E", 1.f);
    dg::AnimationEvent count(0.f, "Count");
    count.intParameter = 4;
    c->AddEvent(count);
    dg::AnimationEvent amount(0.f, "Amount");
    amount.floatParameter = 1.5f;
    amount.intParameter = 9; // the float wins
    c->AddEvent(amount);
    c->AddEvent(dg::AnimationEvent(0.f, "Hit"));
    c->AddEvent(dg::AnimationEvent(0.f, "Count")); // nothing set: an int receiver reads 0
    c->AddEvent(dg::AnimationEvent(0.f, "NobodyListens"));
    anim->AddClip(c);
    anim->Play("E");
    dg::Engine::Step();
    EXPECT_EQ(events->calls, (Calls{"0:Count(4)", "0:Amount(1.50)", "0:Hit", "0:Count(0)"}));
    EXPECT_FALSE(log.Contains("NobodyListens")) << "no receiver is not an error";
}

// Stops its own player from inside an event.
struct Stopper : dg::Component {
    static void Describe(dg::Fields& f) { f.Message("Mark", &Stopper::Mark); }
    void Mark(const std::string& s) {
        if (s == "0.5") GetComponent<dg::Animation>()->set_enabled(false);
    }
};

TEST_F(EventTest, AReceiverThatDisablesThePlayerDropsTheRestOfTheFrame) {
    rig->AddComponent<Stopper>();
    auto c = Clip(WrapMode::Once);
    anim->AddClip(c);
    anim->GetState("E")->set_speed(8.f); // the whole clip in one frame
    anim->Play("E");
    dg::Engine::Step();
    EXPECT_EQ(events->calls, (Calls{"0:0", "0:0.5"}));
}

} // namespace
