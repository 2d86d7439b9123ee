/*
 * Walks argv once, left to right, filling an Options that starts from its defaults, so a repeated
 * option overwrites its earlier value, while screenshots accumulate. The first bad argument ends
 * the walk with a message in error. Checks that span several options wait until the walk is done.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {
// Succeeds only when the whole text is a number that fits T: "12" passes, while "12abc", " 12",
// "+12" and an empty text fail.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

std::string Usage() {
    return "usage: deadgaze [--headless] [--frames N] [--dt S] [--seed N] [--assets DIR] [--data-dir DIR]\n"
           "                [--window WxH] [--screenshot FILE@FRAME]... [--input FILE] [--log FILE]"
#if DEADGAZE_DEVELOPMENT
           " [--dev-start SCENE] [--dev-battle LOCATION]"
#endif
           "\n";
}

// A nullopt with an empty error means help was asked for: main then prints the usage to stdout and
// exits with 0 instead of 2.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) { error = std::string(a) + " needs a value"; return false; }
            // Advancing i here keeps the loop from reading the value as an option. The view points
            // into argv, so it needs no copy.
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // Negative counts are refused because -1 marks the option as not given; 0 is accepted.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) { error = "--frames needs a count"; return std::nullopt; }
        } else if (a == "--dt") {
            // A frame longer than a second is no frame: the clocks it feeds would run to absurd values.
            if (!value(v) || !ParseNumber(v, o.dt) || !std::isfinite(o.dt) || o.dt <= 0.f || o.dt > kMaxFrameTime) {
                error = "--dt needs seconds above 0 and at most 1";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            unsigned s = 0;
            // Parsed into a local so that o.seed stays empty unless given; Setup then draws a
            // random seed.
            if (!value(v) || !ParseNumber(v, s)) { error = "--seed needs a number"; return std::nullopt; }
            o.seed = s;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assets = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // Empty would quietly mean the default folder, where the player's own profile lives.
            if (v.empty()) { error = "--data-dir needs a folder"; return std::nullopt; }
            o.dataDir = v;
        } else if (a == "--log") {
            if (!value(v)) return std::nullopt;
            o.logFile = v;
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            o.inputScript = v;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) {
                error = "--window needs WIDTHxHEIGHT";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            auto at = v.rfind('@');
            Options::Screenshot shot;
            if (at == std::string_view::npos || at == 0 || !ParseNumber(v.substr(at + 1), shot.frame) || shot.frame < 0) {
                error = "--screenshot needs FILE@FRAME";
                return std::nullopt;
            }
            shot.file = v.substr(0, at);
            o.screenshots.push_back(std::move(shot));
#if DEADGAZE_DEVELOPMENT
        } else if (a == "--dev-start") {
            if (!value(v)) return std::nullopt;
            o.devStart = v;
        } else if (a == "--dev-battle") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.devBattle) || o.devBattle <= 0) {
                error = "--dev-battle needs a map location id above 0";
                return std::nullopt;
            }
#endif
        } else if (a == "--help" || a == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    // RunWindowed walks this list with a single forward index, so a frame listed out of order
    // would never be matched. Stable sorting keeps pictures of the same frame in command-line
    // order.
    std::stable_sort(o.screenshots.begin(), o.screenshots.end(),
                     [](const Options::Screenshot& a, const Options::Screenshot& b) { return a.frame < b.frame; });
    // Checked after the loop because the two options may come in either order.
    if (o.headless && !o.screenshots.empty()) {
        error = "--screenshot needs a window; it cannot be used with --headless";
        return std::nullopt;
    }
    return o;
}

} // namespace app
