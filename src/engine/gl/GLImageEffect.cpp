/*
 * Runs a camera's image effects over the part of the framebuffer its view was drawn to. Apply
 * copies those pixels into a texture and draws them back through each effect's program, so every
 * pass starts from the result of the one before. ProgramFor builds programs on first use and
 * caches them by shader name, failures included. The caller must have set the viewport to the
 * view's rectangle, because the full-screen triangle fills whatever the viewport is.
 */
#include "engine/gl/GLImageEffect.h"

#include "engine/core/Log.h"
#include "engine/gl/GLShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace dg::gl {

namespace {
// One triangle that covers the view; its uv runs 0..1 across the view's rect.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Radial blur: ten samples along the line to the centre, spread by _SampleDist; the blurred image shows more
// the further a pixel is from the centre, by _SampleStrength. The centre stays sharp.
constexpr const char* kRadialBlurFragment = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _SampleDist;
uniform float _SampleStrength;
const float kSamples[10] = float[](-0.08, -0.05, -0.03, -0.02, -0.01, 0.01, 0.02, 0.03, 0.05, 0.08);
void main() {
    vec2 dir = vec2(0.5) - vUV;
    float dist = length(dir);
    dir = dist > 1e-5 ? dir / dist : vec2(0.0);
    vec4 color = texture(_MainTex, vUV);
    vec4 sum = color;
    for (int i = 0; i < 10; ++i) sum += texture(_MainTex, vUV + dir * kSamples[i] * _SampleDist);
    sum *= 1.0 / 11.0;
    float t = clamp(dist * _SampleStrength, 0.0, 1.0);
    fragColor = vec4(mix(color, sum, t).rgb, 1.0);
}
)";

const char* FragmentFor(const std::string& shaderName) {
    if (shaderName == "IE/RadialBlurFilter") return kRadialBlurFragment;
    return nullptr;
}
} // namespace

ImageEffectPass::~ImageEffectPass() {
    for (auto& [name, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

const ImageEffectPass::Program* ImageEffectPass::ProgramFor(const std::string& shaderName) {
    // The lookup creates the entry when it is new, and `tried` is set before building, so a
    // missing or failing program costs one attempt and one log message, not one per frame. Map
    // entries do not move, so the returned pointer survives later insertions.
    Program& p = programs_[shaderName];
    if (!p.tried) {
        p.tried = true;
        if (const char* fragment = FragmentFor(shaderName)) {
            p.id = LinkProgram(kFullScreenVertex, fragment);
            if (p.id) {
                p.mainTex = glGetUniformLocation(p.id, "_MainTex");
                p.sampleDist = glGetUniformLocation(p.id, "_SampleDist");
                p.sampleStrength = glGetUniformLocation(p.id, "_SampleStrength");
            }
        } else {
            Debug::LogWarning("GLImageEffect: no program for \"" + shaderName + "\"; the image passes unchanged");
        }
    }
    return p.id ? &p : nullptr;
}

int ImageEffectPass::Apply(const ViewPlan& view, GLint x, GLint y, GLsizei w, GLsizei h) {
    if (!view.camera) return 0;
    const std::vector<ImageEffect*> effects = ImageEffect::EffectsOf(*view.camera);
    if (effects.empty()) return 0;
    // The triangle takes its corners from gl_VertexID and has no attributes, but a core profile
    // still refuses to draw without a vertex array bound.
    if (!vao_) glGenVertexArrays(1, &vao_);
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The copy in the loop writes into existing storage, so this must match the view first. One
    // texture serves all views; views of different sizes reallocate it in turn.
    if (texW_ != w || texH_ != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        texW_ = w;
        texH_ = h;
    }
    // Each pass replaces the pixels outright: blending would mix in the old image, and the depth
    // test could reject the triangle against the scene.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    int drawn = 0;
    for (ImageEffect* e : effects) {
        const Material* m = e->material();
        const Program* p = m ? ProgramFor(m->shader()) : nullptr;
        // Skipped before the copy, so an effect without a material or program costs no pixel
        // transfer and is not counted.
        if (!p) continue;
        // The source image: what the view shows now, including the passes before this one.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
        glUseProgram(p->id);
        glUniform1i(p->mainTex, 0);
        glUniform1f(p->sampleDist, m->GetFloat("_SampleDist"));
        glUniform1f(p->sampleStrength, m->GetFloat("_SampleStrength"));
        // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3) in clip space; the part outside
        // the view is clipped, leaving uv 0..1 across it.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawn;
    }
    glBindVertexArray(0);
    // Depth testing and writing are restored for the next view. Blending and culling stay off; the
    // renderer sets both for every batch.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return drawn;
}

} // namespace dg::gl
