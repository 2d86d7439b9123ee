/*
 * Updates the shared static screen values, guarding the setters against unusable input.
 */
#include "engine/render/Screen.h"

#include <cmath>

namespace dg {

void Screen::SetResolution(int width, int height) {
    // The floor of 1 keeps aspect() from dividing by zero.
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

void Screen::SetDisplayInfo(float dpi, int refreshRate) {
    if (std::isfinite(dpi) && dpi > 0.f) dpi_ = dpi;
    if (refreshRate > 0) refreshRate_ = refreshRate;
}

void Screen::ResetToDefaults() {
    width_ = 1280;
    height_ = 720;
    dpi_ = 96.f;
    refreshRate_ = 60;
}

} // namespace dg
