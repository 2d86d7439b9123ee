/*
 * Lays out, collects and draws the widget trees of the registered roots. Refresh runs Layout,
 * which sizes and places objects from the top of each tree, and then Collect, which gives each
 * active root its drawables in depth order with their alpha, flags and clip, and builds batches
 * when geometry is wanted. World roots are handed to a UIWorldRenderer, while BuildScreenView
 * joins the batches of the screen roots into one view. The steps share one UIState, and the clip
 * indexes held by drawables refer to its latest collection.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIKind.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIStretch.h"
#include "engine/ui/UIWorldRenderer.h"

namespace dg {
namespace {

// roots lasts from frame to frame, while clips, screen and stats are refilled by each Collect.
// scratch and screenView are kept so that their buffers are reused.
struct UIState {
    std::vector<UISystem::Clip> clips; // of this collection
    std::vector<UIDrawRoot*> roots;
    std::vector<UIDrawRoot*> screen;
    UIGeometry scratch;
    ViewPlan screenView;
    UISystem::Stats stats;
    // Raised by each Collect and stamped on the roots and drawables it reaches; an older stamp
    // means the last collection passed them by.
    std::uint64_t pass = 0;
};

UIState& S() {
    // Made on first use and never deleted, so it can be reached during static initialisation and
    // at exit.
    static auto* s = new UIState();
    return *s;
}

// Its initialiser registers the systems when the program loads; the value itself is never read.
const bool g_hooked [[maybe_unused]] = [] {
    // Before the frame walk (order 0), so world roots have their batches when the cameras ask; the screen
    // view goes after it, over everything the cameras drew.
    Engine::AddSystem(Phase::Render, [] { UISystem::Refresh(); }, -100);
    Engine::AddSystem(Phase::Render, [] {
        if (!UISystem::BackendDraws()) return;
        const ViewPlan& v = UISystem::BuildScreenView();
        if (!v.transparent.empty()) Graphics::backend().DrawView(v, FrameGlobals{});
    }, 100);
    // Both lists hold plain pointers and own nothing, so a reset only has to empty them.
    Engine::AddSystem(Phase::Reset, [] {
        S().roots.clear();
        S().screen.clear();
    });
    return true;
}();

// Looks at the component alone. The walks test separately whether its object is active.
bool Usable(const Component* c) { return c->IsAlive() && c->enabled(); }

using namespace ui;

template <class T>
T* EnabledOn(const GameObject* g, std::uint16_t kind) {
    // Unlike FirstOfKind, this goes past a disabled component to a later enabled one. The
    // static_cast is unchecked, so T must be a base of every kind in the mask; that is why
    // LayoutTop, which asks for two kinds, uses Component.
    for (const auto& c : g->components())
        if ((KindOf(c.get()) & kind) && Usable(c.get())) return static_cast<T*>(c.get());
    return nullptr;
}

// ---- layout ----

void LayoutObject(GameObject* g) {
    if (!g->activeInHierarchy()) return;
    // Controllers and the anchor are held back until all components have been seen, so the anchor
    // works with the size set by a stretch that comes after it in the list. At most four
    // controllers run per object, and of several anchors the last one counts.
    UILayoutController* controllers[4];
    UIAnchor* anchor = nullptr;
    int n = 0;
    // Size before place: a stretch first, the rect transform and the anchor after it, then the children.
    for (const auto& c : g->components()) {
        std::uint16_t k = KindOf(c.get());
        if (!(k & (kRect | kStretch | kAnchor | kLayout)) || !Usable(c.get())) continue;
        if (k & kRect) static_cast<RectTransform*>(c.get())->Apply();
        else if (k & kStretch) static_cast<UIStretch*>(c.get())->Apply();
        else if (k & kAnchor) anchor = static_cast<UIAnchor*>(c.get());
        else if (n < 4) controllers[n++] = static_cast<UILayoutController*>(c.get());
    }
    if (anchor) anchor->Apply();
    for (int i = 0; i < n; ++i) controllers[i]->LayoutChildren();
    Transform* t = g->transform();
    // Children follow once their parent is finished, so whatever they read from it is already this
    // frame's.
    for (int i = 0; i < t->childCount(); ++i) LayoutObject(t->GetChild(i)->gameObject());
}

// The top of the tree a root is laid out from: its UIRoot, else its outermost root.
Transform* LayoutTop(UIDrawRoot* r) {
    Transform* top = r->transform();
    for (Transform* t = top->parent(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        // Overwritten at each match on the way up, so the outermost is what remains. Nested panels
        // thus agree on one top, which lets Layout drop the repeats.
        if (EnabledOn<Component>(g, kRoot | kUIRoot)) top = t;
    }
    if (UIRoot* ui = EnabledOn<UIRoot>(top->gameObject(), kUIRoot)) return ui->transform();
    return top;
}

// ---- collection ----

struct Walk {
    UIDrawRoot* root;
    // From world space to the root's space, applied after each object's own matrix. Collect sets
    // it for screen roots only.
    Matrix4x4 toSpace;
    std::vector<UIDrawable*>& out;
};

// A new clipping rectangle in the plane of `mask`, cut to the one above it (carried into this plane as the box
// around its corners).
int AddClip(const Transform& mask, Rect rect, int outer, const Matrix4x4& toSpace) {
    UIState& s = S();
    // maskToRoot is stored as well because clipped vertices are left in the mask's plane, and
    // BuildGeometry carries them to the root from there.
    UISystem::Clip c{rect, mask.worldToLocalMatrix(), toSpace * mask.localToWorldMatrix()};
    if (outer >= 0) {
        const UISystem::Clip& o = s.clips[static_cast<std::size_t>(outer)];
        // From the outer mask's plane to the world, then into this one's.
        Matrix4x4 outerToHere = c.worldToMask * o.worldToMask.inverse();
        // An inside-out box, so the first corner sets all four limits. When the masks are turned
        // against each other, the box is larger than the outer rectangle itself.
        float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
        const Vector3 corners[4] = {{o.rect.xMin(), o.rect.yMin(), 0}, {o.rect.xMax(), o.rect.yMin(), 0},
                                    {o.rect.xMin(), o.rect.yMax(), 0}, {o.rect.xMax(), o.rect.yMax(), 0}};
        for (const Vector3& p : corners) {
            Vector3 q = outerToHere.MultiplyPoint3x4(p);
            x0 = std::fmin(x0, q.x); y0 = std::fmin(y0, q.y); x1 = std::fmax(x1, q.x); y1 = std::fmax(y1, q.y);
        }
        float lx = std::fmax(rect.xMin(), x0), ly = std::fmax(rect.yMin(), y0);
        float hx = std::fmin(rect.xMax(), x1), hy = std::fmin(rect.yMax(), y1);
        // A rect from 0 to 100 under an outer one from 60 to 160 keeps x 60 and width 40. Under
        // one from 150 to 200 the width would be -50, and the fmax makes it 0.
        c.rect = {lx, ly, std::fmax(0.f, hx - lx), std::fmax(0.f, hy - ly)};
    }
    s.clips.push_back(c);
    // An index is handed out and not a pointer, because the vector may move its clips as it grows.
    return static_cast<int>(s.clips.size()) - 1;
}

void CollectObject(Walk& w, GameObject* g, float alpha, bool blocks, bool interactable, bool isRoot, int clip) {
    // Leaves out the whole subtree; drawables there keep the values of an earlier pass.
    if (!g->activeInHierarchy()) return;
    if (!isRoot && EnabledOn<UIDrawRoot>(g, kRoot)) return; // a nested root draws its own part
    if (isRoot) {
        if (auto* p = EnabledOn<UIPanel>(g, kPanel); p && p->clipping == UIPanel::Clipping::SoftClip) {
            const Vector4& r = p->baseClipRegion;
            // From centre and size to corner and size: the default region (0, 0, 300, 200) becomes
            // x -150, y -100, width 300, height 200.
            clip = AddClip(*g->transform(), {r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.z, r.w}, clip, w.toSpace);
        }
    }
    // Comes after the panel's own clip, so a mask on the same object narrows it further. The mask
    // also cuts the drawables on its own object.
    if (EnabledOn<RectMask2D>(g, kMask))
        if (auto* rt = FirstOfKind<RectTransform>(g, kRect)) clip = AddClip(*g->transform(), rt->rect(), clip, w.toSpace);
    std::size_t first = w.out.size();
    for (const auto& c : g->components()) {
        std::uint16_t k = KindOf(c.get());
        if (!(k & (kGroup | kDrawable)) || !Usable(c.get())) continue;
        if (k & kGroup) {
            if (isRoot) continue;
            auto* grp = static_cast<CanvasGroup*>(c.get());
            // Under an alpha of 0.5 a group of 0.8 gives 0.4, or 0.8 when it ignores its parents.
            alpha = grp->ignoreParentGroups ? grp->alpha : alpha * grp->alpha;
            blocks = grp->ignoreParentGroups ? grp->blocksRaycasts : blocks && grp->blocksRaycasts;
            interactable = grp->ignoreParentGroups ? grp->interactable : interactable && grp->interactable;
        } else {
            w.out.push_back(static_cast<UIDrawable*>(c.get()));
        }
    }
    // A group applies to the drawables on its own object too, whatever the order of the components.
    for (std::size_t i = first; i < w.out.size(); ++i) {
        UIDrawable* d = w.out[i];
        d->treeAlpha_ = alpha;
        d->finalAlpha_ = alpha * d->color.a;
        d->blocksRaycasts_ = blocks;
        d->interactable_ = interactable;
        d->root_ = w.root;
        d->toRoot_ = w.toSpace * g->transform()->localToWorldMatrix();
        d->layoutFrame_ = S().pass;
        d->clip_ = clip;
    }
    // Alpha, flags and clip go down by value, so what one child's groups and masks change does not
    // reach its siblings.
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CollectObject(w, t->GetChild(i)->gameObject(), alpha, blocks, interactable, false, clip);
}

// Alpha and flags of the panels and groups strictly above a root.
void AboveRoot(const UIDrawRoot* r, float& alpha, bool& blocks, bool& interactable) {
    std::vector<GameObject*> chain;
    for (Transform* t = r->transform()->parent(); t; t = t->parent()) chain.push_back(t->gameObject());
    // From the top down, so that ignoreParentGroups cuts off what is above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& c : (*it)->components()) {
            std::uint16_t k = KindOf(c.get());
            if (!(k & (kPanel | kGroup)) || !Usable(c.get())) continue;
            // A panel scales the alpha only; the pointer flags are left to groups.
            if (k & kPanel) alpha *= static_cast<UIPanel*>(c.get())->alpha;
            if (k & kGroup) {
                auto* g = static_cast<CanvasGroup*>(c.get());
                alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
                blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
                interactable = g->ignoreParentGroups ? g->interactable : interactable && g->interactable;
            }
        }
    }
}

// Cuts a polygon (in mask space) to an axis-aligned rectangle, one side at a time.
void ClipPolygon(std::vector<UIVertex>& poly, std::vector<UIVertex>& tmp, Rect r) {
    auto lerp = [](const UIVertex& a, const UIVertex& b, float t) {
        return UIVertex{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color + a.color * -1.f) * t};
    };
    // Each side cuts what the side before it left, and the loop ends early once nothing remains.
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        // Distance to the current side, positive inside. A point on the edge counts as inside.
        auto dist = [&](const UIVertex& v) {
            switch (side) {
            case 0: return v.position.x - r.xMin();
            case 1: return r.xMax() - v.position.x;
            case 2: return v.position.y - r.yMin();
            default: return r.yMax() - v.position.y;
            }
        };
        tmp.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const UIVertex& a = poly[i];
            // The index wraps round, so the edge from the last corner back to the first is cut
            // too.
            const UIVertex& b = poly[(i + 1) % poly.size()];
            float da = dist(a), db = dist(b);
            if (da >= 0.f) tmp.push_back(a);
            // The edge crosses the side where the distance reaches 0: with da 30 and db -10 that
            // is 30 / 40 = 0.75 of the way from a to b. Only one of the two is negative here, so
            // da - db is not 0.
            if ((da >= 0.f) != (db >= 0.f)) tmp.push_back(lerp(a, b, da / (da - db)));
        }
        poly.swap(tmp);
    }
}

// The widget's triangles in its mask's plane, cut to the mask's rectangle.
void ClipGeometry(const UIGeometry& in, const Matrix4x4& toMask, Rect r, UIGeometry& out) {
    out.Clear();
    // Kept between calls to save allocations, so the function must not be entered twice at once.
    static std::vector<UIVertex> poly, tmp;
    for (std::size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        poly.clear();
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            UIVertex v = in.vertices[in.indices[i + static_cast<std::size_t>(k)]];
            Vector3 p = toMask.MultiplyPoint3x4({v.position.x, v.position.y, 0.f});
            v.position = {p.x, p.y};
            inside = inside && v.position.x >= r.xMin() && v.position.x <= r.xMax() && v.position.y >= r.yMin() && v.position.y <= r.yMax();
            poly.push_back(v);
        }
        // A triangle wholly inside goes through unchanged. One wholly outside comes back with
        // fewer than three corners and is dropped below.
        if (!inside) ClipPolygon(poly, tmp, r);
        if (poly.size() < 3) continue;
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
        // A cut triangle stays convex, so a fan from its first corner covers it: 5 corners give 0
        // 1 2, 0 2 3 and 0 3 4. Four sides can add four corners, so there are at most 7.
        for (std::uint32_t k = 1; k + 1 < poly.size(); ++k) out.indices.insert(out.indices.end(), {base, base + k, base + k + 1});
    }
}

void BuildGeometry(UIDrawRoot* r) {
    UIState& s = S();
    UIDrawList& list = r->list_;
    list.Clear();
    const Texture2D* white = Texture2D::whiteTexture().get();
    static UIGeometry clipped;
    for (UIDrawable* d : r->drawables_) {
        s.scratch.Clear();
        d->Fill(s.scratch);
        const UIGeometry* geo = &s.scratch;
        const Matrix4x4* toRoot = &d->toRoot_;
        if (d->clip_ >= 0) {
            const UISystem::Clip& c = s.clips[static_cast<std::size_t>(d->clip_)];
            // Takes the vertices from the widget's plane through the world into the mask's. The
            // result no longer lies in the widget's plane, so maskToRoot takes the place of
            // toRoot_ below.
            ClipGeometry(s.scratch, c.worldToMask * d->transform()->localToWorldMatrix(), c.rect, clipped);
            geo = &clipped;
            toRoot = &c.maskToRoot;
        }
        // Skipped before a batch is opened, so an invisible widget does not split its neighbours'
        // batch. It also ensures there is a first vertex to take the colour from.
        if (geo->indices.empty()) continue;
        const Texture2D* tex = d->mainTexture();
        if (!tex) tex = white;
        // Only neighbours in draw order share a batch. Textures A, A, B, A make three, since
        // joining the last A to the first two would draw it beneath B.
        if (list.batches.empty() || list.batches.back().texture != tex)
            list.batches.push_back({tex, static_cast<std::uint32_t>(list.indices.size()), 0});
        auto base = static_cast<std::uint32_t>(list.vertices.size());
        // Widget vertices lie in their plane (z = 0): two columns and the translation of the matrix.
        const auto& m = toRoot->m;
        const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6], m12 = m[12], m13 = m[13], m14 = m[14];
        // The tree's alpha and not finalAlpha_: where Fill already puts the widget's colour into
        // the vertices, as UILabel's does, color.a would be counted twice.
        float a = d->treeAlpha_;
        // Resized before data() is taken, because growing may move the buffer.
        list.vertices.resize(base + geo->vertices.size());
        UIDrawVertex* dst = list.vertices.data() + base;
        // A widget's vertices mostly share one colour: convert it once.
        Color lastColour = geo->vertices.front().color;
        Color32 packed(Color(lastColour.r, lastColour.g, lastColour.b, lastColour.a * a));
        for (const UIVertex& v : geo->vertices) {
            if (!(v.color == lastColour)) {
                lastColour = v.color;
                packed = Color32(Color(v.color.r, v.color.g, v.color.b, v.color.a * a));
            }
            float x = v.position.x, y = v.position.y;
            *dst++ = {{m0 * x + m4 * y + m12, m1 * x + m5 * y + m13, m2 * x + m6 * y + m14}, v.uv, packed};
        }
        // Fill numbers its vertices from 0, so each index is moved past the vertices already in
        // the list.
        for (std::uint32_t i : geo->indices) list.indices.push_back(base + i);
        list.batches.back().indexCount += static_cast<std::uint32_t>(geo->indices.size());
    }
    s.stats.batches += static_cast<int>(list.batches.size());
    s.stats.vertices += static_cast<int>(list.vertices.size());
}

void EnsureWorldRenderer(UIDrawRoot* r) {
    auto* wr = FirstOfKind<UIWorldRenderer>(r->gameObject(), kWorldRenderer);
    if (!wr) wr = r->gameObject()->AddComponent<UIWorldRenderer>();
    // Collect turns the renderer off while a root is in screen space, so it has to be turned on
    // again when the root returns to the scene. The order and layer are copied on each collection,
    // so later changes to them are followed.
    if (!wr->enabled()) wr->set_enabled(true);
    wr->root = Ref<UIDrawRoot>(r);
    wr->sortingOrder = r->drawOrder();
    if (auto* p = dynamic_cast<UIPanel*>(r)) wr->sortingLayerName = p->sortingLayerName;
    else if (auto* c = dynamic_cast<Canvas*>(r)) wr->sortingLayerName = c->sortingLayerName;
}

} // namespace

void UISystem::AddRoot(UIDrawRoot* r) {
    auto& v = S().roots;
    // A root added twice is held once; otherwise it would be collected and drawn twice.
    if (std::find(v.begin(), v.end(), r) == v.end()) v.push_back(r);
}
void UISystem::RemoveRoot(UIDrawRoot* r) {
    std::erase(S().roots, r);
    // Also taken out of the screen list, which is read between collections and would otherwise
    // keep a pointer to the removed root.
    std::erase(S().screen, r);
}
const std::vector<UIDrawRoot*>& UISystem::roots() { return S().roots; }
const UISystem::Stats& UISystem::lastStats() { return S().stats; }

const UISystem::Clip* UISystem::ClipOf(const UIDrawable& d) {
    const auto& clips = S().clips;
    // Null for a drawable without a clip, and for an index past the current list, which a drawable
    // the last collection did not reach can still hold.
    return d.clip_ >= 0 && static_cast<std::size_t>(d.clip_) < clips.size() ? &clips[static_cast<std::size_t>(d.clip_)] : nullptr;
}

bool UISystem::InsideClip(const UIDrawable& d, Vector3 world) {
    const Clip* c = ClipOf(d);
    // No clip means nothing is cut off, so every point counts as inside.
    if (!c) return true;
    // Tested in the mask's own plane, so a rotated or scaled mask needs no special case. Depth is
    // ignored, and points on the edge are inside.
    Vector3 p = c->worldToMask.MultiplyPoint3x4(world);
    return p.x >= c->rect.xMin() && p.x <= c->rect.xMax() && p.y >= c->rect.yMin() && p.y <= c->rect.yMax();
}

// Compares the backend's actual class with the plain base, so any subclass counts as drawing.
bool UISystem::BackendDraws() { return typeid(Graphics::backend()) != typeid(RenderBackend); }

const std::shared_ptr<Material>& UISystem::DefaultMaterial() {
    static const auto* m = new std::shared_ptr<Material>([] {
        auto mat = std::make_shared<Material>("UI/Default");
        mat->name = "UI-Default";
        return mat;
    }());
    return *m;
}

bool UISystem::ScreenSpaceOf(const Transform* t, Transform*& space, float& pixelScale, Rect& screen) {
    // A screen canvas above (the outermost one) or a UIRoot above decides.
    Canvas* canvas = nullptr;
    UIRoot* root = nullptr;
    // The walk goes to the very top: canvas is overwritten at each match and ends as the
    // outermost, while root keeps the first one met, the nearest.
    for (const Transform* p = t; p; p = p->parent()) {
        if (auto* c = EnabledOn<Canvas>(p->gameObject(), kCanvas)) canvas = c;
        if (!root) root = EnabledOn<UIRoot>(p->gameObject(), kUIRoot);
    }
    if (canvas && canvas->renderMode != RenderMode::WorldSpace) {
        space = canvas->transform();
        pixelScale = canvas->screenScale();
        screen = canvas->screenRectInUnits();
        return true;
    }
    // A world-space canvas above leads to false even under a UIRoot, so its tree is treated as
    // part of the scene.
    if (root && !canvas) {
        space = root->transform();
        float adj = root->pixelSizeAdjustment();
        // adj is virtual pixels per screen pixel, and pixelScale is its inverse. On 1920 x 1080
        // with an active height of 720, adj is 0.667, the scale is 1.5, and the screen runs from
        // (-640, -360) with size 1280 x 720.
        pixelScale = adj > 0.f ? 1.f / adj : 1.f;
        float w = static_cast<float>(Screen::width()) * adj, h = static_cast<float>(Screen::height()) * adj;
        screen = {-w * 0.5f, -h * 0.5f, w, h};
        return true;
    }
    return false;
}

void UISystem::Layout() {
    // The tops are gathered before any is laid out, so a root added during layout cannot disturb
    // the loop over the list. A tree with several panels is laid out once.
    std::vector<Transform*> tops;
    for (UIDrawRoot* r : S().roots) {
        if (!r->IsAlive() || !r->isActiveAndEnabled()) continue;
        Transform* top = LayoutTop(r);
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    for (Transform* t : tops) LayoutObject(t->gameObject());
}

void UISystem::Collect(bool geometry) {
    UIState& s = S();
    ++s.pass;
    s.stats = Stats();
    s.screen.clear();
    s.clips.clear();
    std::vector<UIDrawRoot*> roots = s.roots; // a hook below must not change the list under the loop
    for (UIDrawRoot* r : roots) {
        if (!r->IsAlive() || !r->isActiveAndEnabled()) continue;
        r->drawables_.clear();
        r->builtFrame_ = s.pass;
        Matrix4x4 toSpace;
        // ScreenSpaceOf fills the root's space, scale and screen rect. A root that asks for screen
        // space but has no screen canvas or UIRoot above it takes the world branch.
        if (r->screenSpace() && ScreenSpaceOf(r->transform(), r->space_, r->pixelScale_, r->screenRect_)) {
            toSpace = r->space_->worldToLocalMatrix();
            s.screen.push_back(r);
            // Turned off so that the root is not drawn in the scene as well as on the screen.
            if (auto* wr = FirstOfKind<UIWorldRenderer>(r->gameObject(), kWorldRenderer); wr && wr->enabled()) wr->set_enabled(false);
        } else {
            r->space_ = nullptr;
            EnsureWorldRenderer(r);
        }
        float alpha = r->ownAlpha();
        bool blocks = true, interactable = true;
        AboveRoot(r, alpha, blocks, interactable);
        r->baseAlpha_ = alpha;
        r->blocksRaycasts_ = blocks;
        r->interactable_ = interactable;
        Walk w{r, toSpace, r->drawables_};
        CollectObject(w, r->gameObject(), alpha, blocks, interactable, true, -1);
        // Stable, so drawables of equal depth stay in tree order and a later sibling is drawn over
        // an earlier one.
        std::stable_sort(r->drawables_.begin(), r->drawables_.end(),
                         [](const UIDrawable* a, const UIDrawable* b) { return a->drawDepth() < b->drawDepth(); });
        for (std::size_t i = 0; i < r->drawables_.size(); ++i) r->drawables_[i]->drawIndex_ = static_cast<int>(i);
        ++s.stats.roots;
        s.stats.drawables += static_cast<int>(r->drawables_.size());
        // Without geometry the last batches stay: pointer events collect between frames and must not blank them.
        if (geometry) BuildGeometry(r);
    }
    // Lowest order first, so higher roots are drawn later and on top; equal ones keep the order
    // they were added in.
    std::stable_sort(s.screen.begin(), s.screen.end(),
                     [](const UIDrawRoot* a, const UIDrawRoot* b) { return a->drawOrder() < b->drawOrder(); });
}

void UISystem::Refresh(bool geometry) {
    // Layout has to come first, because Collect reads the matrices and rectangles that it sets.
    Layout();
    Collect(geometry || BackendDraws());
}

// A copy, so the caller can go through it while roots are added or removed.
std::vector<UIDrawRoot*> UISystem::ScreenRootsInOrder() { return S().screen; }

const ViewPlan& UISystem::BuildScreenView() {
    UIState& s = S();
    // The same plan is refilled on every call, so the returned reference shows the newest view and
    // not a snapshot.
    ViewPlan& v = s.screenView;
    v.items.clear();
    v.opaque.order().clear();
    v.transparent.order().clear();
    v.vertices.clear();
    v.indices.clear();
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    v.camera = nullptr;
    v.pixelRect = Rect(0, 0, w, h);
    v.view = Matrix4x4::identity();
    // Vertices are given in screen pixels with the origin in a corner, so the projection spans 0
    // to w and 0 to h.
    v.projection = Matrix4x4::Ortho(0, w, 0, h, -1, 1);
    v.eyePosition = Vector3(w * 0.5f, h * 0.5f, -1);
    // Only depth is cleared, which leaves the cameras' picture beneath the widgets.
    v.clearFlags = CameraClearFlags::Depth;
    const Material* mat = DefaultMaterial().get();
    // Runs on across all roots, so batches keep the order of the sorted roots and of the widgets
    // inside them.
    std::int64_t order = 0;
    for (UIDrawRoot* r : s.screen) {
        if (!r->IsAlive() || r->builtFrame_ != s.pass) continue;
        const UIDrawList& list = r->drawList();
        auto base = static_cast<std::uint32_t>(v.vertices.size());
        // Scales root units to pixels and moves the origin from the centre to the corner: at 1920
        // wide with k 1.5, x -640 lands at 960 - 960 = 0.
        float k = r->pixelScale_;
        for (const UIDrawVertex& dv : list.vertices)
            v.vertices.push_back({{w * 0.5f + dv.position.x * k, h * 0.5f + dv.position.y * k, 0.f}, {0, 0, -1}, dv.uv, dv.color});
        for (const UIDrawList::Batch& b : list.batches) {
            DrawItem d;
            d.material = mat;
            d.texture = b.texture;
            d.firstIndex = static_cast<std::uint32_t>(v.indices.size());
            d.indexCount = b.indexCount;
            d.queue = mat->renderQueue();
            d.order = order++;
            // A batch's indices count from its root's first vertex, so base moves them past
            // earlier roots: after 400 vertices, index 0 becomes 400.
            for (std::uint32_t i = 0; i < b.indexCount; ++i) v.indices.push_back(base + list.indices[b.firstIndex + i]);
            // Taken before the push, so the size is the index the new item is about to get.
            v.transparent.order().push_back(static_cast<std::uint32_t>(v.items.size()));
            v.items.push_back(d);
        }
    }
    return v;
}

} // namespace dg
