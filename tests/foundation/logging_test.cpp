// The game's log entry points and the testers' on-screen console.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Log.h"
#include "engine/devgui/DevGui.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "foundation/BoxLogs.h"
#include "foundation/CDebug.h"
#include "support/EngineFixture.h"
#include "support/RecordingDevGui.h"

namespace {

using KelProject::BoxLogs;
using KelProject::CDebug;

// Adds to the engine fixture the reset of two global settings that single tests change, the build
// kind and the clock.
class LoggingTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // nullopt takes the override away, where false would force a release build on the tests
        // that follow.
        dg::Build::SetDevelopmentForTests(std::nullopt);
        dg::Clock::SetCurrent(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(LoggingTest, OnlyThePlainTextFormWritesAndOnlyInDevelopmentBuilds) {
    struct Case { const char* name; bool development; bool written; };
    const Case cases[] = {{"development build", true, true}, {"release build", false, false}};
    for (const Case& c : cases) {
        // The build kind is changed while the program runs, so CDebug has to ask for it at each
        // call and may not remember the first answer.
        dg::Build::SetDevelopmentForTests(c.development);
        log.Clear();
        CDebug::Log("plain line");
        CDebug::Log(std::string("built line"));
        // Of the eight calls only the two with text reach the log. The number, the warning, the
        // error and the three coloured forms write nothing, even in a development build.
        CDebug::Log(42);
        CDebug::LogWarning("warning line");
        CDebug::LogError("error line");
        CDebug::LogR("red line");
        CDebug::LogG("green line");
        CDebug::LogY("yellow line");
        const std::vector<std::string> expected =
            c.written ? std::vector<std::string>{"plain line", "built line"} : std::vector<std::string>{};
        EXPECT_EQ(log.lines(), expected) << c.name;
    }
    EXPECT_FALSE(CDebug::IsDevelopmentBuild()) << "the game's own developer switch stays off";
}

TEST_F(LoggingTest, TheConsoleShowsEverythingButWarningsNewestFirst) {
    // Must come before the component is added, because BoxLogs removes itself outside development
    // builds.
    dg::Build::SetDevelopmentForTests(true);
    auto* console = dg::GameObject::Create("console")->AddComponent<BoxLogs>();
    dg::Debug::Log("first");
    dg::Debug::LogWarning("ignored");
    dg::Debug::LogError("broken");
    // Called directly because dg::Debug::Log offers no way to pass a stack trace or the exception
    // type.
    console->HandleLog("thrown", "at Zombie.Update", dg::LogType::Exception);
    console->HandleLog("odd", "trace", dg::LogType::Warning);
    console->ManualPushLog("by hand");
    // A logged line becomes an arrow, the text and the trace in brackets. With an empty trace the
    // two padding spaces remain, as in "broken(  )". A line pushed by hand is stored without arrow
    // or brackets, and neither warning appears.
    EXPECT_EQ(console->strConsoleLogs(),
              "by hand\n--> thrown( at Zombie.Update )\n--> broken(  )\n--> first(  )\n");

    dg::DestroyImmediate(console->gameObject());
    // If the destroyed console were still registered as a listener, this line would call into a
    // dead object.
    dg::Debug::Log("after"); // the console stopped listening
}

TEST_F(LoggingTest, TheConsoleKeepsOnlyTheNewest64KBAndNeverSplitsACharacter) {
    dg::Build::SetDevelopmentForTests(true);
    auto* console = dg::GameObject::Create("console")->AddComponent<BoxLogs>();
    std::string chunk;
    for (int i = 0; i < 333; ++i) chunk += "\xE6\x97\xA5"; // 999 bytes of three-byte characters
    // Each push adds 999 bytes and a line break, so 100 of them make 100,000 bytes, well over the
    // limit.
    for (int i = 0; i < 100; ++i) console->ManualPushLog(chunk);
    console->ManualPushLog("newest");
    const std::string text = console->strConsoleLogs();
    EXPECT_LE(text.size(), BoxLogs::kMaxConsoleBytes);
    // A cut inside a three-byte character has to move back by one or two bytes, so the text may
    // fall short of the limit by 2 at most.
    EXPECT_GT(text.size(), BoxLogs::kMaxConsoleBytes - 3);
    // rfind with position 0 can match only at the very start, so this checks that the newest line
    // comes first.
    EXPECT_EQ(text.rfind("newest\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), "\xE6\x97\xA5") << "the oldest text ends on a whole character";
}

// Without the fixture's log capture, which is meant for the main thread only.
class ConsoleThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dg::Debug::SetEchoToStderr(false);
        // Starts from an empty engine, so no object or listener of an earlier test receives the
        // lines of the workers.
        dg::Engine::Reset();
        dg::Build::SetDevelopmentForTests(true);
    }
    void TearDown() override {
        // The engine goes first, while the build kind is still the one the console was created
        // under. The two global switches are put back after it.
        dg::Engine::Reset();
        dg::Build::SetDevelopmentForTests(std::nullopt);
        dg::Debug::SetEchoToStderr(true);
    }
};

TEST_F(ConsoleThreadTest, LinesFromWorkerThreadsReachTheConsole) {
    auto* console = dg::GameObject::Create("console")->AddComponent<BoxLogs>();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([console, t] {
            for (int i = 0; i < 50; ++i) {
                // Odd threads go through the log and its listeners, even ones call the console
                // directly, so both ways in run at the same time.
                if (t % 2) dg::Debug::Log("worker line");
                else console->HandleLog("worker line", "", dg::LogType::Log);
            }
        });
    }
    // All workers must be finished before the text is read, otherwise lines could still be missing
    // from the count.
    for (auto& w : workers) w.join();
    const std::string text = console->strConsoleLogs();
    std::size_t count = 0;
    // Counts the occurrences by searching again one byte past each hit. Four threads with 50 lines
    // each must give 200, so a line lost or torn by a race shows up.
    for (std::size_t p = text.find("worker line"); p != std::string::npos; p = text.find("worker line", p + 1)) ++count;
    EXPECT_EQ(count, 200u);
}

TEST_F(LoggingTest, TheButtonAndTheClockLabel) {
    dg::Build::SetDevelopmentForTests(true);
    auto* console = dg::GameObject::Create("console")->AddComponent<BoxLogs>();
    EXPECT_EQ(console->ButtonLabel(), "Enable logs");
    console->ToggleLogBoard();
    EXPECT_TRUE(console->isShowLogBoard);
    EXPECT_EQ(console->ButtonLabel(), "Disable logs");

    // The clock is given 13:07:09 in UTC and an offset of two hours. The label shows local time on
    // a twelve-hour dial, so 15:07:09 is printed as 3:07:09 PM.
    auto clock = std::make_shared<dg::ManualClock>(*dg::DateTime::FromParts(2024, 3, 5, 13, 7, 9),
                                                   dg::TimeSpan::FromHours(2));
    dg::Clock::SetCurrent(clock);
    EXPECT_EQ(BoxLogs::SystemTimeLabel(), "SystemTime: 3:07:09 PM");
}

TEST_F(LoggingTest, TheTopRightButtonOpensTheConsoleOnScreen) {
    dg::Build::SetDevelopmentForTests(true);
    auto panels = std::make_shared<testing_support::RecordingDevGui>();
    dg::DevGui::SetRenderer(panels);
    auto* console = dg::GameObject::Create("console")->AddComponent<BoxLogs>();
    // The lines are there before the console opens, so the later growth in vertices can come from
    // drawing them.
    for (int i = 0; i < 200; ++i) console->ManualPushLog("line " + std::to_string(i));
    // A click in the middle of the 250 x 100 button at the top right (the pointer's y runs up).
    const float x = static_cast<float>(dg::Screen::width()) - 125.f;
    // The middle of the button lies 55 from the top edge. Screen positions count down from there
    // but the pointer counts up from the bottom, so the distance is taken from the height.
    const float y = static_cast<float>(dg::Screen::height()) - 1.f - 55.f;
    dg::Input::QueueMouseMove(dg::Vector2(x, y));
    dg::Engine::Step();
    // The baseline with the console still closed, taken after the pointer has moved over the
    // button.
    const int closed = panels->vertices;
    dg::Input::QueueMouseButton(0, true);
    // Press and release each get a step of their own, so the interface sees the button down in one
    // frame and up in the next. Both in one frame could be missed as a click.
    dg::Engine::Step();
    dg::Input::QueueMouseButton(0, false);
    dg::Engine::Step();
    EXPECT_TRUE(console->isShowLogBoard);
    // One more frame, since the board was opened by the release and its text has to be drawn
    // before the vertices are counted.
    dg::Engine::Step();
    EXPECT_GT(panels->vertices, closed + 1000); // two hundred lines of text now drawn
    // The renderer is set globally and would otherwise stay in use after this test.
    dg::DevGui::SetRenderer(nullptr);
}

TEST_F(LoggingTest, TheConsoleRemovesItselfOutsideDevelopmentBuilds) {
    dg::Build::SetDevelopmentForTests(false);
    auto* go = dg::GameObject::Create("console");
    go->AddComponent<BoxLogs>();
    // The component is already gone when AddComponent returns, so its result is not kept and the
    // object is asked again.
    EXPECT_EQ(go->GetComponent<BoxLogs>(), nullptr);
    // Runs a frame after the removal, which must work without anything still calling the removed
    // console.
    dg::Engine::Step();
}

} // namespace
