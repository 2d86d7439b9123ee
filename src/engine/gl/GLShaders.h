#pragma once
// The forward-shading programs: one source, compiled per variant (lit or not, alpha test, dissolve, and whether
// there is a texture to sample at all: sampling is a large part of a software renderer's cost per pixel), and
// the vertex layout they read.
#include <cstdint>
#include <string>

#include "engine/gl/GL.h"

namespace dg::gl {

// Vertex attribute slots shared by meshes (per-vertex, with per-instance values) and dynamic geometry
// (per-vertex, with the instance values set as constant attributes).
enum Attrib : GLuint {
    kPosition = 0, kNormal = 1, kUV = 2, kColor = 3,
    kModel0 = 4, kModel1 = 5, kModel2 = 6, kModel3 = 7,
    kTint = 8, kST = 9, kParams = 10, kEdge = 11,
};

// The one vertex layout of meshes, merged meshes and dynamic geometry.
struct GpuVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Points the bound vertex array's position, normal, uv and colour slots at GpuVertex records.
void SetVertexLayout();
// A vertex array over a new vertex and index buffer pair, in that layout; left bound.
void CreateVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo);

// `instanced`: the model matrix comes per instance; without it the vertices are in world space already
// (merged meshes, dynamic geometry) and the vertex stage skips the transform.
struct Variant {
    bool lit = false, cutout = false, dissolve = false, textured = true, instanced = false;
    // How many point lights it works out per pixel (lit variants only), a fixed count per program: a software
    // renderer runs a loop of a uniform length over every lane of a pixel block, so the lamps of a draw are
    // unrolled, never looped.
    int pixelLamps = 0;
    int Key() const {
        const int lamps = !lit || pixelLamps < 0 ? 0 : pixelLamps > kMaxPixelLamps ? kMaxPixelLamps : pixelLamps;
        return (lit ? 1 : 0) | (cutout ? 2 : 0) | (dissolve ? 4 : 0) | (textured ? 8 : 0) | (instanced ? 16 : 0) |
               lamps << 5;
    }
    static constexpr int kMaxPixelLamps = 8; // every lamp of the frame but the main light
    static constexpr int kCount = 32 * (kMaxPixelLamps + 1);
};

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, eyeDepth = -1, tex = -1, ambient = -1, lightCount = -1, lightPos = -1, lightDir = -1,
          lightColor = -1, firstPoint = -1, pixelEnd = -1, fogMode = -1, fogColor = -1, fogParams = -1, additive = -1;
    // Per-pixel programs only (-1 otherwise): the draw's own lamps, packed.
    GLint pixelLamp = -1, pixelColor = -1;
};

// Compiles and links a vertex and a fragment shader; 0 (with an error line) when the driver refuses them.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource);
// Compiles and links a variant; id 0 (with an error line) when the driver refuses it.
Program BuildProgram(const Variant& v);

} // namespace dg::gl
