#include "engine/gl/Window.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace dg {

bool Window::Open(const std::string& title, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!w) {
        Debug::LogError(std::string("The window could not be opened: ") + SDL_GetError());
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        Debug::LogError(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return false;
    }
    SDL_GL_SetSwapInterval(1); // the display's refresh rate
    window_ = w;
    context_ = ctx;
    width_ = width;
    height_ = height;
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

Window::~Window() { Close(); }

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    context_ = window_ = nullptr;
}

bool Window::PollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: open = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SendApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SendApplicationFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: Engine::SendApplicationPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: Engine::SendApplicationPause(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                width_ = e.window.data1;
                height_ = e.window.data2;
                break;
            default: break;
            }
        }
    }
    return open;
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool Window::Screenshot(const std::string& file) {
    if (!window_) return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1); // GL rows run bottom-up
    bool ok = stbi_write_png(file.c_str(), width_, height_, 4, pixels.data(), width_ * 4) != 0;
    if (!ok) Debug::LogError("Screenshot could not be written: " + file);
    return ok;
}

float Window::FrameSeconds() {
    unsigned long long now = SDL_GetPerformanceCounter();
    double s = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    return static_cast<float>(s);
}

} // namespace dg
