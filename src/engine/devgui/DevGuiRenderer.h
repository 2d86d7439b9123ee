#pragma once
// What draws the developer panels: the GL back end implements it; tests use a recorder. Set it with
// DevGui::SetRenderer. The draw data is Dear ImGui's, so only a drawer that includes imgui.h reads it.
struct ImDrawData;

namespace dg {

class DevGuiRenderer {
public:
    virtual ~DevGuiRenderer() = default;
    // Uploads the font atlas (8-bit RGBA rows from the top) and returns the handle its draw commands will carry.
    virtual void* CreateFontTexture(const unsigned char* rgba, int width, int height) = 0;
    // Draws one frame's panels over what the frame drew, in pixels from the top-left.
    virtual void Render(const ImDrawData& data) = 0;
};

} // namespace dg
