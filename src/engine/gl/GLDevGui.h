#pragma once
// Draws the developer panels (Dear ImGui's draw lists) over the frame with a small GL 3.3 program of our own:
// one textured, vertex-coloured triangle list per command, alpha-blended, clipped by a scissor rectangle.
#include <memory>

#include "engine/devgui/DevGuiRenderer.h"

namespace dg {

class GLDevGui : public DevGuiRenderer {
public:
    GLDevGui();
    ~GLDevGui() override;
    GLDevGui(const GLDevGui&) = delete;
    GLDevGui& operator=(const GLDevGui&) = delete;

    // False when the program could not be built (an error line says why); nothing is drawn then.
    bool ok() const;
    void* CreateFontTexture(const unsigned char* rgba, int width, int height) override;
    void Render(const ImDrawData& data) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dg
