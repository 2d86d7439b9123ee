/*
 * Checks that dg::Build::IsDevelopment() gives the DEADGAZE_DEVELOPMENT build value until a test
 * forces true or false, and gives it again once the override is set to nullopt.
 */
#include <gtest/gtest.h>

#include "engine/platform/Build.h"

namespace {

// Puts the compiled-in value back even when an expectation fails half-way.
struct BuildOverrideGuard {
    ~BuildOverrideGuard() { dg::Build::SetDevelopmentForTests(std::nullopt); }
};

TEST(Build, DevelopmentFlagIsTheCompiledValueUnlessATestForcesIt) {
    BuildOverrideGuard guard;
    const bool compiled = DEADGAZE_DEVELOPMENT != 0;
    EXPECT_EQ(dg::Build::IsDevelopment(), compiled);
    // The opposite value comes first, because forcing the compiled one alone could not show that
    // the override works.
    dg::Build::SetDevelopmentForTests(!compiled);
    EXPECT_EQ(dg::Build::IsDevelopment(), !compiled);
    dg::Build::SetDevelopmentForTests(compiled);
    EXPECT_EQ(dg::Build::IsDevelopment(), compiled);
    dg::Build::SetDevelopmentForTests(false);
    EXPECT_FALSE(dg::Build::IsDevelopment());
    dg::Build::SetDevelopmentForTests(true);
    EXPECT_TRUE(dg::Build::IsDevelopment());
    dg::Build::SetDevelopmentForTests(std::nullopt);
    EXPECT_EQ(dg::Build::IsDevelopment(), compiled);
}

} // namespace
