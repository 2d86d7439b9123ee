// The change flag that notifies only after it was raised, and the queued state machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "foundation/SimpleObservable.h"
#include "foundation/SimpleStateMachine.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::Observable;
using KelProject::Observer;
using KelProject::SimpleObservable;
using KelProject::SimpleStateMachine;

// Checks a change flag that tells its observers about a change, and a state machine that carries
// out its switches inside update. The flag tests add observers to the fixture's flag, raise it and
// notify. What the watchers hear goes into this one global list, which Take returns and empties,
// so an expected list holds only the calls since the previous Take. The state machine tests use no
// engine fixture and collect their callbacks in a member list that they compare as a whole.
std::vector<std::string> g_heard;

struct Watcher : Observer {
    std::string name;
    bool raisesAgain = false;
    SimpleObservable* removeFrom = nullptr;
    explicit Watcher(std::string n) : name(std::move(n)) {}
    void UpdateObserver(Observable* o, dg::Object* data) override {
        // The flag is read from inside the callback, so "a(lowered)" shows that it was already
        // down when the observer was called, not merely by the end of the round.
        g_heard.push_back(name + (o->hasChanged() ? "(raised)" : "(lowered)") + (data ? "+data" : ""));
        if (raisesAgain) o->setChanged();
        // This runs while notifyObservers is still working through its observers, which is the
        // point of the test that sets removeFrom.
        if (removeFrom) removeFrom->removeObserver(this);
    }
};

// Being an engine component as well as an observer, it can be destroyed by the engine while the
// flag still lists it, which a Watcher on the stack cannot show. It counts its calls and writes
// nothing to g_heard.
struct WatcherComponent : dg::Component, Observer {
    int heard = 0;
    void UpdateObserver(Observable*, dg::Object*) override { ++heard; }
};

class ObservableTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and outlives a fixture, so entries left by an earlier test would
        // otherwise show up in the next one.
        g_heard.clear();
    }
    std::vector<std::string> Take() {
        auto out = g_heard;
        g_heard.clear();
        return out;
    }
    SimpleObservable flag;
};

TEST_F(ObservableTest, NotifiesOncePerRaiseWithTheFlagAlreadyLowered) {
    Watcher a("a"), b("b");
    flag.addObserver(&a);
    flag.addObserver(&b);
    flag.notifyObservers();
    EXPECT_TRUE(Take().empty()) << "nothing without a prior setChanged";
    flag.setChanged();
    flag.notifyObservers();
    // The first call used up the raise, so this one tells nobody: two entries are expected, not
    // four.
    flag.notifyObservers();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a(lowered)", "b(lowered)"}));
    EXPECT_FALSE(flag.hasChanged());
}

TEST_F(ObservableTest, AnObserverThatRaisesTheFlagLeavesItForTheNextRound) {
    Watcher a("a");
    a.raisesAgain = true;
    flag.addObserver(&a);
    flag.setChanged();
    flag.notifyObservers();
    EXPECT_TRUE(flag.hasChanged());
    // No setChanged precedes this call. It still reaches the watcher because the raise made inside
    // the first callback was not wiped when that round ended, so two rounds give two entries.
    flag.notifyObservers();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(ObservableTest, DuplicatesAreToldTwiceAndRemovalTakesTheFirst) {
    Watcher a("a"), b("b");
    flag.addObserver(&a);
    flag.addObserver(&b);
    flag.addObserver(&a);
    flag.setChanged();
    flag.notifyObservers();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a(lowered)", "b(lowered)", "a(lowered)"}));
    // The list is a, b, a. Dropping the first a leaves b, a, which is why b is heard first in the
    // next round.
    flag.removeObserver(&a);
    flag.setChanged();
    flag.notifyObservers();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b(lowered)", "a(lowered)"}));
}

TEST_F(ObservableTest, TheListMayChangeDuringANotificationAndDeadObserversAreSkipped) {
    Watcher a("a"), b("b");
    a.removeFrom = &flag;
    flag.addObserver(&a);
    flag.addObserver(&b);
    auto* component = dg::GameObject::Create("view")->AddComponent<WatcherComponent>();
    flag.addObserver(component);
    flag.setChanged();
    // The component serves as the payload too, hence "+data". The first watcher removes itself
    // during this round, yet b and the component after it are still told.
    flag.notifyObservers(component);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a(lowered)+data", "b(lowered)+data"})) << "a snapshot is walked";
    EXPECT_EQ(component->heard, 1);

    // The component is destroyed without being removed from the flag first, so the next round
    // meets an observer that is gone.
    dg::DestroyImmediate(component->gameObject());
    flag.setChanged();
    flag.notifyObservers();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b(lowered)"}));
    // Of three observers added, one removed itself and one died, so only b is still counted.
    EXPECT_EQ(flag.observerCount(), 1u);
}

// ---- state machine -----------------------------------------------------------------------------------------

class StateMachineTest : public ::testing::Test {
protected:
    void Track(int s) {
        machine.addState(s, [this](int state, int phase) {
            // The phase indexes the letters: 0 is E for enter, 1 is U for update and 2 is X for
            // exit, so state 3 with phase 0 is recorded as "3:E". The phase has to stay within 0
            // to 2.
            calls.push_back(std::to_string(state) + ":" + "EUX"[phase]);
        });
    }
    SimpleStateMachine machine;
    std::vector<std::string> calls;
};

TEST_F(StateMachineTest, OneQueuedSwitchPerUpdateWithItsPhases) {
    Track(1);
    Track(3);
    machine.switchState(3);
    EXPECT_EQ(machine.getCurrentState(), -1) << "nothing happens before the next update";
    machine.update(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"3:E"})) << "no exit from the none state";
    EXPECT_FLOAT_EQ(machine.getDuration(), 0.f) << "the switching update does not advance the timer";

    machine.update(0.25f);
    machine.update(0.25f);
    EXPECT_FLOAT_EQ(machine.getDuration(), 0.5f);
    machine.switchState(1);
    machine.switchState(3);
    // Two switches are waiting and an update takes one: this call gives 3:X and 1:E, the next
    // gives 1:X and 3:E. State 1 gets no U, because an update that switches does not also run the
    // update phase.
    machine.update(1.f);
    EXPECT_EQ(machine.getCurrentState(), 1);
    machine.update(1.f);
    EXPECT_EQ(machine.getCurrentState(), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"3:E", "3:U", "3:U", "3:X", "1:E", "1:X", "3:E"}));
}

TEST_F(StateMachineTest, AStateWithoutACallbackStillKeepsTimeAndADuplicateIsRefused) {
    // State 7 was not added, so this covers a switch to a number that has no callback.
    machine.switchState(7);
    machine.update(0.f);
    EXPECT_EQ(machine.getCurrentState(), 7);
    machine.update(0.5f);
    EXPECT_FLOAT_EQ(machine.getDuration(), 0.5f);

    Track(2);
    EXPECT_FALSE(machine.addState(2, [](int, int) { FAIL() << "a second callback must not replace the first"; }));
    // Entering the state shows which callback was kept: the refused one would fail the test, the
    // first one records "2:E".
    machine.switchState(2);
    machine.update(0.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"2:E"}));
}

} // namespace
