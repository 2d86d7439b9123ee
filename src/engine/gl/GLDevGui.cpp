/*
 * Uploads the font atlas and replays Dear ImGui's draw lists through one small shader program. The
 * constructor builds the program, a vertex array and two buffers, which Render refills for each
 * draw list. CreateFontTexture hands out its texture name disguised as a pointer; the draw
 * commands carry it back as TextureId, and Render unpacks and binds it. A GL context must be
 * current for construction, upload, drawing and destruction.
 */
#include "engine/gl/GLDevGui.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "engine/gl/GL.h"
#include "engine/gl/GLShaders.h"

namespace dg {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Text and flat shapes share this shader: ImGui points the uv of an untextured shape at a white
// texel of the atlas, so the product leaves its vertex colour unchanged.
const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

} // namespace

struct GLDevGui::Impl {
    GLuint program = 0;
    GLint proj = -1, tex = -1;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint font = 0;
};

GLDevGui::GLDevGui() : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.program = gl::LinkProgram(kVertex, kFragment);
    // Stopping here leaves the other names at 0, which the destructor skips; ok() then returns
    // false and Render returns before it touches any GL state.
    if (!m.program) return;
    m.proj = glGetUniformLocation(m.program, "uProj");
    m.tex = glGetUniformLocation(m.program, "uTex");
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // The vertex array records this index buffer binding, so it has to be made while the array is
    // bound. The vertex buffer is recorded by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four packed bytes; GL_TRUE normalises them, so that 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

GLDevGui::~GLDevGui() {
    Impl& m = *impl_;
    if (m.font) glDeleteTextures(1, &m.font);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.program) glDeleteProgram(m.program);
}

bool GLDevGui::ok() const { return impl_->program != 0; }

void* GLDevGui::CreateFontTexture(const unsigned char* rgba, int width, int height) {
    Impl& m = *impl_;
    // A second upload keeps the same name, so handles already given out stay valid and show the
    // new pixels.
    if (!m.font) glGenTextures(1, &m.font);
    glBindTexture(GL_TEXTURE_2D, m.font);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Unpack settings are context-wide: a row length left by another upload would skew the atlas,
    // while 0 means rows of exactly `width` pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m.font));
}

void GLDevGui::Render(const ImDrawData& data) {
    Impl& m = *impl_;
    const float fbW = data.DisplaySize.x * data.FramebufferScale.x;
    const float fbH = data.DisplaySize.y * data.FramebufferScale.y;
    // An empty display must stop here, since the projection below divides by its width and height.
    if (!m.program || data.CmdListsCount == 0 || fbW <= 0.f || fbH <= 0.f) return;

    // The panels' own state; the scene's renderer sets everything it needs at the start of each frame.
    glViewport(0, 0, static_cast<GLsizei>(fbW), static_cast<GLsizei>(fbH));
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(m.program);
    // Pixels from the top-left to clip space.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Stored by columns, with a negative y scale to flip the axis. For an 800x600 display at the
    // origin, y = 0 maps to 1 (the top) and y = 600 to 600 * (2 / -600) + 1 = -1.
    const float proj[16] = {2.f / (r - l), 0, 0, 0, 0, 2.f / (t - b), 0, 0, 0, 0, -1.f, 0,
                            (r + l) / (l - r), (t + b) / (b - t), 0, 1.f};
    glUniformMatrix4fv(m.proj, 1, GL_FALSE, proj);
    glUniform1i(m.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);

    const ImVec2 clipOff = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    // The index width is a build setting of ImGui, so it is taken from the type.
    constexpr GLenum kIndex = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) continue; // the panels add none
            // ClipRect holds two corners, not a corner and a size, in display units; the scale
            // turns them into framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x;
            const float y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
            const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x;
            const float y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
            // GL rejects a negative scissor size and would keep the previous command's rectangle.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor from the bottom: in a 600-pixel framebuffer, a clip from y
            // 100 to 150 starts at 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbH - y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
            // IdxOffset counts indices, so it is scaled to bytes. VtxOffset is added to every
            // index, which lets 16-bit indices reach beyond 65,535 vertices.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndex,
                                     reinterpret_cast<void*>(static_cast<std::size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    // Scissor and depth mask also limit glClear, so leaving them set could cut short a later
    // clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace dg
