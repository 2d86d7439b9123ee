// Routines, their waits and their lifetimes; messages and invokes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

struct Host : dg::Component {
    std::vector<std::string> trace;
    int pings = 0;
    int lastInt = 0;
    std::string lastText;
    // Registers one method for each kind of argument: none, an int and a string. SendMessage and
    // Invoke look them up by these names.
    static void Describe(dg::Fields& f) {
        f.Message("Ping", &Host::Ping);
        f.Message("SetInt", &Host::SetInt);
        f.Message("SetText", &Host::SetText);
    }
    void Ping() { ++pings; }
    void SetInt(int v) { lastInt = v; }
    void SetText(const std::string& s) { lastText = s; }
};
DG_REGISTER_COMPONENT(Host);

// Writes the frame index at each resume. The real-time wait is only created once the game-time
// wait is over, so the two run one after the other.
dg::Routine Waits(Host* h, float game, float real) {
    h->trace.push_back("begin");
    co_await dg::WaitForSeconds(game);
    h->trace.push_back("game@" + std::to_string(dg::Time::frameCount()));
    co_await dg::WaitForSecondsRealtime(real);
    h->trace.push_back("real@" + std::to_string(dg::Time::frameCount()));
}

// Counts before it waits, so the value is 1 as soon as the routine starts and grows by one for
// each resume. The pointer is to a test's local, so the routine must not be resumed after that
// local is gone.
dg::Routine Counter(int* n) {
    for (;;) {
        ++*n;
        co_await dg::NextFrame{};
    }
}

dg::Routine Child(std::vector<std::string>* t) {
    t->push_back("child-1");
    co_await dg::NextFrame{};
    t->push_back("child-2");
}

dg::Routine Parent(std::vector<std::string>* t) {
    t->push_back("parent-1");
    co_await Child(t);
    t->push_back("parent-2");
}

// Waits once before throwing, so the exception comes up while the engine resumes the routine and
// not inside StartCoroutine.
dg::Routine Throws() {
    co_await dg::NextFrame{};
    throw std::runtime_error("routine failed");
}

class RoutineTest : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = dg::GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenEachFrame) {
    int n = 0;
    dg::Coroutine c = host->StartCoroutine(Counter(&n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(c.running());
    dg::Engine::Step(3);
    // One count at the start and one in each of the three frames.
    EXPECT_EQ(n, 4);
    host->StopCoroutine(c);
    EXPECT_FALSE(c.running());
    dg::Engine::Step(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    dg::Time::set_timeScale(0.f);
    host->StartCoroutine(Waits(host, 0.05f, 0.05f));
    dg::Engine::Step(50);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"begin"})) << "frozen game time";
    dg::Time::set_timeScale(1.f);
    // The wait of 0.05 s makes no progress during the 50 frozen frames and then needs three frames
    // of 0.02 s.
    dg::Engine::Step(3); // frames 50, 51, 52: 0.06 s of game time by frame 52
    ASSERT_EQ(host->trace.size(), 2u);
    EXPECT_EQ(host->trace[1], "game@52");
    dg::Time::set_timeScale(0.f);
    // The real-time wait began in frame 52, so frames 53, 54 and 55 bring it to 0.06 s, past 0.05.
    dg::Engine::Step(3); // real time goes on while paused
    ASSERT_EQ(host->trace.size(), 3u);
    EXPECT_EQ(host->trace[2], "real@55");
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    int n = 0;
    host->StartCoroutine(Counter(&n));
    host->gameObject()->SetActive(false);
    dg::Engine::Step(2);
    EXPECT_EQ(n, 1);
    host->gameObject()->SetActive(true); // re-activation does not restart anything
    dg::Engine::Step(2);
    EXPECT_EQ(n, 1);

    int m = 0;
    host->StartCoroutine(Counter(&m));
    dg::Destroy(host->gameObject());
    dg::Engine::Step(3);
    // The first count comes from StartCoroutine. The second comes in the next frame, since the
    // destroy only takes effect at that frame's end.
    EXPECT_EQ(m, 2) << "resumed once in the frame of the destroy, never after";
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    int n = 0;
    EXPECT_FALSE(host->StartCoroutine(Counter(&n)).running());
    // The refused routine does not even run up to its first wait.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInPlace) {
    std::vector<std::string> t;
    host->StartCoroutine(Parent(&t));
    EXPECT_EQ(t, (std::vector<std::string>{"parent-1", "child-1"}));
    dg::Engine::Step();
    // Parent resumes in the same frame in which Child ends; awaiting a routine costs no extra
    // frame.
    EXPECT_EQ(t, (std::vector<std::string>{"parent-1", "child-1", "child-2", "parent-2"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    dg::Coroutine c = host->StartCoroutine(Throws());
    dg::Engine::Step();
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(log.Contains("host (Host.routine): routine failed"));
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrameAndFixedUpdate) {
    bool flag = false;
    std::vector<std::string> t;
    // The lambda takes its pointers as parameters and captures nothing, because a coroutine copies
    // its parameters into its own frame while captures stay in the lambda object.
    auto r = [](bool* f, std::vector<std::string>* tr) -> dg::Routine {
        co_await dg::WaitUntil([f] { return *f; });
        tr->push_back("until");
        co_await dg::WaitForEndOfFrame{};
        tr->push_back("end");
        co_await dg::WaitForFixedUpdate{};
        tr->push_back("fixed");
    };
    host->StartCoroutine(r(&flag, &t));
    dg::Engine::Step(2);
    EXPECT_TRUE(t.empty());
    flag = true;
    dg::Engine::Step();
    // The end-of-frame wait starts during this frame's routine step and is met at the end of the
    // same frame. The fixed steps are over by then, so "fixed" needs one more frame.
    EXPECT_EQ(t, (std::vector<std::string>{"until", "end"}));
    dg::Engine::Step();
    EXPECT_EQ(t, (std::vector<std::string>{"until", "end", "fixed"}));
}

// A predicate runs outside its routine's body; what it throws must end that routine alone, as a hook's would.
TEST_F(RoutineTest, AThrowingWaitPredicateEndsItsRoutineWithALogLine) {
    struct Case {
        const char* name;
        bool waitWhile;
    };
    for (const Case c : {Case{"WaitUntil", false}, Case{"WaitWhile", true}}) {
        log.Clear();
        int calls = 0;
        bool resumed = false;
        auto r = [](bool asWhile, int* n, bool* done) -> dg::Routine {
            // Throws on its second call. Returning false means "keep waiting" for WaitUntil; the
            // WaitWhile branch negates it, so both waits stay pending after the first call.
            auto pred = [n]() -> bool {
                if (++*n == 2) throw std::runtime_error("predicate failed");
                return false;
            };
            if (asWhile) co_await dg::WaitWhile([pred] { return !pred(); });
            else co_await dg::WaitUntil(pred);
            *done = true;
        };
        dg::Coroutine waiting = host->StartCoroutine(r(c.waitWhile, &calls, &resumed));
        int ticks = 0;
        dg::Coroutine other = host->StartCoroutine(Counter(&ticks));
        dg::Engine::Step(4);
        EXPECT_FALSE(waiting.running()) << c.name;
        EXPECT_FALSE(resumed) << c.name;
        EXPECT_EQ(calls, 2) << c.name << ": the predicate is not asked again once it threw";
        // The log names the wait "WaitUntil" for both rows, WaitWhile included.
        EXPECT_TRUE(log.Contains("host (Host.WaitUntil): predicate failed")) << c.name;
        EXPECT_TRUE(other.running()) << c.name << ": the component and its other routines go on";
        // One count at the start plus four frames: the second routine lost no frame to the failure
        // of the first.
        EXPECT_EQ(ticks, 5) << c.name;
        // The host is shared by both rows, and the surviving Counter points to "ticks", which ends
        // with this loop pass.
        host->StopAllCoroutines();
    }
}

TEST_F(RoutineTest, MessagesReachRegisteredMethodsWithTheirArguments) {
    auto* go = host->gameObject();
    go->SendMessage("Ping");
    go->SendMessage("SetInt", 7);
    go->SendMessage("SetText", std::string("hi"));
    // A message without a receiver does nothing and does not stop the test.
    go->SendMessage("NobodyListens");
    EXPECT_EQ(host->pings, 1);
    EXPECT_EQ(host->lastInt, 7);
    EXPECT_EQ(host->lastText, "hi");
    go->SendMessage("SetInt", std::string("wrong kind")); // logged, not called
    EXPECT_EQ(host->lastInt, 7);
    EXPECT_TRUE(log.Contains("wrong kind"));
}

TEST_F(RoutineTest, InvokesRunInGameTimeAndCanBeCancelled) {
    host->Invoke("Ping", 0.05f);
    // First due at 0.1 s and then every 0.1 s. Together with the single call at 0.05 s the count
    // is 1 at 0.06 s, 2 at 0.12 s and 3 at 0.22 s.
    host->InvokeRepeating("Ping", 0.1f, 0.1f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    dg::Engine::Step(2); // 0.04 s
    EXPECT_EQ(host->pings, 0);
    dg::Engine::Step(1); // 0.06 s
    EXPECT_EQ(host->pings, 1);
    dg::Engine::Step(3); // 0.12 s
    EXPECT_EQ(host->pings, 2);
    dg::Engine::Step(5); // 0.22 s
    EXPECT_EQ(host->pings, 3);
    host->CancelInvoke("Ping");
    dg::Engine::Step(20);
    EXPECT_EQ(host->pings, 3);
    // An unregistered name is reported by the call itself; no Step comes before the check.
    host->Invoke("NotAMessage", 0.f);
    EXPECT_TRUE(log.Contains("NotAMessage"));
}

} // namespace
