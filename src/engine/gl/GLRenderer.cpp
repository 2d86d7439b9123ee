#include "engine/gl/GLRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/gl/GLImageEffect.h"
#include "engine/gl/GLMerge.h"
#include "engine/gl/GLShaders.h"
#include "engine/render/BoundsMath.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace dg {
namespace {

using gl::Attrib;
using gl::GpuVertex;

// Meshes up to this size are merged on the CPU rather than instanced: software GL pays a fixed cost for every
// instance it draws, so many small meshes are cheaper carried into one buffer, the way the classic engines
// batch small meshes.
constexpr int kMergeVertices = 300;
// A coarse mesh at least this many metres across is lit per pixel by the lamps that reach it (see
// NeedsPixelLamps).
constexpr float kPixelLampSize = 1.f;

// Per-instance values (for dynamic geometry: the constants of one draw).
struct Instance {
    float model[16];
    float tint[4];
    float st[4];
    float params[4]; // alpha cut-off, dissolve amount, additive, unused
    float edge[4];
    bool SameConstants(const Instance& o) const {
        return std::memcmp(tint, o.tint, sizeof(float) * 16) == 0;
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t version = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> submeshes; // first index, count
    bool trianglesSent = false;
    std::uint32_t trianglesVersion = 0; // of the triangles sent
    std::int64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    int limit = 0;
    std::int64_t lastUsed = 0;
};

enum class BatchKind { Instanced, Dynamic, Merged };

struct Batch {
    BatchKind kind = BatchKind::Dynamic;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;
    const GpuMesh* mesh = nullptr;
    int submesh = 0;
    std::uint32_t first = 0, count = 0; // instances (Instanced) or indices (Dynamic, Merged)
    Instance constants;                 // Dynamic and Merged
    bool moving = false;                // Merged: from the buffer of what moved lately
    std::uint32_t lamps = 0;            // the frame's per-pixel lamps that reach it, one bit each
};

// The frame's lights as the programs take them, worked out once a frame.
struct FrameLights {
    static constexpr int kMax = FrameGlobals::kMaxLights;
    int count = 0;
    int firstPoint = 0; // the directional lights lead the list (Graphics ranks them first)
    int pixelEnd = 0;   // the lamps from firstPoint up to it are the per-pixel ones
    float pos[kMax * 4] = {}, dir[kMax * 4] = {}, col[kMax * 4] = {};
    std::vector<Vector4> pixelLamps; // centre and range of each per-pixel lamp, in list order
    std::uint32_t allLamps = 0;      // a bit for each of them
};


const MaterialProperties::Entry* Lookup(const DrawItem& d, std::string_view name) {
    if (d.block) if (const auto* e = d.block->Find(name)) return e;
    return d.material->properties().Find(name);
}
float FloatOf(const DrawItem& d, std::string_view name, float fallback) {
    const auto* e = Lookup(d, name);
    return e && e->kind == MaterialProperties::Kind::Float ? e->value.x : fallback;
}
Vector4 VectorOf(const DrawItem& d, std::string_view name, Vector4 fallback) {
    const auto* e = Lookup(d, name);
    return e && e->kind == MaterialProperties::Kind::Vector ? e->value : fallback;
}

// Null: nothing to sample.
const Texture2D* TextureOf(const DrawItem& d) {
    if (d.texture) return d.texture;
    const auto* e = Lookup(d, "_MainTex");
    if (e && e->kind == MaterialProperties::Kind::Texture && e->texture) return e->texture.get();
    return nullptr;
}

void FillInstance(const DrawItem& d, Instance& in) {
    std::memcpy(in.model, d.model.m.data(), sizeof in.model);
    Vector4 tint = VectorOf(d, "_Color", {1, 1, 1, 1});
    if (const auto* e = Lookup(d, "_TintColor"); e && e->kind == MaterialProperties::Kind::Vector) {
        // The legacy particle shaders double their tint, so that the default grey leaves colours alone.
        tint = Vector4(tint.x * 2.f * e->value.x, tint.y * 2.f * e->value.y, tint.z * 2.f * e->value.z, tint.w * 2.f * e->value.w);
    }
    Vector4 st = VectorOf(d, "_MainTex_ST", {1, 1, 0, 0});
    Vector4 edge = VectorOf(d, "_BColor", {1.f, 0.35f, 0.05f, 1.f});
    const ShaderInfo& info = d.material->shaderInfo();
    float cutoff = FloatOf(d, "_Cutoff", 0.5f);
    float dissolve = std::fmax(FloatOf(d, "_Cutoff", 0.f), FloatOf(d, "_Amount", 0.f));
    float v[4][4] = {{tint.x, tint.y, tint.z, tint.w}, {st.x, st.y, st.z, st.w},
                     {cutoff, dissolve, info.blend == BlendMode::Additive ? 1.f : 0.f, 0.f}, {edge.x, edge.y, edge.z, edge.w}};
    std::memcpy(in.tint, v[0], sizeof v[0]);
    std::memcpy(in.st, v[1], sizeof v[1]);
    std::memcpy(in.params, v[2], sizeof v[2]);
    std::memcpy(in.edge, v[3], sizeof v[3]);
}

} // namespace

struct GLRenderer::Impl {
    bool ok = false;
    gl::Program programs[gl::Variant::kCount];
    bool tried[gl::Variant::kCount] = {};
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0, instVbo = 0;
    std::int64_t frame = 0;
    Stats stats, last;
    std::vector<Instance> instances;
    std::vector<std::uint32_t> ordered;
    gl::MeshMerger merger;
    std::vector<Batch> batches;
    std::vector<GpuVertex> scratch;
    gl::ImageEffectPass imageEffects; // the camera's full-screen passes, after its view
    FrameLights lights;
    // What each program was last given: the view's uniforms (by view serial) and the batch's lamps.
    std::int64_t viewSerial = 0;
    std::int64_t uniformsFor[gl::Variant::kCount] = {};
    std::uint32_t lampsSet[gl::Variant::kCount] = {};
    std::vector<std::uint32_t> indexScratch;
    // The frame's clear to black, put off to the first view: a software renderer fills every pixel it clears,
    // and a first camera that covers the whole window and clears its colour fills them all again anyway.
    bool frameClearDue = false;

    void ClearFrame() {
        frameClearDue = false;
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++stats.clears;
    }

    // `lamps`: the per-pixel lamps the draw takes, one bit each.
    const gl::Program* ProgramFor(const Material& m, bool textured, bool instanced = false, std::uint32_t lamps = 0) {
        const ShaderInfo& s = m.shaderInfo();
        gl::Variant v{s.lit, s.blend == BlendMode::Cutout, s.dissolve, textured, instanced,
                      s.lit ? std::popcount(lamps) : 0};
        if (const gl::Program* p = Built(v)) return p;
        // A driver that refuses the per-pixel lamps still draws the scene with them per vertex.
        if (v.pixelLamps == 0) return nullptr;
        v.pixelLamps = 0;
        return Built(v);
    }

    const gl::Program* Built(const gl::Variant& v) {
        int k = v.Key();
        if (!tried[k]) {
            tried[k] = true;
            programs[k] = gl::BuildProgram(v);
        }
        return programs[k].id ? &programs[k] : nullptr;
    }

    GLuint TextureId(const Texture2D& t) {
        GpuTexture& g = textures[t.uid()];
        g.lastUsed = frame;
        int limit = std::clamp(QualitySettings::masterTextureLimit, 0, 4);
        if (g.id && g.version == t.version() && g.limit == limit) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        int step = 1 << limit;
        int w = std::max(1, t.width() / step), h = std::max(1, t.height() / step);
        const auto& px = t.GetPixels32();
        std::vector<Color32> down;
        const void* data = px.data();
        if (step > 1) {
            down.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) down[static_cast<std::size_t>(y * w + x)] = t.GetPixel32(x * step, y * step);
            data = down.data();
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        bool mips = t.mipmaps && t.filterMode != FilterMode::Point;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint min = !mips ? mag : (t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t.version();
        g.limit = limit;
        ++stats.textureUploads;
        return g.id;
    }

    const GpuMesh* MeshFor(const Mesh& m) {
        GpuMesh& g = meshes[m.uid()];
        g.lastUsed = frame;
        if (g.vao && g.version == m.version()) return &g;
        if (!g.vao) gl::CreateVertexArray(g.vao, g.vbo, g.ibo);
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv();
        const auto& c = m.colors();
        scratch.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            GpuVertex& o = scratch[i];
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 0, -1);
            Vector2 t = i < uv.size() ? uv[i] : Vector2();
            Color32 col = i < c.size() ? Color32(c[i]) : Color32(255, 255, 255, 255);
            o = GpuVertex{{v[i].x, v[i].y, v[i].z}, {nn.x, nn.y, nn.z}, {t.x, t.y}, {col.r, col.g, col.b, col.a}};
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // New storage each time (not a sub-data write): the software renderer may still be drawing last frame
        // from the old one, and writing into it would wait for that.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(GpuVertex)), scratch.data(),
                     g.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
        // A skinned mesh moves its vertices every frame over the same triangles: those are sent again only when
        // they changed.
        if (!g.trianglesSent || g.trianglesVersion != m.trianglesVersion()) {
            indexScratch.clear();
            g.submeshes.clear();
            for (int sm = 0; sm < m.subMeshCount(); ++sm) {
                const auto& tris = m.GetTriangles(sm);
                g.submeshes.emplace_back(static_cast<std::uint32_t>(indexScratch.size()), static_cast<std::uint32_t>(tris.size()));
                for (int i : tris) indexScratch.push_back(static_cast<std::uint32_t>(i));
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(std::uint32_t)),
                         indexScratch.data(), GL_STATIC_DRAW);
            g.trianglesSent = true;
            g.trianglesVersion = m.trianglesVersion();
            ++stats.indexUploads;
        }
        g.version = m.version();
        ++stats.meshUploads;
        return &g;
    }

    static void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // A lamp's pool of light only shows per pixel across big triangles: a wall, the floor, a bed's top. A detailed
    // mesh (a zombie, skinned at any detail level) and a small prop have vertices close enough together that the
    // light worked out at each of them looks the same, and what no per-pixel lamp reaches gains nothing from
    // them; those are drawn with the per-vertex program, which costs far less per pixel on a software renderer.
    // The answer is the per-pixel lamps whose range reaches the item's box, one bit each: its pixels work out
    // only those (a lamp that reaches no point of the box adds nothing to it, per pixel or per vertex).
    std::uint32_t LampsReaching(const DrawItem& d) const {
        if (lights.allLamps == 0 || !d.material->shaderInfo().lit) return 0;
        if (!d.mesh) return lights.allLamps; // lit sprites and text as before
        if (d.mesh->isDynamic() || d.mesh->vertexCount() > kMergeVertices) return 0;
        const Bounds b = TransformBounds(d.mesh->bounds(), d.model);
        if (std::fmax(b.extents.x, std::fmax(b.extents.y, b.extents.z)) * 2.f < kPixelLampSize) return 0;
        std::uint32_t reach = 0;
        for (std::size_t i = 0; i < lights.pixelLamps.size(); ++i) { // the box's nearest point within the range
            const Vector4& lamp = lights.pixelLamps[i];
            if (b.SqrDistance(Vector3(lamp.x, lamp.y, lamp.z)) < lamp.w * lamp.w) reach |= 1u << i;
        }
        return reach;
    }

    void Collect(const ViewPlan& view, const DrawSequence& items) {
        for (const DrawItem& d : items) {
            const Texture2D* tex = TextureOf(d);
            if (d.mesh && d.mesh->vertexCount() <= kMergeVertices) {
                if (!d.mesh->SubmeshDrawable(d.submesh)) continue;
                Merge(d, tex);
            } else if (d.mesh) {
                if (!d.mesh->SubmeshDrawable(d.submesh)) continue;
                const GpuMesh* gm = MeshFor(*d.mesh);
                Instance in;
                FillInstance(d, in);
                const std::uint32_t lamps = LampsReaching(d);
                Batch* last = batches.empty() ? nullptr : &batches.back();
                if (!last || last->kind != BatchKind::Instanced || last->material != d.material || last->texture != tex ||
                    last->mesh != gm || last->submesh != d.submesh || last->lamps != lamps) {
                    batches.push_back(Batch{BatchKind::Instanced, d.material, tex, gm, d.submesh,
                                            static_cast<std::uint32_t>(instances.size()), 0, {}, false, lamps});
                    last = &batches.back();
                }
                instances.push_back(in);
                ++last->count;
            } else {
                Instance in;
                FillInstance(d, in);
                Batch* last = batches.empty() ? nullptr : &batches.back();
                if (!last || last->kind != BatchKind::Dynamic || last->material != d.material || last->texture != tex ||
                    !last->constants.SameConstants(in)) {
                    batches.push_back(Batch{BatchKind::Dynamic, d.material, tex, nullptr, 0,
                                            static_cast<std::uint32_t>(ordered.size()), 0, in, false, LampsReaching(d)});
                    last = &batches.back();
                }
                std::uint32_t end = std::min<std::uint32_t>(d.firstIndex + d.indexCount,
                                                            static_cast<std::uint32_t>(view.indices.size()));
                for (std::uint32_t i = d.firstIndex; i < end; ++i) ordered.push_back(view.indices[i]);
                last->count += end > d.firstIndex ? end - d.firstIndex : 0;
            }
        }
    }

    // Tint and texture scale go into the merged vertices; what stays per draw must then match.
    void Merge(const DrawItem& d, const Texture2D* tex) {
        Instance in;
        FillInstance(d, in);
        bool moving = false;
        std::uint32_t first = merger.Add(d, in.tint, in.st, moving);
        const float white[4] = {1, 1, 1, 1}, identity[4] = {1, 1, 0, 0};
        std::memcpy(in.tint, white, sizeof white);
        std::memcpy(in.st, identity, sizeof identity);
        const std::uint32_t lamps = LampsReaching(d);
        Batch* last = batches.empty() ? nullptr : &batches.back();
        if (!last || last->kind != BatchKind::Merged || last->material != d.material || last->texture != tex ||
            !last->constants.SameConstants(in) || last->moving != moving || last->lamps != lamps) {
            batches.push_back(Batch{BatchKind::Merged, d.material, tex, nullptr, 0, first, 0, in, moving, lamps});
            last = &batches.back();
        }
        last->count += static_cast<std::uint32_t>(d.mesh->GetTriangles(d.submesh).size());
    }

    void SetState(const Material& m) {
        const ShaderInfo& s = m.shaderInfo();
        switch (s.blend) {
        case BlendMode::Opaque:
        case BlendMode::Cutout:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        }
        // "_Cull" as the classic shaders read it: 0 off, 1 front, 2 back.
        int cull = s.cullBack ? 2 : 0;
        // By comparisons, not a cast: a NaN left in the material would make the conversion to int undefined
        // (std::clamp passes NaN through); it reads as 0, off.
        if (const auto* e = m.properties().Find("_Cull"); e && e->kind == MaterialProperties::Kind::Float)
            cull = e->value.x >= 2.f ? 2 : e->value.x >= 1.f ? 1 : 0;
        if (cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
        }
    }

    // The lights, the lamps lit per pixel and how many of them, worked out once a frame: the nearest lamps (they
    // come first among the point lights) as many as the quality level asks for; at the lowest level, and with no
    // lamp in the frame (the street, most benchmarks), every light is worked out per vertex.
    void TakeLights(const FrameGlobals& g) {
        FrameLights& f = lights;
        f = FrameLights();
        f.count = static_cast<int>(std::min<std::size_t>(g.lights.size(), FrameLights::kMax));
        for (int i = 0; i < f.count; ++i) {
            const LightData& l = g.lights[static_cast<std::size_t>(i)];
            const bool directional = l.type == LightType::Directional;
            float* pp = f.pos + i * 4;
            float* dd = f.dir + i * 4;
            float* cc = f.col + i * 4;
            pp[0] = l.position.x; pp[1] = l.position.y; pp[2] = l.position.z; pp[3] = directional ? 0.f : 1.f;
            dd[0] = l.direction.x; dd[1] = l.direction.y; dd[2] = l.direction.z;
            dd[3] = directional ? 0.f : 1.f / std::max(l.range, 1e-4f);
            if (directional && f.firstPoint == i) ++f.firstPoint;
            cc[0] = l.color.r; cc[1] = l.color.g; cc[2] = l.color.b; cc[3] = l.range;
        }
        f.pixelEnd = std::min(f.count, f.firstPoint + std::max(g.pixelLamps, 0));
        for (int i = f.firstPoint; i < f.pixelEnd; ++i) {
            const LightData& l = g.lights[static_cast<std::size_t>(i)];
            f.allLamps |= 1u << f.pixelLamps.size();
            f.pixelLamps.emplace_back(l.position.x, l.position.y, l.position.z, std::fmax(l.range, 0.f));
        }
    }

    std::size_t Slot(const gl::Program& p) const { return static_cast<std::size_t>(&p - programs); }

    // The view's uniforms, given to each program once a view.
    void Use(const gl::Program& p, const ViewPlan& view, const FrameGlobals& g) {
        glUseProgram(p.id);
        std::int64_t& given = uniformsFor[Slot(p)];
        if (given == viewSerial) return;
        given = viewSerial;
        lampsSet[Slot(p)] = 0;
        const Matrix4x4 viewProj = view.projection * view.view;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m.data());
        // Eye depth is minus the eye-space z: the view matrix's third row, negated.
        glUniform4f(p.eyeDepth, -view.view(2, 0), -view.view(2, 1), -view.view(2, 2), -view.view(2, 3));
        glUniform1i(p.tex, 0);
        glUniform3f(p.ambient, g.ambientLight.r, g.ambientLight.g, g.ambientLight.b);
        const FrameLights& f = lights;
        glUniform1i(p.lightCount, f.count);
        glUniform1i(p.firstPoint, f.firstPoint);
        glUniform1i(p.pixelEnd, f.pixelEnd);
        glUniform4fv(p.lightPos, FrameLights::kMax, f.pos);
        glUniform4fv(p.lightDir, FrameLights::kMax, f.dir);
        glUniform4fv(p.lightColor, FrameLights::kMax, f.col);
        glUniform1i(p.fogMode, g.fog ? static_cast<int>(g.fogMode) : 0);
        glUniform4f(p.fogColor, g.fogColor.r, g.fogColor.g, g.fogColor.b, g.fogColor.a);
        glUniform3f(p.fogParams, g.fogDensity, g.fogStart, g.fogEnd);
    }

    // A per-pixel program's own short list of lamps: the ones that reach the batch, packed.
    void SetBatchLamps(const gl::Program& p, std::uint32_t lamps) {
        if (p.pixelLamp < 0 || lampsSet[Slot(p)] == lamps) return;
        lampsSet[Slot(p)] = lamps;
        constexpr int kMax = gl::Variant::kMaxPixelLamps;
        float at[kMax * 4] = {}, colour[kMax * 3] = {};
        int n = 0;
        for (int i = 0; i < static_cast<int>(lights.pixelLamps.size()) && n < kMax; ++i) {
            if (!(lamps & (1u << i))) continue;
            const int k = lights.firstPoint + i;
            const float* pp = lights.pos + k * 4;
            at[n * 4] = pp[0]; at[n * 4 + 1] = pp[1]; at[n * 4 + 2] = pp[2]; at[n * 4 + 3] = lights.dir[k * 4 + 3];
            for (int c = 0; c < 3; ++c) colour[n * 3 + c] = lights.col[k * 4 + c];
            ++n;
        }
        glUniform4fv(p.pixelLamp, n, at);
        glUniform3fv(p.pixelColor, n, colour);
    }

    void SetInstancePointers(std::uint32_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instVbo);
        auto stride = static_cast<GLsizei>(sizeof(Instance));
        std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
        const std::size_t offsets[8] = {offsetof(Instance, model), offsetof(Instance, model) + 16,
                                        offsetof(Instance, model) + 32, offsetof(Instance, model) + 48,
                                        offsetof(Instance, tint), offsetof(Instance, st),
                                        offsetof(Instance, params), offsetof(Instance, edge)};
        for (GLuint i = 0; i < 8; ++i) {
            glEnableVertexAttribArray(Attrib::kModel0 + i);
            glVertexAttribPointer(Attrib::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsets[i]));
            glVertexAttribDivisor(Attrib::kModel0 + i, 1);
        }
    }

    static void SetConstants(const Instance& in) {
        static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (GLuint i = 0; i < 8; ++i) glDisableVertexAttribArray(Attrib::kModel0 + i);
        for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(Attrib::kModel0 + i, identity + i * 4);
        glVertexAttrib4fv(Attrib::kTint, in.tint);
        glVertexAttrib4fv(Attrib::kST, in.st);
        glVertexAttrib4fv(Attrib::kParams, in.params);
        glVertexAttrib4fv(Attrib::kEdge, in.edge);
    }

    void Evict() {
        // Meshes and textures no draw has used for a while are released (their owners may be gone).
        if (frame % 60 != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > 300) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > 300) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    glGenBuffers(1, &s.instVbo);
    // Dynamic vertices share the mesh layout: position, normal, uv, colour.
    static_assert(sizeof(DynVertex) == sizeof(GpuVertex), "dynamic vertices upload as they are");
    gl::CreateVertexArray(s.dynVao, s.dynVbo, s.dynIbo);
    glBindVertexArray(0);
    // The plain lit program decides whether this context can draw at all.
    s.ok = s.ProgramFor(Material("Standard"), true) != nullptr;
    glFrontFace(GL_CW); // clockwise triangles face the viewer
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

GLRenderer::~GLRenderer() {
    Impl& s = *impl_;
    for (auto& [id, m] : s.meshes) Impl::Release(m);
    for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
    for (auto& p : s.programs) if (p.id) glDeleteProgram(p.id);
    glDeleteVertexArrays(1, &s.dynVao);
    GLuint buffers[3] = {s.dynVbo, s.dynIbo, s.instVbo};
    glDeleteBuffers(3, buffers);
}

bool GLRenderer::ok() const { return impl_->ok; }
const GLRenderer::Stats& GLRenderer::lastFrameStats() const { return impl_->last; }

void GLRenderer::BeginFrame(const FrameGlobals& g) {
    Impl& s = *impl_;
    ++s.frame;
    s.TakeLights(g);
    s.stats = Stats();
    s.merger.BeginFrame();
    // Whatever no camera covers stays black (cleared before the first view that leaves some of it, or at the
    // end of a frame that drew no view).
    s.frameClearDue = true;
}

void GLRenderer::DrawView(const ViewPlan& view, const FrameGlobals& g) {
    Impl& s = *impl_;
    if (!s.ok) return;
    auto x = static_cast<GLint>(std::lround(view.pixelRect.x)), y = static_cast<GLint>(std::lround(view.pixelRect.y));
    auto w = static_cast<GLsizei>(std::lround(view.pixelRect.width)), h = static_cast<GLsizei>(std::lround(view.pixelRect.height));
    if (w <= 0 || h <= 0) return;
    if (s.frameClearDue) {
        const bool clearsColour = view.clearFlags == CameraClearFlags::Skybox || view.clearFlags == CameraClearFlags::SolidColor;
        const bool coversWindow = x <= 0 && y <= 0 && x + w >= Screen::width() && y + h >= Screen::height();
        if (clearsColour && coversWindow) s.frameClearDue = false;
        else s.ClearFrame();
    }
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++s.stats.clears;
        break;
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        ++s.stats.clears;
        break;
    case CameraClearFlags::Nothing: break;
    }

    ++s.viewSerial;
    s.batches.clear();
    s.instances.clear();
    s.ordered.clear();
    s.merger.BeginView();
    s.Collect(view, view.opaque);
    s.Collect(view, view.transparent);
    const gl::MeshMerger::Arrays merged = s.merger.EndView();
    if (merged.stillSent) ++s.stats.mergedUploads;
    s.stats.movingMerged += merged.movingItems;

    glBindBuffer(GL_ARRAY_BUFFER, s.instVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Instance)), s.instances.data(), GL_STREAM_DRAW);
    glBindVertexArray(s.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(view.vertices.size() * sizeof(DynVertex)), view.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.ordered.size() * sizeof(std::uint32_t)), s.ordered.data(), GL_STREAM_DRAW);

    const gl::Program* current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : s.batches) {
        if (b.count == 0) continue;
        const gl::Program* p = s.ProgramFor(*b.material, b.texture != nullptr, b.kind == BatchKind::Instanced, b.lamps);
        if (!p) continue;
        if (p != current) {
            s.Use(*p, view, g);
            current = p;
        }
        if (b.lamps) s.SetBatchLamps(*p, b.lamps);
        s.SetState(*b.material);
        glUniform1i(p->additive, b.material->shaderInfo().blend == BlendMode::Additive ? 1 : 0);
        if (b.texture) glBindTexture(GL_TEXTURE_2D, s.TextureId(*b.texture));
        if (b.kind != BatchKind::Instanced) {
            glBindVertexArray(b.kind != BatchKind::Merged ? s.dynVao : b.moving ? merged.moving : merged.still);
            Impl::SetConstants(b.constants);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(b.first) * sizeof(std::uint32_t)));
            s.stats.triangles += static_cast<int>(b.count / 3);
        } else {
            const auto& sub = b.mesh->submeshes[static_cast<std::size_t>(b.submesh)];
            glBindVertexArray(b.mesh->vao);
            s.SetInstancePointers(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.second), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<std::size_t>(sub.first) * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(b.count));
            s.stats.instances += static_cast<int>(b.count);
            s.stats.triangles += static_cast<int>(sub.second / 3 * b.count);
        }
        ++s.stats.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    s.stats.drawCalls += s.imageEffects.Apply(view, x, y, w, h);
}

void GLRenderer::EndFrame() {
    Impl& s = *impl_;
    if (s.frameClearDue) s.ClearFrame();
    s.Evict();
    s.last = s.stats;
}

} // namespace dg
