// The committed zombie bodies and graphs are exactly what their generators write for this tree: a fresh run of
// tools/gen_zombies and of tools/gen_anim_graph into a scratch folder gives the same bytes for every file, and no
// mesh or clip lies in the generators' own folders that they no longer write (a renamed mesh or clip would stay
// behind, still loadable by its old path).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFileBytes;

TEST(BodyGenerators, TheCommittedBodiesAndGraphsAreWhatTheGeneratorsWrite) {
    struct Case {
        const char* tool;
        std::vector<const char*> owned; // folders under assets/ holding nothing but this generator's output
        std::size_t atLeast;
    };
    const Case cases[] = {
        {"tools/gen_zombies/gen.py", {"Zombies/ZombieAsset", "Zombies/ZombiePartAsset"}, 100},
        {"tools/gen_anim_graph/gen.py", {"Zombies/Animation", "Config/Animation"}, 150},
    };
    const fs::path source = DEADGAZE_SOURCE_DIR;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        testing_support::TempDir out;
        const std::string command = "python3 \"" + (source / c.tool).string() + "\" \"" + out.path().string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::set<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
            if (!entry.is_regular_file()) continue;
            const std::string rel = fs::relative(entry.path(), out.path()).generic_string();
            written.insert(rel);
            const fs::path committed = source / "assets" / rel;
            ASSERT_TRUE(fs::exists(committed)) << rel << " written but not committed: run python3 " << c.tool;
            EXPECT_TRUE(ReadFileBytes(committed) == ReadFileBytes(entry.path())) << rel << " differs from a fresh run: run python3 "
                                                               << c.tool << " and commit its output";
        }
        EXPECT_GE(written.size(), c.atLeast);
        for (const char* folder : c.owned) {
            for (const auto& entry : fs::recursive_directory_iterator(source / "assets" / folder)) {
                if (!entry.is_regular_file()) continue;
                const std::string rel = fs::relative(entry.path(), source / "assets").generic_string();
                EXPECT_TRUE(written.contains(rel)) << rel << " is no longer written by " << c.tool;
            }
        }
    }
}

} // namespace
