#pragma once
// What kind of build this is. Cheats and developer shortcuts ask here, never the scenes, so that a release build
// cannot be talked into them by authored data.
#include <optional>

namespace dg {

class Build {
public:
    // True in a development build (DEADGAZE_DEVELOPMENT, on for Debug builds), unless a test has overridden it.
    static bool IsDevelopment();
    // Lets a test run both kinds of build in one program; nullopt goes back to the compiled-in value.
    static void SetDevelopmentForTests(std::optional<bool> development);
};

} // namespace dg
