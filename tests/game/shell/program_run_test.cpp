// The program itself, headless for 900 frames twice on one data folder: the first run walks from the logo to the
// map and writes the profile, the second finds it. Skipped when the program has not been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace shell_test {
namespace {

// A file that cannot be opened gives an empty list, so a missing log shows up as failed
// expectations in the test, not as an error here.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Returns the raw status of std::system, not the exit code: on Linux an exit code of 2 comes back
// as 512, so compare it with 0 only. The single quotes keep paths with spaces whole in the shell.
int RunProgram(const std::filesystem::path& program, const std::filesystem::path& data, const std::string& logName) {
    std::string command = "'" + program.string() + "' --headless --frames 900 --assets '" DEADGAZE_SOURCE_DIR
                          "/assets' --data-dir '" + data.string() + "' --log '" + (data / logName).string() +
                          "' >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(ProgramRun, NineHundredFramesReachTheMapAndTheNextRunLoadsTheSave) {
    std::filesystem::path program = DEADGAZE_BINARY_DIR "/deadgaze";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "deadgaze is not built";
    // Both runs share this folder, so the second finds what the first saved; separate log names
    // keep their lines apart.
    testing_support::TempDir data;
    ASSERT_EQ(RunProgram(program, data.path(), "first.log"), 0);
    std::vector<std::string> states;
    bool newProfile = false;
    for (const auto& line : Lines(data.path() / "first.log")) {
        // Cutting from the state's name drops whatever stands before it: "Game state:
        // GAME_STATE_MAP" is kept as "GAME_STATE_MAP".
        if (line.find("Game state: ") != std::string::npos) states.push_back(line.substr(line.find("GAME_STATE")));
        if (line.find("No local save: a new profile") != std::string::npos) newProfile = true;
    }
    // The whole list is compared, so a state that is skipped, repeated or out of order fails.
    EXPECT_EQ(states, (std::vector<std::string>{"GAME_STATE_SPLASH", "GAME_STATE_CHECK_REQUIREMENT",
                                                "GAME_STATE_CHECK_SAVEGAME", "GAME_STATE_LOADING_MAP",
                                                "GAME_STATE_MAP"}));
    EXPECT_TRUE(newProfile);

    ASSERT_EQ(RunProgram(program, data.path(), "second.log"), 0);
    bool loaded = false, map = false;
    for (const auto& line : Lines(data.path() / "second.log")) {
        if (line.find("Local save loaded") != std::string::npos) loaded = true;
        if (line.find("Game state: GAME_STATE_MAP") != std::string::npos) map = true;
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(map);
}

} // namespace
} // namespace shell_test
