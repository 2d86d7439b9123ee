#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest frame time --dt takes, in seconds.
inline constexpr float kMaxFrameTime = 1.f;

struct Options {
    bool headless = false;
    long frames = -1;          // headless: frames to run; windowed: -1 runs until closed
    float dt = 0.02f;          // headless frame time
    std::optional<unsigned> seed;
    std::string assets = "assets";
    std::string dataDir;       // empty: the XDG data folder
    int width = 1280, height = 720;
    // --screenshot FILE@FRAME, once or more: a picture of each frame named, in the order of the frames; the run
    // ends after the last.
    struct Screenshot {
        std::string file;
        long frame = -1;
    };
    std::vector<Screenshot> screenshots;
    std::string inputScript;
    std::string logFile;
    std::string devStart;      // developer builds: a scene name or index to start in
    int devBattle = 0;         // developer builds: the map location whose battle starts once the map is reached
};

// Parses argv; on failure returns nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

} // namespace app
