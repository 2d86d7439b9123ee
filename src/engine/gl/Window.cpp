/*
 * Owns the SDL window and its GL context, and turns SDL's event stream into calls on the engine.
 * PollEvents drains SDL's queue, scales pointer positions from window points to drawable pixels
 * and hands each translated event to Dispatch, which flips y and calls Engine, Input or Screen.
 * Captured mouse motion skips Dispatch and goes straight to Input. The stored size changes only in
 * Dispatch's Resized case, and the scaling, the y flip and ReadPixels depend on it. Without a
 * successful Open, PollEvents and ReadPixels return false, while Dispatch still works.
 */
#include "engine/gl/Window.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/gl/LeakSuppressions.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace dg {
namespace {

// Letters, digits and function keys are mapped by offset, which needs both enums to number each
// run without gaps: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. A key outside the runs
// and the switch gives None, which Dispatch drops.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return KeyCode::None;
    }
}

// Extra mouse buttons give -1, which Dispatch's range check keeps out of the button queue.
int ButtonOf(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : (b == SDL_BUTTON_RIGHT ? 1 : (b == SDL_BUTTON_MIDDLE ? 2 : -1)); }

} // namespace

bool Window::Open(const std::string& title, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    // Each failure from here on undoes the steps before it, and window_ stays null, so isOpen()
    // stays false and Close has nothing to release.
    if (!w) {
        Debug::LogError(std::string("The window could not be opened: ") + SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        Debug::LogError(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_Quit();
        return false;
    }
    // Needs the context first: creating it loads the driver's libraries, and only libraries
    // already loaded can be pinned.
    KeepDriverLoaded();
    SDL_GL_SetSwapInterval(QualitySettings::vSyncCount > 0 ? 1 : 0); // the display's refresh rate
    window_ = w;
    context_ = ctx;
    // Reads the drawable through window_, so it comes after the assignment. A high-density display
    // may give more pixels than the width and height asked for.
    UpdateSize();
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(w);
    // Both display queries may fail; Screen is then given 0 for the value that is not known.
    float ddpi = 0.f;
    int hz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0) ddpi = 0.f;
    Screen::SetDisplayInfo(ddpi, hz);
    Debug::Log("Window " + std::to_string(width_) + "x" + std::to_string(height_) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    lastTicks_ = SDL_GetPerformanceCounter();
    // Real-time waits and timers read the display's counter, so that time clamped out of a long frame, or spent
    // minimised, still counts as the wall time it was.
    const double base = Time::realtimeSinceStartupAsDouble();
    // A copy, because FrameSeconds moves lastTicks_ on with each call while the clock needs a
    // fixed origin.
    const unsigned long long start = lastTicks_;
    // The clock carries on from the time already reached instead of restarting: with base 2.0 and
    // a counter 3 seconds past start it reads 5.0. Both values are captured by copy, so the
    // closure holds no pointer to this window.
    Engine::SetRealtimeClock([base, start] {
        return base + static_cast<double>(SDL_GetPerformanceCounter() - start) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    });
    return true;
}

Window::~Window() { Close(); }

// May be called repeatedly, and the destructor calls it again: the pointers are nulled, so a
// second pass finds nothing to delete and does not quit SDL twice. The context goes before the
// window it was made for.
void Window::Close() {
    bool wasOpen = window_ != nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    context_ = window_ = nullptr;
    if (wasOpen) {
        Engine::SetRealtimeClock(nullptr);
        SDL_Quit();
    }
}

// Sends the size through Dispatch, so a real resize takes the same path as one handed in by a
// test.
void Window::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    Dispatch(WindowEvent{WindowEvent::Kind::Resized, KeyCode::None, false, 0, 0.f, 0.f, w, h});
}

bool Window::Dispatch(const WindowEvent& e) {
    using K = WindowEvent::Kind;
    // Positions arrive top-down; the game's y runs up.
    auto yUp = [&] { return Vector2(e.x, static_cast<float>(height_ - 1) - e.y); };
    // Only Close returns false. The flip maps the top pixel row to the highest y: with height_
    // 720, an incoming y of 0 becomes 719 and 719 becomes 0.
    switch (e.kind) {
    case K::Close: Engine::Quit(); return false;
    case K::Key:
        if (e.key != KeyCode::None) Input::QueueKey(e.key, e.down);
        break;
    case K::MouseButton:
        // The position is queued ahead of the button, so the click is applied where it happened
        // even if no motion event came before it.
        Input::QueueMouseMove(yUp());
        if (e.button >= 0 && e.button <= 2) Input::QueueMouseButton(e.button, e.down);
        break;
    case K::MouseMove: Input::QueueMouseMove(yUp()); break;
    case K::Scroll: Input::QueueScroll(Vector2(e.x, e.y)); break;
    case K::Resized:
        // An empty size is ignored and the last real one stays, so width_ and height_ never become
        // zero once set.
        if (e.width > 0 && e.height > 0) {
            width_ = e.width;
            height_ = e.height;
            Screen::SetResolution(e.width, e.height);
        }
        break;
    case K::FocusGained:
    case K::FocusLost: {
        bool now = e.kind == K::FocusGained;
        // The engine hears about changes only; a repeated gain or loss of focus calls no hook.
        // focused_ starts true, so the first gain after opening is silent too.
        if (focused_ != now) Engine::SendApplicationFocus(now);
        focused_ = now;
        break;
    }
    case K::Minimized:
    case K::Restored: {
        bool now = e.kind == K::Minimized;
        // Same rule as for focus: a Restored that follows no Minimized, as when the window is
        // maximised, sends nothing.
        if (minimized_ != now) Engine::SendApplicationPause(now);
        minimized_ = now;
        break;
    }
    }
    return true;
}

bool Window::PollEvents() {
    if (!window_) return false;
    auto* w = static_cast<SDL_Window*>(window_);
    // Mouse positions come in window points; on a high-density display the drawable has more pixels.
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w, &pw, &ph);
    // With a drawable 2880 wide over a window of 1440 points the factor is 2, so a click at point
    // 100 lands on pixel 200. A window without size keeps the factor 1 and avoids dividing by
    // zero.
    float sx = pw > 0 ? static_cast<float>(width_) / static_cast<float>(pw) : 1.f;
    float sy = ph > 0 ? static_cast<float>(height_) / static_cast<float>(ph) : 1.f;
    using K = WindowEvent::Kind;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A fresh event each round, so no field carries over from the last one. A continue in the
        // switch below goes on to the next SDL event without calling Dispatch.
        WindowEvent out;
        switch (e.type) {
        case SDL_QUIT: out.kind = K::Close; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats from the system are dropped; a held key counts as one press.
            if (e.key.repeat != 0) continue;
            out.kind = K::Key;
            out.key = KeyOf(e.key.keysym.sym);
            out.down = e.type == SDL_KEYDOWN;
            // The key is still dispatched after the switch, so the game sees F11 as well.
            if (out.key == KeyCode::F11 && out.down) ToggleFullScreen();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = K::MouseButton;
            out.button = ButtonOf(e.button.button);
            out.down = e.type == SDL_MOUSEBUTTONDOWN;
            out.x = static_cast<float>(e.button.x) * sx;
            out.y = static_cast<float>(e.button.y) * sy;
            break;
        case SDL_MOUSEMOTION:
            if (captured_) {
                // A captured mouse stays put; its motion turns the head stand-in.
                Input::QueueMouseDelta(Vector2(static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy));
                continue;
            }
            out.kind = K::MouseMove;
            out.x = static_cast<float>(e.motion.x) * sx;
            out.y = static_cast<float>(e.motion.y) * sy;
            break;
        // Wheel steps are not positions, so they are not scaled.
        case SDL_MOUSEWHEEL:
            out.kind = K::Scroll;
            out.x = static_cast<float>(e.wheel.x);
            out.y = static_cast<float>(e.wheel.y);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out.kind = K::Close; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = K::FocusGained; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; break;
            case SDL_WINDOWEVENT_MINIMIZED: out.kind = K::Minimized; break;
            // Maximising a minimised window also brings it back, so it has to end the pause as
            // well.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: out.kind = K::Restored; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                // The drawable is asked for its size because the event carries window points, not
                // pixels.
                UpdateSize();
                continue;
            default: continue;
            }
            break;
        default: continue;
        }
        // The loop goes on after a close, so the remaining events are still delivered in this
        // call.
        if (!Dispatch(out)) open = false;
    }
    // The input module decides on capture (right button, Escape) in its frame step; the window follows.
    if (Input::mouseCaptured() != captured_) {
        captured_ = Input::mouseCaptured();
        SDL_SetRelativeMouseMode(captured_ ? SDL_TRUE : SDL_FALSE);
    }
    return open;
}

void Window::ToggleFullScreen() {
    auto* w = static_cast<SDL_Window*>(window_);
    if (!w) return;
    // SDL's desktop flag includes the plain full-screen bit, so either kind of full screen counts
    // as full and the toggle leaves it.
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Debug::LogWarning(std::string("Full screen could not be switched: ") + SDL_GetError());
    // The size is read again at once instead of waiting for the resize event of the next poll.
    // After a failed switch this just sets the same size again.
    UpdateSize();
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!window_) return false;
    width = width_;
    height = height_;
    // Four bytes a pixel: a 640 pixel row takes 2560 bytes.
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height_));
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, which the row arithmetic below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    for (int y = 0; y < height_; ++y) { // GL rows run bottom-up
        // With height_ 480, output row 0 is copied from GL row 479 and output row 479 from GL row
        // 0.
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255; // the back buffer's alpha means nothing
    return true;
}

bool Window::Screenshot(const std::string& file) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) return false;
    // The stride is w * 4 because ReadPixels leaves no gap between rows; the writer returns 0 on
    // failure.
    bool ok = stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4) != 0;
    if (!ok) Debug::LogError("Screenshot could not be written: " + file);
    else Debug::Log("Screenshot written: " + file);
    return ok;
}

float Window::FrameSeconds() {
    unsigned long long now = SDL_GetPerformanceCounter();
    // The counts are subtracted as integers before the conversion to double, so a large counter
    // value loses no precision. The first call after Open measures from the end of Open.
    double s = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    return static_cast<float>(s);
}

} // namespace dg
