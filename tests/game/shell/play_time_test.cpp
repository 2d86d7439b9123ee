// The play-time counter: whole minutes of the real-time clock, added once a minute has passed.
#include "game/shell/ShellFixture.h"

namespace shell_test {
namespace {

TEST_F(ShellTest, PlayTimeCountsWholeMinutesAndSaturatesOnAnAbsurdClock) {
    struct Case {
        const char* name;
        float frameTime;
        int frames;
        std::int64_t atLeast, atMost;
    };
    const Case cases[] = {
        // A minute is counted when it has passed, and the count starts again from there.
        {"150 seconds", 1.f, 150, 2, 2},
        // Seconds far past what the minutes can hold: the sum must stop at its ceiling, never wrap negative.
        {"frames of 3e38 seconds", 3e38f, 6, INT64_MAX / 2, INT64_MAX / 2},
    };
    struct RestoreFrameTime {
        ~RestoreFrameTime() { dg::Engine::SetFrameTime(0.02f); }
    } restore;
    Settle(GameState::GAME_STATE_MAP);
    for (const Case& c : cases) {
        system->playingTimeInMin = 0;
        system->realTimeStartPlayingGame = dg::Time::realtimeSinceStartup();
        dg::Engine::SetFrameTime(c.frameTime);
        for (int i = 0; i < c.frames; ++i) {
            dg::Engine::Step();
            ASSERT_GE(system->playingTimeInMin, 0) << c.name << ", frame " << i;
        }
        EXPECT_GE(system->playingTimeInMin, c.atLeast) << c.name;
        EXPECT_LE(system->playingTimeInMin, c.atMost) << c.name;
    }
}

} // namespace
} // namespace shell_test
