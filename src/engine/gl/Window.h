#pragma once
// The desktop window on SDL2 with an OpenGL 3.3 core context. Only the program links this.
#include <string>

namespace dg {

class Window {
public:
    // Opens the window; false (with an error line) when no display or GL context can be had.
    bool Open(const std::string& title, int width, int height);
    void Close();
    ~Window();
    // Pumps window events into the engine (pause, focus, quit); false once the window was closed.
    bool PollEvents();
    // Shows the frame that was drawn.
    void Present();
    // Writes the back buffer as a PNG file.
    bool Screenshot(const std::string& file);
    // Seconds since the previous call (the real frame time).
    float FrameSeconds();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    unsigned long long lastTicks_ = 0;
};

} // namespace dg
