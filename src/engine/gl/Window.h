#pragma once
// The desktop window on SDL2 with an OpenGL 3.3 core context. Only the program (and the GL tests) link this.
// Window events reach the engine here: size changes set Screen, focus and minimise become the application
// focus and pause hooks, keys and the mouse are queued for Input, and closing the window asks the game to quit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace dg {

// One window event in the engine's terms. The SDL loop translates its events into these; tests hand them to
// Window::Dispatch directly, so the mapping is checked without a display.
struct WindowEvent {
    enum class Kind { Close, Key, MouseButton, MouseMove, Scroll, Resized, FocusGained, FocusLost, Minimized, Restored };
    Kind kind = Kind::Close;
    KeyCode key = KeyCode::None; // Key
    bool down = false;           // Key, MouseButton
    int button = 0;              // MouseButton: 0 left, 1 right, 2 middle
    float x = 0.f, y = 0.f;      // MouseButton, MouseMove: drawable pixels from the top-left; Scroll: wheel steps
    int width = 0, height = 0;   // Resized: drawable pixels
};

class Window {
public:
    // Opens the window with a GL 3.3 core context; false (with an error line) when there is no display.
    bool Open(const std::string& title, int width, int height);
    void Close();
    ~Window();
    bool isOpen() const { return window_ != nullptr; }
    // Pumps window events into the engine; false once the window was closed (Engine::Quit has been asked).
    bool PollEvents();
    // Applies one event to the engine; false when it closes the window.
    bool Dispatch(const WindowEvent& e);
    // Shows the frame that was drawn.
    void Present();
    // The back buffer as 8-bit RGBA rows from the top (call before Present).
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Writes the back buffer as a PNG file.
    bool Screenshot(const std::string& file);
    // Seconds since the previous call (the real frame time).
    float FrameSeconds();
    int width() const { return width_; } // drawable pixels
    int height() const { return height_; }
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    // F11: full screen on the current display, or back to the window.
    void ToggleFullScreen();

private:
    void UpdateSize();
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool minimized_ = false;
    bool focused_ = true;
    bool captured_ = false; // SDL's relative mouse mode, following Input::mouseCaptured()
    unsigned long long lastTicks_ = 0;
};

} // namespace dg
