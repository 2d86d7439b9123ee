#pragma once
// Stands in for the GL drawer of the developer panels: counts what it is asked to draw.
#include <imgui.h>

#include <cstdint>

#include "engine/devgui/DevGuiRenderer.h"

namespace testing_support {

struct RecordingDevGui : dg::DevGuiRenderer {
    int frames = 0;
    int vertices = 0; // in the last frame
    int fontPixels = 0;
    void* CreateFontTexture(const unsigned char*, int w, int h) override {
        fontPixels = w * h;
        return reinterpret_cast<void*>(std::uintptr_t{1});
    }
    void Render(const ImDrawData& data) override {
        ++frames;
        vertices = data.TotalVtxCount;
    }
};

} // namespace testing_support
