// The program refuses a command line or a start it cannot honour: one clear line on stderr and a non-zero exit,
// never a silent run that does something else. Skipped when the program has not been built.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EngineFixture.h"

namespace shell_test {
namespace {

struct ProgramResult {
    int exitCode = -1;
    std::string err; // what the program wrote on stderr
};

ProgramResult RunProgram(const std::string& arguments, const std::filesystem::path& scratch) {
    const std::filesystem::path program = DEADGAZE_BINARY_DIR "/deadgaze";
    const std::filesystem::path err = scratch / "stderr.txt";
    std::string command = "'" + program.string() + "' " + arguments + " >/dev/null 2>'" + err.string() + "'";
    ProgramResult run;
    int status = std::system(command.c_str());
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    run.err = text.str();
    return run;
}

class ProgramRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(DEADGAZE_BINARY_DIR "/deadgaze")) GTEST_SKIP() << "deadgaze is not built";
    }
    // The shipped assets, a fresh data folder, headless and short.
    std::string Common() const {
        return "--headless --frames 2 --assets '" DEADGAZE_SOURCE_DIR "/assets' --data-dir '" +
               (scratch.path() / "data").string() + "' --log '" + (scratch.path() / "run.log").string() + "'";
    }
    testing_support::TempDir scratch;
};

TEST_F(ProgramRefusals, ACommandLineItCannotHonourIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::string arguments;
        const char* says;
    };
    const Case cases[] = {
        {"a frame time of 1e30 seconds", "--dt 1e30", "--dt needs seconds above 0 and at most 1"},
        {"a frame time just over a second", "--dt 1.001", "--dt needs seconds above 0 and at most 1"},
        {"an empty data folder", "--data-dir ''", "--data-dir needs a folder"},
        {"a screenshot without a window", "--screenshot '" + (scratch.path() / "shot.png").string() + "@5'",
         "--screenshot needs a window; it cannot be used with --headless"},
    };
    for (const Case& c : cases) {
        // The case's own option comes last, so that it is the one the parser reads.
        ProgramResult run = RunProgram(Common() + " " + c.arguments, scratch.path());
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "shot.png"));
    EXPECT_EQ(RunProgram(Common() + " --dt 1", scratch.path()).exitCode, 0) << "a second is still a frame time";
}

TEST_F(ProgramRefusals, AStartThatCannotRunEndsWithAnErrorAndANonZeroExit) {
    // An asset root whose build list names a first scene that is not there.
    testing_support::TempDir assets;
    assets.Write("Scenes/build.json", R"({"scenes": ["Logo"]})");
    struct Case {
        const char* name;
        std::string arguments;
        const char* says;
    };
    const Case cases[] = {
        {"a first scene that is missing",
         "--headless --frames 2 --assets '" + assets.path().string() + "' --data-dir '" +
             (scratch.path() / "data").string() + "'",
         "The first scene (Logo) cannot be loaded; stopping"},
        {"an input script that never ends", Common() + " --input /dev/zero",
         "Input script /dev/zero is larger than 16 MiB; refused"},
    };
    for (const Case& c : cases) {
        ProgramResult run = RunProgram(c.arguments, scratch.path());
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
}

} // namespace
} // namespace shell_test
