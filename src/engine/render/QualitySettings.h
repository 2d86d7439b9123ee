#pragma once
// The graphics quality level and the values that follow from it.
#include <string>
#include <vector>

namespace dg {

class QualitySettings {
public:
    static const std::vector<std::string>& names(); // "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"
    static int GetQualityLevel() { return level_; }
    // Out-of-range levels are clamped (with a warning).
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static inline float lodBias = 1.f;       // multiplies every LOD group's screen height
    // Point lights lit per pixel (at most 8, the nearest first); the frame's other lights are lit per vertex.
    // Each level sets it (PixelLightsFor).
    static inline int pixelLightCount = 2;
    static inline int masterTextureLimit = 0; // 1 uploads textures at half size, 2 at a quarter, ...
    static inline int vSyncCount = 1;        // 0: no wait for the display
    static inline int antiAliasing = 0;

    static void ResetToDefaults();
    // The per-pixel lamps of a level: none at the lowest, eight at the top.
    static int PixelLightsFor(int level);

private:
    static inline int level_ = 1;
};

} // namespace dg
