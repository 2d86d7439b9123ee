// Mouse-as-touch, keys and input scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

// Adds nothing to EngineTest but a name for this group of tests; the log they read comes from the
// base class.
class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, TheLeftButtonIsTouchZeroThroughItsPhases) {
    // Script frames count from the first step after loading, which is frame 0. Events of the same
    // frame act together, so the touch begins at x = 100 and not where the mouse was before.
    ASSERT_TRUE(dg::InputScript::LoadJson(R"({"events": [
        {"frame": 1, "mouse": [100, 200]}, {"frame": 1, "press": "Mouse0"},
        {"frame": 3, "mouse": [110, 200]},
        {"frame": 4, "release": "Mouse0"}]})", "t"));
    struct Expect { int touches; dg::TouchPhase phase; float x; };
    // Row f is what holds after the step of frame f. Frame 2 has no event, so the touch is
    // Stationary; frame 4 has the release, so it is Ended and still counted; in frame 5 it is
    // gone.
    const Expect frames[] = {
        {0, {}, 0},
        {1, dg::TouchPhase::Began, 100},
        {1, dg::TouchPhase::Stationary, 100},
        {1, dg::TouchPhase::Moved, 110},
        {1, dg::TouchPhase::Ended, 110},
        {0, {}, 0},
    };
    for (int f = 0; f < 6; ++f) {
        dg::Engine::Step();
        const Expect& e = frames[f];
        ASSERT_EQ(dg::Input::touchCount(), e.touches) << "frame " << f;
        // Without a touch only the count is compared; the phase and x of those rows are fillers.
        if (e.touches) {
            EXPECT_EQ(dg::Input::GetTouch(0).phase, e.phase) << "frame " << f;
            EXPECT_EQ(dg::Input::GetTouch(0).position.x, e.x) << "frame " << f;
        }
    }
    EXPECT_EQ(dg::Input::GetTouch(5).fingerId, 0) << "out of range reads a default touch";
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    // The three steps below are frames 0 to 2: pressed, held without an event, and released.
    // GetKeyUp is true in the very frame in which GetKey turns false.
    ASSERT_TRUE(dg::InputScript::LoadJson(R"({"events": [{"frame": 0, "press": "Escape"}, {"frame": 2, "release": "Escape"}]})", "t"));
    dg::Engine::Step();
    EXPECT_TRUE(dg::Input::GetKeyDown(dg::KeyCode::Escape));
    EXPECT_TRUE(dg::Input::backButtonPressed());
    dg::Engine::Step();
    EXPECT_FALSE(dg::Input::GetKeyDown(dg::KeyCode::Escape));
    EXPECT_TRUE(dg::Input::GetKey(dg::KeyCode::Escape));
    dg::Engine::Step();
    EXPECT_TRUE(dg::Input::GetKeyUp(dg::KeyCode::Escape));
    EXPECT_FALSE(dg::Input::GetKey(dg::KeyCode::Escape));
}

TEST_F(InputTest, ShiftClickAddsAStationarySecondTouchAndQuickTapsCount) {
    // Shift is let go together with the button in frame 1, so the press in frame 3 makes a single
    // touch again.
    ASSERT_TRUE(dg::InputScript::LoadJson(R"({"events": [
        {"frame": 0, "mouse": [50, 50]}, {"frame": 0, "press": "LeftShift"}, {"frame": 0, "press": "Mouse0"},
        {"frame": 1, "release": "Mouse0"}, {"frame": 1, "release": "LeftShift"},
        {"frame": 3, "press": "Mouse0"}]})", "t"));
    dg::Engine::Step();
    ASSERT_EQ(dg::Input::touchCount(), 2);
    EXPECT_EQ(dg::Input::GetTouch(1).fingerId, 1);
    // Runs frames 1 to 3, the release, an empty frame and the second press, and so stops in the
    // frame in which the second tap begins.
    dg::Engine::Step(3);
    ASSERT_EQ(dg::Input::touchCount(), 1);
    EXPECT_EQ(dg::Input::GetTouch(0).tapCount, 2) << "a second tap within half a second at the same place";
}

TEST_F(InputTest, BadScriptsAreRefusedWithALogLine) {
    // Each script has one thing wrong: no object at the top, no frame, an unknown key, one
    // coordinate, no JSON at all, a number out of range, or a value of the wrong type or empty.
    // 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit integer at all.
    const char* bad[] = {R"([1, 2])", R"({"events": [{"press": "Escape"}]})", R"({"events": [{"frame": 1, "press": "Nope"}]})",
                         R"({"events": [{"frame": 1, "mouse": [1]}]})", "not json",
                         // Added to the frame the script starts in, the largest int64 would overflow.
                         R"({"events": [{"frame": 9223372036854775807, "press": "A"}]})",
                         R"({"events": [{"frame": 18446744073709551615, "press": "A"}]})",
                         // Beyond the float range: no float to turn it into.
                         R"({"events": [{"frame": 1, "mouse": [1e300, 0]}]})",
                         R"({"events": [{"frame": 1, "mouse": [0, -2000000]}]})",
                         R"({"events": [{"frame": 1, "aim": "zombies"}]})",
                         R"({"events": [{"frame": 1, "face": 3}]})", R"({"events": [{"frame": 1, "face": ""}]})"};
    dg::Engine::Step(); // the script starts in frame 1
    for (const char* s : bad) {
        // Clearing the log makes sure that the line found below belongs to this script and not to
        // the one before.
        log.Clear();
        EXPECT_FALSE(dg::InputScript::LoadJson(s, "bad")) << s;
        EXPECT_TRUE(log.Contains("Input script bad")) << s;
    }
    // 1099511627776 is 2^40. Coordinates up to a million either way are accepted, while -2000000
    // was refused above.
    EXPECT_TRUE(dg::InputScript::LoadJson(R"({"events": [{"frame": 1099511627776, "mouse": [-1000000, 1e6]}]})", "edge"))
        << "the largest frame and the farthest pixels a script may name";
}

TEST_F(InputTest, AScriptsAimEventsTurnTheScriptedAimOnAndOffInTheirFrames) {
    dg::Engine::Step();
    ASSERT_TRUE(dg::InputScript::LoadJson(R"({"events": [{"frame": 2, "aim": true}, {"frame": 4, "aim": false}]})", "aim"));
    // One digit per step. Seven steps with the aim on in frames 2 and 3 give "0011000"; the checks
    // below look for the pair and do not fix where it starts.
    std::string seen;
    for (int i = 0; i < 7; ++i) {
        dg::Engine::Step();
        seen += dg::Input::scriptedAim() ? '1' : '0';
    }
    // This has to be an ASSERT: without a '1', substr below would throw on npos.
    ASSERT_NE(seen.find('1'), std::string::npos) << seen;
    EXPECT_EQ(seen.find('1'), seen.find("11")) << seen;
    EXPECT_EQ(seen.substr(seen.find('1')), "11" + std::string(seen.size() - seen.find('1') - 2, '0'))
        << "on for the two frames between the events, then off: " << seen;
    EXPECT_TRUE(log.Contains("Scripted aim on") && log.Contains("Scripted aim off"));
}

TEST_F(InputTest, AFaceEventTurnsTheViewOntoItsObjectInItsFrameAndWarnsWhenThereIsNone) {
    dg::GameObject* eye = dg::GameObject::Create("Main Camera");
    eye->set_tag("MainCamera");
    eye->AddComponent<dg::Camera>();
    // Up and to the right of a camera at the origin looking along +z: 45 degrees right and 46.7 up.
    dg::GameObject::Create("Screen")->transform()->set_position(dg::Vector3(2.f, 3.f, 2.f));
    dg::Engine::Step();
    ASSERT_TRUE(dg::InputScript::LoadJson(R"({"events": [{"frame": 2, "face": "Screen"}, {"frame": 3, "face": "Nothing"}]})",
                                          "face"));
    // The turn arrives in a single frame, so it is summed over all the steps. The event for the
    // object that does not exist must add nothing, or the sum would be off.
    dg::Vector2 turned;
    for (int i = 0; i < 5; ++i) {
        dg::Engine::Step();
        turned += dg::Input::headTurn();
    }
    EXPECT_NEAR(turned.x, 45.f, 0.01f);
    // The object is 3 up and sqrt(2 * 2 + 2 * 2) = sqrt(8) away on the ground; 57.29578 turns
    // radians into degrees.
    EXPECT_NEAR(turned.y, -std::atan(3.f / std::sqrt(8.f)) * 57.29578f, 0.01f) << "pitch is counted downwards";
    EXPECT_TRUE(log.Contains("no active object Nothing to face"));
}

TEST_F(InputTest, AScriptFileLargerThanTheCapIsRefusedWithoutReadingItAll) {
    testing_support::TempDir dir;
    // Valid JSON after 17 MiB of spaces: only its size is wrong.
    dir.Write("big.json", std::string(17u << 20, ' ') + R"({"events": []})");
    // The small file also starts with a long run of spaces, which shows that the big one is
    // refused for its size and not for its padding.
    dir.Write("small.json", std::string(1u << 20, ' ') + R"({"events": [{"frame": 0, "press": "A"}]})");
    struct Case { const char* name; std::string file; bool loads; };
    // /dev/zero delivers bytes for ever and reports no useful size, so the limit has to hold while
    // reading, not only by asking for the file's length beforehand.
    const Case cases[] = {
        {"17 MiB", (dir.path() / "big.json").string(), false},
        {"a device without end", "/dev/zero", false},
        {"1 MiB", (dir.path() / "small.json").string(), true},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(dg::InputScript::Load(c.file), c.loads) << c.name;
        if (!c.loads) {
            // The message names the full path, so a line about the other file would not satisfy
            // the check.
            EXPECT_TRUE(log.Contains("Input script " + c.file + " is larger than 16 MiB; refused")) << c.name;
        }
    }
}

} // namespace
