// Two copies of the program on one data folder: the second is refused with a clear message and a failing exit
// code before it reads the store, so neither can save over the other's progress. Skipped when the program has not
// been built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace shell_test {
namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string errors; // what the program wrote to stderr
};

ProgramRun RunProgram(const std::filesystem::path& data) {
    const std::filesystem::path program = DEADGAZE_BINARY_DIR "/deadgaze";
    const std::filesystem::path errors = data.parent_path() / (data.filename().string() + ".stderr");
    const std::string command = "'" + program.string() + "' --headless --frames 2 --assets '" DEADGAZE_SOURCE_DIR
                                "/assets' --data-dir '" + data.string() + "' >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    run.errors.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(errors);
    return run;
}

TEST(SecondCopy, ASecondCopyOnTheSameDataFolderIsRefused) {
    if (!std::filesystem::exists(DEADGAZE_BINARY_DIR "/deadgaze")) GTEST_SKIP() << "deadgaze is not built";
    testing_support::TempDir folder;
    const std::filesystem::path data = folder.path() / "data";
    // This test plays the first copy: its store holds the folder.
    ASSERT_TRUE(dg::PlayerPrefs::Open(data / "prefs.sqlite"));
    dg::PlayerPrefs::SetString("first copy", "playing");
    ASSERT_TRUE(dg::PlayerPrefs::Save());

    const ProgramRun refused = RunProgram(data);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("another copy of the game is using the data folder " + data.string()),
              std::string::npos)
        << refused.errors;
    EXPECT_EQ(dg::PlayerPrefs::KeyCount(), 1u);

    dg::PlayerPrefs::Close();
    const ProgramRun alone = RunProgram(data);
    EXPECT_EQ(alone.exitCode, 0) << alone.errors;
    ASSERT_TRUE(dg::PlayerPrefs::Open(data / "prefs.sqlite"));
    EXPECT_EQ(dg::PlayerPrefs::GetString("first copy"), "playing");
    dg::PlayerPrefs::Close();
}

} // namespace
} // namespace shell_test
