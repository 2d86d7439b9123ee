/*
 * Runs the frame in a fixed order: particle systems, renderer preparation, frame globals, then one
 * view per camera and eye. For a view, renderers that pass the layer, LOD and frustum tests append
 * items through a DrawContext, and the items are sorted by rearranging index lists. One
 * GraphicsState holds the back end, the statistics and the buffers reused between views. The
 * single ViewPlan in it is refilled each time, so what DrawView receives lasts only until the next
 * view is built. Static initialisation registers the walk and the reset of the render lists and
 * caches with the engine.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/xr/XRSettings.h"

namespace dg {
namespace {

// The sort keys of the two drawing orders, small so that the sort moves and compares little: the fields the
// order reads, copied out of the item, and the item's index as the last tie-break (one renderer may add the same
// submesh twice).
struct OpaqueKey {
    // Distance is no part of this key: within a queue, items sharing a material and then a mesh
    // end up side by side, which saves state changes between draws.
    int queue, submesh;
    std::uint64_t material, mesh;
    std::int64_t order;
    std::uint32_t index;
    // The index differs for every item of a view, so no two keys are equal and the unstable
    // std::sort still gives one definite order.
    bool operator<(const OpaqueKey& o) const {
        if (queue != o.queue) return queue < o.queue;
        if (material != o.material) return material < o.material;
        if (mesh != o.mesh) return mesh < o.mesh;
        if (submesh != o.submesh) return submesh < o.submesh;
        if (order != o.order) return order < o.order;
        return index < o.index;
    }
};

// The sorting layer outranks everything else: an item in layer 1 at distance 50 is drawn after one
// in layer 0 at distance 2, though it is farther away.
struct TransparentKey {
    int sortingLayer, sortingOrder, queue;
    float distance; // never NaN (ItemFor)
    std::int64_t order;
    std::uint32_t index;
    bool operator<(const TransparentKey& o) const {
        if (sortingLayer != o.sortingLayer) return sortingLayer < o.sortingLayer;
        if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
        if (queue != o.queue) return queue < o.queue;
        // The one reversed comparison: the farther item goes first, so distance 12 is drawn before
        // distance 5 and the nearer one blends over it.
        if (distance != o.distance) return distance > o.distance;
        if (order != o.order) return order < o.order;
        return index < o.index;
    }
};

struct SortScratch {
    std::vector<OpaqueKey> opaque;
    std::vector<TransparentKey> transparent;
};

struct GraphicsState {
    std::shared_ptr<RenderBackend> backend;
    // Always present, so backend() has something to return by reference. RenderBackend's own
    // methods are empty, which makes the plain base class the null back end.
    std::shared_ptr<RenderBackend> nullBackend = std::make_shared<RenderBackend>();
    Graphics::Stats stats;
    // Goes up by one for each view collected. LOD marks carry the stamp of the view they were made
    // for, so marks from earlier views lapse without being cleared.
    std::uint64_t viewStamp = 0;
    ViewPlan view; // reused from view to view, so its lists keep their capacity
    SortScratch sort;
    std::vector<Renderer*> renderers;
    std::vector<ParticleSystem*> particles;
};

GraphicsState& S() {
    // Created on first use and never deleted, so it can be reached during static initialisation
    // and at process exit in any order.
    static auto* s = new GraphicsState();
    return *s;
}

// The value is never read; the initialiser runs for its side effects, the two registrations. The
// default materials below keep their own references, so clearing the material cache does not free
// them.
const bool g_hooked [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Render, [] { Graphics::RenderFrame(); });
    Engine::AddSystem(Phase::Reset, [] {
        RenderWorld::ClearRenderers();
        RenderWorld::cameras().Clear();
        RenderWorld::lights().Clear();
        RenderWorld::particleSystems().Clear();
        RenderWorld::lodGroups().Clear();
        Mesh::ClearCache();
        Material::ClearCache();
        Texture2D::ClearCache();
    });
    return true;
}();

// The six planes of a view-projection matrix, each as (normal, distance) with the inside positive.
struct Frustum {
    // The planes are not normalised. Intersects only looks at the sign of d + r, and both terms
    // scale with the length of the normal.
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // A point is inside the clip volume when -w <= x <= w, and likewise for y and z, so each
        // plane is the w row plus or minus another row. With r0 = (0.5, 0, 0, 0) and r3 = (0, 0,
        // 0, 1), plane 0 is (0.5, 0, 0, 1), which holds for x >= -2.
        auto add = [](Vector4 a, Vector4 b, float s) { return Vector4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w); };
        planes[0] = add(r3, r0, 1.f);
        planes[1] = add(r3, r0, -1.f);
        planes[2] = add(r3, r1, 1.f);
        planes[3] = add(r3, r1, -1.f);
        planes[4] = add(r3, r2, 1.f);
        planes[5] = add(r3, r2, -1.f);
    }
    // r is how far the box reaches along the plane's normal, so d + r belongs to its innermost
    // corner. Against the plane (0.5, 0, 0, 1), a box at x = -3 with extent 0.5 gives -0.5 + 0.25
    // < 0 and is out; with extent 1 it gives 0 and stays. A box outside the volume near an edge
    // can still pass all six planes, which costs a draw but loses nothing visible.
    bool Intersects(const Bounds& b) const {
        const Vector3& c = b.center;
        const Vector3& e = b.extents;
        if (!std::isfinite(c.x + c.y + c.z + e.x + e.y + e.z)) return true; // cannot tell: draw it
        for (const Vector4& p : planes) {
            float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
            float r = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
            if (d + r < 0.f) return false;
        }
        return true;
    }
};

// Without a back end only the frame number counts: nothing reads the lights.
FrameGlobals BuildGlobals(bool drawing) {
    FrameGlobals g;
    g.fog = RenderSettings::fog;
    g.fogColor = RenderSettings::fogColor;
    g.fogMode = RenderSettings::fogMode;
    g.fogDensity = RenderSettings::fogDensity;
    g.fogStart = RenderSettings::fogStartDistance;
    g.fogEnd = RenderSettings::fogEndDistance;
    g.ambientLight = RenderSettings::ambientLight;
    g.frame = Time::frameCount();
    if (!drawing) return g;
    Camera* main = Camera::main();
    // Lamps are ranked by their distance from the main camera, or from the world origin when there
    // is none. The one ranking serves every camera of the frame.
    Vector3 eye = main ? main->transform()->position() : Vector3::zero();
    struct Ranked { float score; LightData data; };
    std::vector<Ranked> ranked;
    for (Light* l : RenderWorld::lights().items()) {
        // Written as a negation so that NaN is rejected along with zero and negative values; a NaN
        // score would break the ordering of the sort below.
        if (!(l->intensity > 0.f) || !std::isfinite(l->intensity)) continue;
        LightData d;
        d.type = l->type;
        d.position = l->transform()->position();
        d.direction = l->transform()->forward();
        d.color = l->color * l->intensity;
        d.color.a = 1.f;
        d.range = std::isfinite(l->range) && l->range > 0.f ? l->range : 0.f;
        // A lamp's score falls with distance: intensity 2 at 3 units scores 2 / (1 + 3) = 0.5,
        // below intensity 1 at the eye, which scores 1. The added 1 keeps the divisor from
        // reaching zero.
        float score = l->intensity;
        if (l->type == LightType::Directional) score += 1e6f; // directional lights always come first
        else score /= 1.f + Vector3::Distance(d.position, eye);
        ranked.push_back({score, d});
    }
    // Stable, so lights with equal scores keep their list order and do not trade places at the cap
    // from one frame to the next.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.score > b.score; });
    // Every light the shaders can take is lit; the quality level only decides how many lamps get the per-pixel
    // work, so a lower level dims no corner of the place.
    const std::size_t cap = FrameGlobals::kMaxLights;
    for (std::size_t i = 0; i < ranked.size() && i < cap; ++i) g.lights.push_back(ranked[i].data);
    g.pixelLamps = std::clamp(QualitySettings::pixelLightCount, 0, FrameGlobals::kMaxLights - 1);
    return g;
}

// Liveness and the enabled flag are read just before each call, so a listener switched off by an
// earlier one is skipped in the same round.
template <class F>
void ForEachCameraListener(Camera* cam, F&& f) {
    for (auto& c : cam->gameObject()->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* l = dynamic_cast<CameraEvents*>(c.get())) GuardedCall(c.get(), "camera event", [&] { f(*l); });
    }
}

// Only the index lists are rearranged; the items stay where they are, so an index keeps naming the
// same item. Each list gets one key per entry, which lets the sorted indices be written back over
// it.
void SortView(ViewPlan& v, SortScratch& scratch) {
    auto& ok = scratch.opaque;
    ok.clear();
    for (std::uint32_t i : v.opaque.order()) {
        const DrawItem& d = v.items[i];
        // Dynamic geometry has no mesh and takes mesh id 0, so it stays together within its
        // material.
        ok.push_back({d.queue, d.submesh, d.material->uid(), d.mesh ? d.mesh->uid() : 0, d.order, i});
    }
    std::sort(ok.begin(), ok.end());
    for (std::size_t i = 0; i < ok.size(); ++i) v.opaque.order()[i] = ok[i].index;

    auto& tk = scratch.transparent;
    tk.clear();
    for (std::uint32_t i : v.transparent.order()) {
        const DrawItem& d = v.items[i];
        tk.push_back({d.sortingLayer, d.sortingOrder, d.queue, d.distance, d.order, i});
    }
    std::sort(tk.begin(), tk.end());
    for (std::size_t i = 0; i < tk.size(); ++i) v.transparent.order()[i] = tk[i].index;
}

// With no back end attached nothing is drawn, so nothing is culled, collected or sorted: the view keeps only
// its camera values, for the camera's listeners. `collect` is false then.
void BuildView(Camera* cam, MonoOrStereoscopicEye eye, GraphicsState& s, bool collect) {
    ViewPlan& v = s.view;
    v.camera = cam;
    v.eye = eye;
    v.pixelRect = cam->GetStereoPixelRect(eye);
    v.view = cam->GetStereoViewMatrix(eye);
    v.projection = cam->GetStereoProjectionMatrix(eye);
    v.clearFlags = cam->clearFlags;
    v.backgroundColor = cam->backgroundColor;
    // These lists are cleared together because they refer to each other: the order lists hold
    // positions in items, and indices point into vertices.
    v.items.clear();
    v.opaque.order().clear();
    v.transparent.order().clear();
    v.vertices.clear();
    v.indices.clear();
    v.culled = 0;

    const Transform* t = cam->transform();
    Vector3 right = t->right(), up = t->up(), forward = t->forward();
    Vector3 eyePos = t->position();
    // Each eye sits half the separation from the centre: 0.06 puts the left eye 0.03 to the left
    // and the right eye 0.03 to the right.
    if (eye != MonoOrStereoscopicEye::Mono)
        eyePos += right * ((eye == MonoOrStereoscopicEye::Left ? -0.5f : 0.5f) * cam->stereoSeparation);
    v.eyePosition = eyePos;
    if (!collect) return;

    // The LOD groups must run before the renderer loop, which compares the stamps on each renderer
    // with this one.
    std::uint64_t stamp = ++s.viewStamp;
    for (LODGroup* g : RenderWorld::lodGroups().items()) g->ApplyForView(*cam, eyePos, stamp);

    // Multiplying projection by view gives planes in world space, so bounds are tested without
    // transforming them.
    Frustum frustum(v.projection * v.view);
    auto mask = static_cast<std::uint32_t>(cam->cullingMask);
    DrawContext ctx{v, *cam, eyePos, forward, up, right, Time::frameCount()};
    ctx.PrepareCamera();
    for (Renderer* r : RenderWorld::renderers()) {
        int layer = r->gameObject()->layer();
        // The cheap tests come first and the bounds are asked for last. A renderer hidden by one
        // LOD group but shown by another in this view is kept. The culled count therefore covers
        // layer and LOD rejections as well as the frustum.
        if (!((mask >> static_cast<unsigned>(layer)) & 1u) ||
            (r->lodHiddenStamp_ == stamp && r->lodShownStamp_ != stamp) || !frustum.Intersects(r->bounds())) {
            ++v.culled;
            continue;
        }
        r->lastDrawnFrame_ = ctx.frame;
        GuardedCall(r, "Collect", [&] { r->Collect(ctx); });
    }
    SortView(v, s.sort);
}

std::shared_ptr<Material> MakeDefault(const char* shader, const char* name) {
    auto m = std::make_shared<Material>(shader);
    m->name = name;
    return m;
}

} // namespace

// ---- DrawContext ----------------------------------------------------------------------------------------

namespace {
// Fills a new item of the view in place (a local copy would be moved into the list twice over).
DrawItem& NewItem(ViewPlan& view, const Renderer& r, const Material* m, const Vector3& centre, const Vector3& eye) {
    // Taken before the item is added, so it equals the item's position: with 7 items already
    // there, the new one is number 7.
    auto index = static_cast<std::uint32_t>(view.items.size());
    DrawItem& d = view.items.emplace_back();
    d.renderer = &r;
    d.material = m;
    // Points into the renderer rather than copying, as do the material and mesh pointers, so those
    // objects must stay alive and in place until the view is drawn.
    d.block = r.HasPropertyBlock() ? &r.propertyBlock().properties() : nullptr;
    d.queue = m->renderQueue();
    d.sortingLayer = r.sortingLayerID();
    d.sortingOrder = r.sortingOrder;
    d.distance = Vector3::Distance(centre, eye);
    // A renderer at a NaN position sorts as the nearest: a NaN distance would break the sort's ordering.
    if (std::isnan(d.distance)) d.distance = 0.f;
    // The instance id settles ties the same way in each frame. Below, queue 2500 still goes to the
    // opaque list and 2501 to the transparent one.
    d.order = r.GetInstanceID();
    (d.queue <= 2500 ? view.opaque : view.transparent).order().push_back(index);
    return d;
}
} // namespace

void DrawContext::PrepareCamera() {
    orthographic = camera.orthographic;
    orthographicHeight = 2.f * camera.orthographicSize;
    viewHeightPerDistance = camera.ViewHeightPerDistance();
}

// Takes the share of the view's height at that distance and scales it to pixels: with 1 unit of
// height per unit of distance, something 2 across at distance 10 fills 2 / 10 of a 1000 pixel
// view, or 200. The negated test also turns a NaN height into the largest float.
float DrawContext::PixelHeight(const Vector3& centre, float worldSize) const {
    // A context made without PrepareCamera asks the camera each time.
    float viewHeight = orthographic                    ? orthographicHeight
                       : viewHeightPerDistance > 0.f ? Vector3::Distance(centre, eye) * viewHeightPerDistance
                                                     : camera.ViewHeightAt(centre, eye);
    // Closer than the view can measure: as large as can be.
    if (!(viewHeight > 1e-6f)) return std::numeric_limits<float>::max();
    return worldSize / viewHeight * view.pixelRect.height;
}

DrawItem& DrawContext::AddMesh(const Renderer& r, const Mesh& mesh, int submesh, const Matrix4x4& model,
                               const Material* m, const Vector3& centre) {
    DrawItem& d = NewItem(view, r, m, centre, eye);
    d.mesh = &mesh;
    d.submesh = submesh;
    d.model = model;
    return d;
}

DrawItem* DrawContext::AddDynamic(const Renderer& r, const Material* m, std::uint32_t firstIndex, const Vector3& centre) {
    // firstIndex has to be read before the geometry is appended. Starting at 12 and adding two
    // quads brings the count to 24, so the item covers 12 indices.
    if (FirstIndex() <= firstIndex) return nullptr;
    DrawItem& d = NewItem(view, r, m, centre, eye);
    d.firstIndex = firstIndex;
    d.indexCount = FirstIndex() - firstIndex;
    return &d;
}

// Indices are absolute positions in the view's vertex list: with base 8 the triangles are 8, 10, 9
// and 9, 10, 11, sharing the diagonal from lower-right to upper-left.
void DrawContext::AddQuad(const DynVertex& ll, const DynVertex& lr, const DynVertex& ul, const DynVertex& ur) {
    auto base = BaseVertex();
    view.vertices.push_back(ll);
    view.vertices.push_back(lr);
    view.vertices.push_back(ul);
    view.vertices.push_back(ur);
    // Clockwise as seen from the front, like every mesh.
    view.indices.insert(view.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
}

// ---- Graphics -------------------------------------------------------------------------------------------

void Graphics::SetBackend(std::shared_ptr<RenderBackend> backend) { S().backend = std::move(backend); }

RenderBackend& Graphics::backend() {
    GraphicsState& s = S();
    return s.backend ? *s.backend : *s.nullBackend;
}

const Graphics::Stats& Graphics::lastFrameStats() { return S().stats; }

void Graphics::RenderFrame() {
    GraphicsState& s = S();
    RenderSettings::SyncWithActiveScene();
    // Counted locally and published at the end, so a hook asking for lastFrameStats during the
    // walk gets the previous frame's numbers.
    Stats stats;

    // Simulation first, drawn or not. Copies: a hook may enable or disable components.
    s.particles = RenderWorld::particleSystems().items();
    for (ParticleSystem* p : s.particles) {
        // The object's liveness: ParticleSystem::IsAlive (particles left, with children) hides Object's, and
        // walking every system's children each frame cost more than simulating them.
        if (!p->Object::IsAlive()) continue;
        GuardedCall(p, "ParticleSystem", [p] { p->AdvanceFrame(); });
        stats.particles += p->particleCount();
    }
    const bool drawing = s.backend != nullptr;
    s.renderers = RenderWorld::preparers().items();
    for (Renderer* r : s.renderers) {
        if (!drawing && r->PreparesForDrawingOnly()) continue;
        if (r->IsAlive()) GuardedCall(r, "PrepareFrame", [r] { r->PrepareFrame(); });
    }

    // Built after particles and renderers have updated, so lights they moved are seen where they
    // now stand. Camera listeners run later, and a fog or light change made there waits for the
    // next frame.
    FrameGlobals globals = BuildGlobals(drawing);
    RenderBackend& out = backend();
    out.BeginFrame(globals);
    std::vector<Camera*> cams = RenderWorld::cameras().items();
    // Lower depth draws first, so higher cameras land on top; equal depths keep their list order.
    // The list is a copy, since listeners may enable or disable cameras, and each camera's state
    // is checked again at its turn.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : cams) {
        if (!cam->IsAlive() || !cam->isActiveAndEnabled()) continue;
        static constexpr MonoOrStereoscopicEye kMono[] = {MonoOrStereoscopicEye::Mono};
        static constexpr MonoOrStereoscopicEye kStereo[] = {MonoOrStereoscopicEye::Left, MonoOrStereoscopicEye::Right};
        std::span<const MonoOrStereoscopicEye> eyes = kMono;
        if (cam->stereoEnabled()) eyes = kStereo;
        for (MonoOrStereoscopicEye eye : eyes) {
            cam->BeginEye(eye);
            ForEachCameraListener(cam, [](CameraEvents& l) { l.OnPreCull(); });
            if (!cam->IsAlive()) break;
            // OnPreCull has to come before this, as the plan copies the camera's matrices and
            // clear settings here. By OnPreRender the items are fixed, and moving an object no
            // longer changes this view.
            BuildView(cam, eye, s, drawing);
            ForEachCameraListener(cam, [](CameraEvents& l) { l.OnPreRender(); });
            out.DrawView(s.view, globals);
            ++stats.views;
            // Counts per view, so an object drawn for both eyes adds its items twice.
            stats.items += static_cast<int>(s.view.items.size());
            stats.culled += s.view.culled;
            ForEachCameraListener(cam, [](CameraEvents& l) { l.OnPostRender(); });
            cam->EndEye();
        }
    }
    out.EndFrame();
    s.stats = stats;
}

const std::shared_ptr<Material>& Graphics::DefaultMeshMaterial() {
    // The pointer is never freed, so the returned reference holds until the process ends. All
    // callers share this one material, and a change to it shows in everything that uses it.
    static const auto* m = new std::shared_ptr<Material>(MakeDefault("Standard", "Default-Material"));
    return *m;
}
const std::shared_ptr<Material>& Graphics::DefaultSpriteMaterial() {
    static const auto* m = new std::shared_ptr<Material>(MakeDefault("Sprites/Default", "Sprites-Default"));
    return *m;
}
const std::shared_ptr<Material>& Graphics::DefaultLineMaterial() {
    static const auto* m = new std::shared_ptr<Material>(MakeDefault("Sprites/Default", "Default-Line"));
    return *m;
}
const std::shared_ptr<Material>& Graphics::DefaultParticleMaterial() {
    static const auto* m = new std::shared_ptr<Material>([] {
        auto mat = MakeDefault("Particles/Alpha Blended", "Default-Particle");
        // A soft round dot, white, fading to clear at the rim.
        const int n = 64;
        auto tex = std::make_shared<Texture2D>(n, n);
        tex->name = "Default-Particle";
        tex->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples pixel centres on a -1 to 1 square: column 0 gives -0.984375 and column
                // 63 gives 0.984375, so the dot is symmetric.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f, dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                float a = Mathf::Clamp01(1.f - std::sqrt(dx * dx + dy * dy));
                // Smooths the linear falloff so it flattens at the centre and the rim: 0.5 stays
                // 0.5, while 0.25 drops to 0.15625. The corners lie beyond radius 1 and were
                // clamped to 0.
                tex->SetPixel(x, y, Color(1, 1, 1, a * a * (3.f - 2.f * a)));
            }
        }
        mat->set_mainTexture(tex);
        return mat;
    }());
    return *m;
}

} // namespace dg
