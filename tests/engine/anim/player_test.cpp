// The clip player's controls: adding and removing clips, Play, CrossFade, the queued plays, Blend, Stop,
// Sample, and the state values game code reads and writes.
#include "AnimTest.h"

namespace {

using anim_test::AnimTest;
using anim_test::TimeClip;
using dg::PlayMode;
using dg::QueueMode;
using dg::WrapMode;

// Both clips drive the same bone, so x() alone tells which states shaped the pose: 0 to 1 is A, 10
// to 11 is B, and a value in between is a mix of the two. Expected times in the tests are frame
// counts times 0.125 s.
class PlayerTest : public AnimTest {
protected:
    // The base SetUp has to run first: it creates the rig and the player that the clips are added
    // to, and sets the 1/8 s frame.
    void SetUp() override {
        AnimTest::SetUp();
        // A drives Bone x = clip time, B drives x = 10 + clip time; both last 1 s, frames are 1/8 s.
        anim->AddClip(TimeClip("A", 1.f));
        anim->AddClip(TimeClip("B", 1.f, WrapMode::Default, 10.f));
    }
    // Looks the state up by name on each call and dereferences it unchecked, so the name must be
    // one the player still holds. Where a missing state is expected, the tests call GetState
    // instead.
    dg::AnimationState& S(const char* name) { return *anim->GetState(name); }
};

TEST_F(PlayerTest, AddClipMakesAStoppedStateAndReplacesTheSameName) {
    EXPECT_EQ(anim->GetClipCount(), 2);
    // Held as a Ref because it reads null once its state is gone; that is how the replacement
    // below is observed.
    dg::Ref<dg::AnimationState> a = anim->GetState("A");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->enabled());
    EXPECT_FLOAT_EQ(a->length(), 1.f);
    EXPECT_EQ(a->name(), "A");

    anim->Play("A");
    dg::Engine::Step(2);
    // The default queue mode waits behind the playing A, so this clone has not started yet when
    // its original is replaced.
    auto q = anim->CrossFadeQueued("A", 0.f);
    auto other = TimeClip("A2", 2.f);
    // The state takes the name passed here, not the clip's own "A2", so it replaces the A that is
    // playing at 0.25 s.
    anim->AddClip(other, "A");
    EXPECT_FALSE(a) << "the old state is gone";
    EXPECT_FALSE(q) << "and so are its queued clones";
    ASSERT_TRUE(anim->GetState("A"));
    EXPECT_EQ(anim->GetState("A")->clip(), other);
    EXPECT_FALSE(anim->IsPlaying("A")) << "the new state starts stopped";
    EXPECT_FLOAT_EQ(anim->GetState("A")->time(), 0.f);
    EXPECT_EQ(anim->GetClipCount(), 2);

    anim->RemoveClip("A");
    EXPECT_FALSE(anim->GetState("A"));
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_FALSE(anim->Play("A")) << "no such state";
    EXPECT_TRUE(log.Contains("no clip state \"A\""));
    // The other way to remove: by the clip rather than by the state's name.
    anim->RemoveClip(anim->GetClip("B"));
    EXPECT_EQ(anim->GetClipCount(), 0);
}

TEST_F(PlayerTest, PlayStopsTheOthersOfItsLayerButDoesNotRewindItself) {
    anim->Play("A");
    dg::Engine::Step(3);
    EXPECT_FLOAT_EQ(S("A").time(), 0.375f);
    EXPECT_FLOAT_EQ(x(), 0.375f);
    EXPECT_FLOAT_EQ(S("A").weight(), 1.f);

    anim->Play("A");
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(S("A").time(), 0.5f) << "playing a playing state goes on from where it is";

    anim->Play("B");
    // Checked before any step: Play stops the others of its layer inside the call, not in the next
    // frame.
    EXPECT_FALSE(S("A").enabled());
    EXPECT_FLOAT_EQ(S("A").time(), 0.f) << "a stopped state is rewound";
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(x(), 10.125f);

    // Another layer is left alone unless the mode says all.
    S("A").set_layer(1);
    // A is now in layer 1 and B still in layer 0, so the default mode, which stops only the same
    // layer, leaves B on.
    anim->Play("A");
    EXPECT_TRUE(anim->IsPlaying("B"));
    anim->Play("A", PlayMode::StopAll);
    EXPECT_FALSE(anim->IsPlaying("B"));
}

// Runs one script of plays twice, by name and then by state reference, records what can be seen
// after each step, and compares the two records. The second half checks which states the reference
// overload refuses.
TEST_F(PlayerTest, PlayingAKeptStateIsPlayingItByName) {
    // The same steps by name and by the state itself, from the same start, leave the same states and pose.
    struct Step {
        const char* name;
        PlayMode mode;
        int frames;
    };
    const Step steps[] = {{"A", PlayMode::StopSameLayer, 3}, {"A", PlayMode::StopSameLayer, 1},
                          {"B", PlayMode::StopAll, 2}, {"A", PlayMode::StopAll, 2}};
    struct Seen {
        bool aOn, bOn;
        float aTime, bTime, aWeight, bWeight, x;
        // Compares the floats exactly, with no tolerance: both passes do the same arithmetic from
        // the same start, so any difference means that the two overloads behave differently.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> byName, byState;
    for (bool kept : {false, true}) {
        anim->Stop();
        // B starts each pass playing at half weight in its own layer, so the steps show both
        // modes: StopSameLayer on A leaves B on, StopAll ends it.
        S("B").set_layer(1);
        S("B").set_enabled(true);
        S("B").set_weight(0.5f);
        for (const Step& st : steps) {
            EXPECT_TRUE(kept ? anim->Play(S(st.name), st.mode) : anim->Play(st.name, st.mode));
            dg::Engine::Step(st.frames);
            (kept ? byState : byName)
                .push_back({S("A").enabled(), S("B").enabled(), S("A").time(), S("B").time(), S("A").weight(),
                            S("B").weight(), x()});
        }
        S("B").set_layer(0);
    }
    ASSERT_EQ(byName.size(), byState.size());
    for (std::size_t i = 0; i < byName.size(); ++i) EXPECT_TRUE(byName[i] == byState[i]) << "step " << i;

    // A state removed, or another player's, is refused and plays nothing.
    dg::Ref<dg::AnimationState> a = anim->GetState("A");
    dg::AnimationState& gone = *a;
    dg::GameObject* otherRig = dg::GameObject::Create("OtherRig");
    auto* other = otherRig->AddComponent<dg::Animation>();
    other->AddClip(TimeClip("C", 1.f));
    // Everything is stopped first, so that the isPlaying checks below can only be true if a
    // refused Play started something.
    anim->Stop();
    EXPECT_FALSE(anim->Play(*other->GetState("C")));
    EXPECT_TRUE(log.Contains("is another player's"));
    EXPECT_FALSE(other->isPlaying());
    anim->RemoveClip("A");
    EXPECT_FALSE(anim->Play(gone));
    EXPECT_TRUE(log.Contains("was removed"));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(PlayerTest, CrossFadeBlendsInWhileTheOthersFadeOutAndStop) {
    anim->Play("A");
    dg::Engine::Step(2); // A at 0.25
    // A 0.5 s fade takes four frames, so B gains 0.25 of weight a frame while A loses as much.
    anim->CrossFade("B", 0.5f);
    dg::Engine::Step(); // a quarter of the fade
    EXPECT_FLOAT_EQ(S("B").weight(), 0.25f);
    EXPECT_FLOAT_EQ(S("A").weight(), 0.75f);
    EXPECT_FLOAT_EQ(S("B").time(), 0.125f) << "a stopped state fades in from its start";
    // Both states advance during the fade: A has reached 0.375 and B 0.125, which gives 0.28125 +
    // 2.53125 = 2.8125.
    EXPECT_NEAR(x(), 0.75f * 0.375f + 0.25f * 10.125f, 1e-5f);
    dg::Engine::Step(3);
    EXPECT_FLOAT_EQ(S("B").weight(), 1.f);
    EXPECT_FALSE(S("A").enabled()) << "faded out to 0, the other stops";
    EXPECT_FLOAT_EQ(S("A").time(), 0.f) << "and is rewound";
    EXPECT_FLOAT_EQ(x(), 10.5f);

    // Cross-fading to a state that plays already keeps its time.
    anim->CrossFade("B");
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(S("B").time(), 0.625f);
    // A zero fade switches at once.
    anim->CrossFade("A", 0.f);
    EXPECT_FALSE(S("B").enabled());
    EXPECT_FLOAT_EQ(S("A").weight(), 1.f);
}

TEST_F(PlayerTest, CrossFadeQueuedPlaysNowAsAFreshCloneThatIsRemovedWhenItStops) {
    anim->Play("A");
    dg::Engine::Step(4); // A at 0.5
    // A plain CrossFade to the playing A would keep its time; the clone lets the same clip start
    // over while the original fades. 0.25 s is two frames, hence a weight of 0.5 after the first.
    dg::Ref<dg::AnimationState> c = anim->CrossFadeQueued("A", 0.25f, QueueMode::PlayNow);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isQueuedClone());
    EXPECT_EQ(c->cloneOf(), "A");
    EXPECT_EQ(c->name(), "A - Queued Clone");
    EXPECT_EQ(anim->GetState("A")->name(), "A") << "the name finds the original, not the clone";
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(c->time(), 0.125f) << "the clone starts at 0";
    EXPECT_FLOAT_EQ(S("A").time(), 0.625f) << "while the original goes on fading out";
    EXPECT_FLOAT_EQ(c->weight(), 0.5f);
    EXPECT_NEAR(x(), 0.5f * 0.625f + 0.5f * 0.125f, 1e-5f);
    dg::Engine::Step();
    EXPECT_FALSE(S("A").enabled());
    EXPECT_TRUE(anim->IsPlaying("A")) << "a playing clone counts for its name";
    // A, B and the clone: states() lists queued clones too.
    EXPECT_EQ(anim->states().size(), 3u);
    // The clone has played two frames, so six more bring it to 8 x 0.125 = 1 s, its end.
    dg::Engine::Step(6); // the clone reaches its end (Once) and stops
    EXPECT_FALSE(c) << "the stopped clone is removed";
    EXPECT_EQ(anim->states().size(), 2u);
    EXPECT_FALSE(anim->IsPlaying("A"));
}

TEST_F(PlayerTest, QueuedPlaysWaitForTheOthersToComplete) {
    anim->Play("A");
    dg::Ref<dg::AnimationState> b = anim->PlayQueued("B");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isWaiting());
    dg::Engine::Step(8); // A plays its whole second and stops in the eighth frame
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_FALSE(anim->IsPlaying("B")) << "the queued one starts once A has completed";
    // The waiting clone starts in the frame after A stopped, so one frame ends with neither
    // playing, and B's time is one frame's worth after this step.
    dg::Engine::Step();
    EXPECT_TRUE(anim->IsPlaying("B"));
    EXPECT_FALSE(b->isWaiting());
    EXPECT_FLOAT_EQ(b->time(), 0.125f);
    EXPECT_FLOAT_EQ(b->weight(), 1.f);

    // A cross-fade queued behind a one-shot starts its fade that long before the end.
    anim->Stop();
    EXPECT_FALSE(b) << "Stop removes the clones";
    anim->Play("A");
    auto c = anim->CrossFadeQueued("B", 0.25f);
    dg::Engine::Step(6); // A at 0.75: 0.25 left
    EXPECT_FALSE(c->enabled());
    // This frame begins with A at 0.75, just 0.25 s from its end, so the fade starts and covers
    // 0.125 of its 0.25 s: weight 0.5. The frame before began with 0.375 s left, which was too
    // early.
    dg::Engine::Step();
    EXPECT_TRUE(c->enabled()) << "started when A had 0.25 s left";
    EXPECT_FLOAT_EQ(c->weight(), 0.5f);

    // Behind a looping state a queued play waits until the loop is stopped.
    anim->Stop();
    S("A").set_wrapMode(WrapMode::Loop);
    anim->Play("A");
    auto d = anim->PlayQueued("B");
    // 2.5 s take the loop past its end twice, and neither pass releases the queued play.
    dg::Engine::Step(20);
    EXPECT_TRUE(d->isWaiting());
    // Stopping by name ends A but keeps the waiting clone of B; Stop() without a name would remove
    // it.
    anim->Stop("A");
    dg::Engine::Step();
    EXPECT_TRUE(d->enabled());
    // A waiting clone in another layer does not wait for this one.
    S("A").set_layer(2);
    anim->Play("A");
    dg::Engine::Step();
    EXPECT_TRUE(anim->IsPlaying("A"));
}

TEST_F(PlayerTest, QueuedPlaysCopyTheStateSettings) {
    S("B").set_speed(2.f);
    S("B").set_layer(3);
    S("B").set_wrapMode(WrapMode::Loop);
    auto c = anim->PlayQueued("B", QueueMode::PlayNow);
    EXPECT_FLOAT_EQ(c->speed(), 2.f);
    EXPECT_EQ(c->layer(), 3);
    EXPECT_EQ(c->wrapMode(), WrapMode::Loop);
    // PlayNow enables the clone within the call, with no step needed.
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(anim->PlayQueued("Nope"));
}

TEST_F(PlayerTest, BlendChangesOnlyItsOwnWeight) {
    anim->Play("A");
    // The weight moves to 0.5 over two frames, 0.25 each, and then holds there for the remaining
    // steps.
    anim->Blend("B", 0.5f, 0.25f);
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(S("B").weight(), 0.25f);
    EXPECT_FLOAT_EQ(S("A").weight(), 1.f);
    dg::Engine::Step(3);
    EXPECT_FLOAT_EQ(S("B").weight(), 0.5f);
    EXPECT_FLOAT_EQ(S("A").weight(), 1.f) << "Blend never touches the others";
    EXPECT_TRUE(S("A").enabled());
    // One layer summing to 1.5: each value is the weighted mean.
    EXPECT_NEAR(x(), (1.f * 0.5f + 0.5f * 10.5f) / 1.5f, 1e-5f);
    anim->Blend("B", 0.f, 0.f);
    EXPECT_TRUE(S("B").enabled()) << "blended to 0, a state goes on playing unseen";
    dg::Engine::Step();
    // With B at weight 0 the mean is A's value alone, 5 x 0.125.
    EXPECT_FLOAT_EQ(x(), 0.625f);
}

TEST_F(PlayerTest, StopRewindsAndSampleAppliesWithoutTime) {
    anim->Play("A");
    // Stops A, which is still in B's layer. Only after A moves to layer 1 can the next Play leave
    // both running.
    anim->Play("B", PlayMode::StopSameLayer);
    S("A").set_layer(1);
    anim->Play("A");
    dg::Engine::Step(2);
    anim->Stop("A");
    EXPECT_FALSE(S("A").enabled());
    EXPECT_FLOAT_EQ(S("A").time(), 0.f);
    EXPECT_TRUE(anim->IsPlaying("B"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(S("B").time(), 0.f);

    // Pose a state by hand: enable it, set its time and weight, sample, disable it again.
    S("A").set_enabled(true);
    S("A").set_weight(1.f);
    S("A").set_time(0.75f);
    anim->Sample();
    EXPECT_FLOAT_EQ(x(), 0.75f);
    EXPECT_FLOAT_EQ(S("A").time(), 0.75f) << "sampling does not advance";
    // Disabling is not Stop: the time stays at 0.75, where Stop would rewind it to 0.
    S("A").set_enabled(false);
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(x(), 0.75f) << "nothing playing: the bone keeps its pose";
    EXPECT_FLOAT_EQ(S("A").time(), 0.75f) << "a disabled state keeps its time";
}

TEST_F(PlayerTest, StateValuesAndWrapModes) {
    auto& a = S("A");
    a.set_speed(0.5f);
    a.set_wrapMode(WrapMode::Loop);
    anim->Play("A");
    dg::Engine::Step(20); // 2.5 s at half speed = 1.25 clip seconds
    EXPECT_FLOAT_EQ(a.time(), 1.25f) << "time counts on past the end";
    // The clip lasts 1 s, so normalised time and speed equal the plain values here.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.25f);
    EXPECT_FLOAT_EQ(x(), 0.25f) << "but the pose loops";
    a.set_normalizedTime(0.5f);
    EXPECT_FLOAT_EQ(a.time(), 0.5f);
    EXPECT_FLOAT_EQ(a.normalizedSpeed(), 0.5f);

    struct Case {
        const char* name;
        WrapMode mode;
        int frames;
        float x;
        bool playing;
    } cases[] = {
        {"once stops and rewinds at the end", WrapMode::Once, 9, 1.f, false},
        {"loop starts again", WrapMode::Loop, 10, 0.25f, true},
        {"ping-pong comes back", WrapMode::PingPong, 10, 0.75f, true},
        {"clamp-forever holds the last frame", WrapMode::ClampForever, 12, 1.f, true},
    };
    // Each case relies on the Stop at its top: Play does not rewind a playing state, and the
    // looping cases leave A running. In ping-pong, 10 frames are 1.25 s, which folds back to 2 -
    // 1.25 = 0.75.
    for (const Case& c : cases) {
        anim->Stop();
        a.set_speed(1.f);
        a.set_wrapMode(c.mode);
        anim->Play("A");
        dg::Engine::Step(c.frames);
        EXPECT_FLOAT_EQ(x(), c.x) << c.name;
        EXPECT_EQ(anim->IsPlaying("A"), c.playing) << c.name;
    }
    // Reads what the last case left behind, 12 x 0.125 = 1.5, so the clamp-forever row has to stay
    // last.
    EXPECT_FLOAT_EQ(a.time(), 1.5f) << "clamp-forever keeps counting";

    // Default defers to the clip, then to the player, then plays once.
    anim->Stop();
    a.set_wrapMode(WrapMode::Default);
    a.clip()->set_wrapMode(WrapMode::Default);
    anim->Play("A");
    // Nine frames are one more than the clip's eight, enough to tell a play that ended from one
    // that goes on.
    dg::Engine::Step(9);
    EXPECT_FALSE(anim->IsPlaying("A")) << "nothing says otherwise: once";
    // Set on the clip after it was added: a state left at Default follows its clip's current mode.
    a.clip()->set_wrapMode(WrapMode::Loop);
    anim->Play("A");
    dg::Engine::Step(9);
    EXPECT_TRUE(anim->IsPlaying("A")) << "the clip's loop";
    anim->set_wrapMode(WrapMode::ClampForever);
    EXPECT_EQ(S("B").wrapMode(), WrapMode::ClampForever) << "the player's mode is set on every state";
}

TEST_F(PlayerTest, RefusedValuesKeepTheOldOnes) {
    auto& a = S("A");
    // Non-finite numbers are refused outright, so speed stays 1 and time stays 0.
    a.set_speed(std::nanf(""));
    a.set_time(std::numeric_limits<float>::infinity());
    a.set_weight(-2.f);
    EXPECT_FLOAT_EQ(a.speed(), 1.f);
    EXPECT_FLOAT_EQ(a.time(), 0.f);
    EXPECT_FLOAT_EQ(a.weight(), 0.f) << "a negative weight reads 0";
    EXPECT_TRUE(log.Contains("refused speed"));
    anim->AddClip(nullptr);
    EXPECT_TRUE(log.Contains("AddClip without a clip"));
    // Adding A and B in SetUp did not make either the default, so Play without a name has nothing
    // to start.
    EXPECT_FALSE(anim->Play()) << "no default clip";
}

TEST_F(PlayerTest, StatesOfADestroyedPlayerReadNull) {
    dg::Ref<dg::AnimationState> a = anim->GetState("A");
    // Takes the player down with its object, and the Ref reads null at once, before any step. The
    // fixture's rig and anim pointers must not be used after this.
    dg::DestroyImmediate(rig);
    EXPECT_FALSE(a);
    // One more frame runs with the player gone.
    dg::Engine::Step();
}

} // namespace
