#pragma once
// The size of the drawing surface as game code reads it. The window sets it; headless it stays at 1280x720.
namespace dg {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static int currentRefreshRate() { return refreshRate_; } // Hz of the display the window is on
    static float aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

    // The window (or a test) sets the surface size; sizes below 1 are taken as 1.
    static void SetResolution(int width, int height);
    static void SetDisplayInfo(float dpi, int refreshRate);
    // Back to the headless defaults (1280x720, 96 dpi, 60 Hz).
    static void ResetToDefaults();

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.f;
    static inline int refreshRate_ = 60;
};

} // namespace dg
