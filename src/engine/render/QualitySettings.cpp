#include "engine/render/QualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dg {
namespace {
const bool g_hooked [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Reset, [] { QualitySettings::ResetToDefaults(); });
    return true;
}();
} // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    return n;
}

void QualitySettings::SetQualityLevel(int level, bool) {
    int top = static_cast<int>(names().size()) - 1;
    if (level < 0 || level > top) {
        Debug::LogWarning("QualitySettings: level " + std::to_string(level) + " is outside 0.." + std::to_string(top));
        level = level < 0 ? 0 : top;
    }
    // The level is what the game reads back (its fog rule keys on it); of the values below it sets the lamps lit
    // per pixel, the costliest part of a lit frame on a software renderer, and leaves the others as set.
    level_ = level;
    pixelLightCount = PixelLightsFor(level);
}

int QualitySettings::PixelLightsFor(int level) {
    static constexpr int kLamps[] = {0, 2, 3, 4, 6, 8};
    return kLamps[level < 0 ? 0 : level > 5 ? 5 : level];
}

void QualitySettings::ResetToDefaults() {
    level_ = 1;
    lodBias = 1.f;
    pixelLightCount = PixelLightsFor(level_);
    masterTextureLimit = 0;
    vSyncCount = 1;
    antiAliasing = 0;
}

} // namespace dg
