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
    // The level is what the game reads back (its fog rule keys on it); the values below stay as set.
    level_ = level;
}

void QualitySettings::ResetToDefaults() {
    level_ = 1;
    lodBias = 1.f;
    pixelLightCount = 4;
    masterTextureLimit = 0;
    vSyncCount = 1;
    antiAliasing = 0;
}

} // namespace dg
