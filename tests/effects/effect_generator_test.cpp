// The committed effect content is exactly what tools/gen_effects writes for this tree: a fresh run into a
// scratch folder gives the same bytes for every file, and no effect template lies under assets/Effects/ that the
// generator no longer writes (a renamed effect would leave its old file behind, still loadable by its old path).
// When the effect scripts' components arrive, the generator writes them onto the templates: rerun it then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/EngineFixture.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFileBytes;

TEST(EffectGenerator, TheCommittedEffectsAreWhatTheGeneratorWrites) {
    testing_support::TempDir out;
    const fs::path source = DEADGAZE_SOURCE_DIR;
    std::string command = "python3 \"" + (source / "tools/gen_effects/gen.py").string() + "\" \"" +
                          out.path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), out.path()).generic_string();
        written.insert(rel);
        SCOPED_TRACE(rel);
        fs::path committed = source / "assets" / rel;
        ASSERT_TRUE(fs::exists(committed)) << "written but not committed: run python3 tools/gen_effects/gen.py";
        EXPECT_TRUE(ReadFileBytes(committed) == ReadFileBytes(entry.path())) << "differs from a fresh run: run the generator again";
    }
    EXPECT_GT(written.size(), 60u);
    // The gun generator owns the plain tracer line; everything else under Effects/ is this generator's.
    for (const auto& entry : fs::recursive_directory_iterator(source / "assets/Effects")) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), source / "assets").generic_string();
        if (rel == "Effects/MyTrail.json") continue;
        EXPECT_TRUE(written.contains(rel)) << rel << " is no longer written by the generator";
    }
}

} // namespace
