/*
 * Holds the GLSL text and the GL calls that turn it into programs. One vertex text and one
 * fragment text serve the different variants: BuildProgram writes a block of defines from a
 * Variant, puts it in front of both texts, has LinkProgram compile and link them, and then looks
 * up the uniform locations. A stage that fails to compile or a program that fails to link is
 * logged and comes back as 0, with its GL objects deleted. SetVertexLayout and CreateVertexArray
 * do the matching work on the buffer side, pointing the vertex inputs at the fields of GpuVertex.
 * Everything here needs a current GL context.
 */
#include "engine/gl/GLShaders.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"

namespace dg::gl {
namespace {

// The text has no version line, because GLSL wants that first and BuildProgram supplies it. The
// light arrays hold 9 entries, so uLightCount must not exceed 9. A lamp of range 10 at distance 5
// has fade 0.5 and gives a quarter of its colour, before the angle counts. Linear fog from 10 to
// 30 at depth 15 gives (30 - 15) / 20 = 0.75, so three quarters of the surface colour stays. The
// small max() limits keep a zero range, distance or fog span from dividing by zero.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
#endif
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aST;
layout(location = 10) in vec4 aParams;
layout(location = 11) in vec4 aEdge;
uniform mat4 uViewProj;
uniform vec4 uEyeDepth;      // the view matrix's depth row, negated: eye depth = dot(uEyeDepth, world)
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uFirstPoint;     // the lights before it are directional
uniform int uPixelEnd;       // the lamps from uFirstPoint up to it are lit per pixel (PIXEL_LIGHTS)
uniform vec4 uLightPos[9];   // w: 0 directional, 1 point
uniform vec4 uLightDir[9];   // directional: where the light shines; point: w is one over the range
uniform vec4 uLightColor[9]; // w: range
uniform int uFogMode;        // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;     // density, start, end
uniform vec4 uFogColor;
uniform int uAdditive;       // 1 for additive blending
out vec4 vColor;
#ifdef PIXEL_LIGHTS
out vec3 vLight;     // ambient and directional light
out vec3 vWorld;
out vec3 vNormal;
#endif
// Only the variants that read them hand these on: a software renderer sets up every value it interpolates
// for every triangle.
#if defined(TEXTURED) || defined(DISSOLVE)
out vec2 vUV;        // the dissolve noise is laid out by it too
#endif
#ifdef FOG_PER_PIXEL
out float vFog;
#endif
#if defined(CUTOUT) || defined(DISSOLVE)
flat out vec4 vParams;
#endif
#ifdef DISSOLVE
flat out vec4 vEdge;
#endif
void main() {
#ifdef INSTANCED
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 world = m * vec4(aPos, 1.0);
#else
    // Merged meshes and dynamic geometry come in world space already.
    vec4 world = vec4(aPos, 1.0);
#endif
    vColor = aColor * aTint;
#ifdef LIT
    // Diffuse light and fog per vertex, as the classic mobile shaders do: a software renderer pays for every
    // pixel, and for every value handed from the vertices to the pixels.
#ifdef INSTANCED
    vec3 nrm = normalize(mat3(m) * aNormal);
#else
    vec3 nrm = normalize(aNormal);
#endif
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
        if (uLightPos[i].w < 0.5) {
            light += uLightColor[i].rgb * max(dot(nrm, -uLightDir[i].xyz), 0.0);
        } else {
#ifdef PIXEL_LIGHTS
            if (i < uPixelEnd) continue;
#endif
            {
            vec3 d = uLightPos[i].xyz - world.xyz;
            float dist = length(d);
            float fade = clamp(1.0 - dist / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
            light += uLightColor[i].rgb * max(dot(nrm, d / max(dist, 1e-4)), 0.0) * fade * fade;
            }
        }
    }
#ifdef PIXEL_LIGHTS
    // A directional light is the same across a flat face, so it stays per vertex; a ceiling lamp's pool of
    // light falls inside one big floor quad and only shows when it is worked out per pixel. The lamps past the
    // quality level's per-pixel count are added here, per vertex.
    vLight = light;
    vWorld = world.xyz;
    vNormal = nrm;
#else
    vColor.rgb *= light;
#endif
#endif
#if defined(TEXTURED) || defined(DISSOLVE)
    vUV = aUV * aST.xy + aST.zw;
#endif
#if defined(CUTOUT) || defined(DISSOLVE)
    vParams = aParams;
#endif
#ifdef DISSOLVE
    vEdge = aEdge;
#endif
    float depth = dot(uEyeDepth, world);
    float fog = 1.0;
    if (uFogMode == 1) fog = (uFogParams.z - depth) / max(uFogParams.z - uFogParams.y, 1e-4);
    else if (uFogMode == 2) fog = exp(-uFogParams.x * depth);
    else if (uFogMode == 3) { float k = uFogParams.x * depth; fog = exp(-k * k); }
    fog = clamp(fog, 0.0, 1.0);
#ifdef FOG_PER_PIXEL
    vFog = fog;
#else
    // With nothing per pixel to colour after it, the fog goes into the vertex colour: one value fewer to
    // interpolate. Additive colour fades to nothing in fog, not to the fog colour.
    if (uFogMode != 0) vColor.rgb = mix(uAdditive != 0 ? vec3(0.0) : uFogColor.rgb, vColor.rgb, fog);
#endif
    gl_Position = uViewProj * world;
}
)";

// The lamp falloff is the vertex text's formula with the range already inverted, so a lamp looks
// alike in either place. The loop has no count and adds every slot, so a slot without a lamp needs
// a black colour. Dissolve at amount 0.5 drops noise below 0.5 and paints 0.5 to 0.56 in the edge
// colour; that replaces the lit colour but is still fogged. At amount 0 nothing is dropped, and
// the extra test keeps the edge from showing.
const char* kFragment = R"(
in vec4 vColor;          // vertex colour times tint, times the light when lit (and fogged, without FOG_PER_PIXEL)
#ifdef PIXEL_LIGHTS
in vec3 vLight;
in vec3 vWorld;
in vec3 vNormal;
// Only the per-pixel lamps whose range reaches this draw's box, PIXEL_LIGHTS of them: the others add nothing to
// any of its pixels.
uniform vec4 uPixelLamp[PIXEL_LIGHTS];  // w: one over the range
uniform vec3 uPixelColor[PIXEL_LIGHTS];
#endif
#if defined(TEXTURED) || defined(DISSOLVE)
in vec2 vUV;
#endif
#ifdef FOG_PER_PIXEL
in float vFog;           // 1: no fog, 0: all fog
#endif
#if defined(CUTOUT) || defined(DISSOLVE)
flat in vec4 vParams;    // x: alpha cut-off, y: dissolve amount
#endif
#ifdef DISSOLVE
flat in vec4 vEdge;      // dissolve edge colour
#endif
uniform sampler2D uTex;
uniform int uAdditive;   // 1 for additive blending
uniform int uFogMode;
uniform vec4 uFogColor;
out vec4 fragColor;

#ifdef DISSOLVE
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
#endif

void main() {
#ifdef TEXTURED
    vec4 c = texture(uTex, vUV) * vColor;
#else
    vec4 c = vColor;
#endif
#ifdef PIXEL_LIGHTS
    // The normal is not renormalised: across a flat face it is exact, and on a round one the shortfall between
    // vertices is a few per cent, not worth a square root per pixel on a software renderer. The directional
    // lights and the lamps past the per-pixel count were added per vertex.
    vec3 light = vLight;
    for (int i = 0; i < PIXEL_LIGHTS; ++i) {
        vec3 d = uPixelLamp[i].xyz - vWorld;
        float inv = inversesqrt(max(dot(d, d), 1e-8));
        float fade = clamp(1.0 - dot(d, d) * inv * uPixelLamp[i].w, 0.0, 1.0);
        light += uPixelColor[i] * (max(dot(vNormal, d), 0.0) * inv * fade * fade);
    }
    c.rgb *= light;
#endif
#ifdef CUTOUT
    if (c.a < vParams.x) discard;
#endif
#ifdef DISSOLVE
    float n = noise(vUV * 24.0) * 0.75 + noise(vUV * 61.0) * 0.25;
    if (n < vParams.y) discard;
    if (vParams.y > 0.0 && n < vParams.y + 0.06) c.rgb = vEdge.rgb;
#endif
#ifdef FOG_PER_PIXEL
    if (uFogMode != 0) {
        // Additive colour fades to nothing in fog, not to the fog colour.
        vec3 fogged = uAdditive != 0 ? vec3(0.0) : uFogColor.rgb;
        c.rgb = mix(fogged, c.rgb, vFog);
    }
#endif
    fragColor = c;
}
)";

// Returns a shader the caller must delete, or 0 on failure, which GL never uses as a shader name.
GLuint Compile(GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its zero byte. GL copies the text, so
    // the string need not outlive this call.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length GL reports includes the closing zero. At least one zeroed char is kept, so a
        // driver that gives no log still yields a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Debug::LogError(std::string("GL shader did not compile: ") + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// Works on whatever vertex array and GL_ARRAY_BUFFER are bound, so both must be bound first. It
// covers only the per-vertex fields; the instance matrix, tint, texture transform, parameters and
// edge colour inputs are left untouched.
void SetVertexLayout() {
    auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, pos)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kUV);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE scales the four bytes from 0..255 to 0..1, so 128 reaches the shader as about 0.502.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GpuVertex, color)));
}

// Overwrites the three names without deleting what they held, and the caller owns the new objects.
// The vertex array and both buffers stay bound on return.
void CreateVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array must be bound first because it records the index buffer binding. It does
    // not record the GL_ARRAY_BUFFER binding itself; each attribute pointer captures that buffer
    // when it is set, so vbo has to be bound before SetVertexLayout.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    SetVertexLayout();
}

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so errors in both get logged in one go, and the
    // stage that did compile is not leaked.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked here and go away with the program, so the failure path
    // below has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit with its closing zero, and the zeroed array reads as empty if
        // nothing is written.
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        Debug::LogError(std::string("GL program did not link: ") + log);
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

// When linking fails, the Program comes back as default-constructed, with no location looked up.
Program BuildProgram(const Variant& v) {
    // Both stages get the same head, so the outputs of one match the inputs of the other.
    std::string head = "#version 330 core\n";
    if (v.lit) head += "#define LIT\n";
    if (v.cutout) head += "#define CUTOUT\n";
    if (v.dissolve) head += "#define DISSOLVE\n";
    if (v.textured) head += "#define TEXTURED\n";
    if (v.instanced) head += "#define INSTANCED\n";
    // Lamps per pixel need lighting too: the vertex text writes vLight, vWorld and vNormal only
    // inside its LIT block.
    const bool pixelLamps = v.lit && v.pixelLamps > 0;
    // The number becomes both the array size and the loop count in the fragment text, so each lamp
    // count is a program of its own. Requests above the maximum get the maximum.
    if (pixelLamps) head += "#define PIXEL_LIGHTS " + std::to_string(std::min(v.pixelLamps, Variant::kMaxPixelLamps)) + "\n";
    // A texture, a dissolve edge or a lamp colours each pixel after the vertex colour, so the fog must follow them.
    if (v.textured || v.dissolve || pixelLamps) head += "#define FOG_PER_PIXEL\n";
    Program p;
    const GLuint id = LinkProgram(head + kVertex, head + kFragment);
    if (!id) return p;
    p.id = id;
    // A uniform that the variant does not use gets location -1, which the glUniform calls silently
    // ignore; an unlit program has no active uAmbient, for instance. Setting code therefore need
    // not know the variant.
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.eyeDepth = glGetUniformLocation(id, "uEyeDepth");
    p.tex = glGetUniformLocation(id, "uTex");
    p.ambient = glGetUniformLocation(id, "uAmbient");
    p.lightCount = glGetUniformLocation(id, "uLightCount");
    p.firstPoint = glGetUniformLocation(id, "uFirstPoint");
    p.pixelEnd = glGetUniformLocation(id, "uPixelEnd");
    p.lightPos = glGetUniformLocation(id, "uLightPos");
    p.lightDir = glGetUniformLocation(id, "uLightDir");
    p.lightColor = glGetUniformLocation(id, "uLightColor");
    p.fogMode = glGetUniformLocation(id, "uFogMode");
    p.fogColor = glGetUniformLocation(id, "uFogColor");
    p.fogParams = glGetUniformLocation(id, "uFogParams");
    p.additive = glGetUniformLocation(id, "uAdditive");
    // These arrays are declared only under PIXEL_LIGHTS; in other variants the two fields keep
    // their initial values.
    if (pixelLamps) {
        p.pixelLamp = glGetUniformLocation(id, "uPixelLamp");
        p.pixelColor = glGetUniformLocation(id, "uPixelColor");
    }
    return p;
}

} // namespace dg::gl
