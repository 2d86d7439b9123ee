#pragma once
// The retained widget layer under both facades (the 2D kit: UIRoot, UIPanel, UIWidget...; the canvas kit:
// Canvas, RectTransform, Graphic...). Every widget component derives from UIBehaviour; whatever draws derives from
// UIDrawable and belongs to the nearest UIDrawRoot above it (a UIPanel or a Canvas), which batches its
// drawables by depth and texture once a frame (UISystem). A root is either in screen space (drawn over the
// cameras' views, in virtual pixels) or in world space (drawn by the cameras, sorted with the scene's
// transparent objects).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace dg {

class Texture2D;
class UIDrawRoot;

// A vertex of widget geometry in the widget's own plane (x right, y up, in the units of its root).
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// Triangles in a widget's plane; every widget appends to one of these when asked for its look.
struct UIGeometry {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() { vertices.clear(); indices.clear(); }
    // Corners lower-left, lower-right, upper-left, upper-right.
    void AddQuad(const UIVertex& ll, const UIVertex& lr, const UIVertex& ul, const UIVertex& ur);
    // An axis-aligned quad with texture coordinates spanning uv0..uv1.
    void AddRect(Rect r, Vector2 uv0, Vector2 uv1, Color c);
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
};

// A rectangle of t's plane in world space: lower-left, upper-left, upper-right, lower-right.
void WorldCorners(const Transform& t, Rect r, Vector3 out[4]);

class UIBehaviour : public Component {
public:
    // Tells the layer that something of this component's look or place changed (labels rebuild their glyphs).
    void MarkChanged() { ++changeStamp_; }
    std::uint32_t changeStamp() const { return changeStamp_; }

private:
    std::uint32_t changeStamp_ = 0;
};

// Anything that draws: sprites, labels, textures, images, texts.
class UIDrawable : public UIBehaviour {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;

    Color color = Color::white();
    bool raycastTarget = true; // pointer rays stop at this widget (the 2D kit's widgets default to false)

    float alpha() const { return color.a; }
    void set_alpha(float a) { color.a = a; }
    // The widget's rectangle in its own transform's plane.
    virtual Rect localRect() const = 0;
    // Drawing order inside its root: higher draws later (over the lower ones); equal depths keep hierarchy order.
    virtual int drawDepth() const { return 0; }
    // Null draws untextured (white).
    virtual const Texture2D* mainTexture() const = 0;
    // Appends the look in the widget's plane with the widget's own colours; the tree's alpha is applied after.
    virtual void Fill(UIGeometry& out) = 0;

    // ---- what the last layout pass found (engine-internal, read by the pointer events and tests) ----
    float finalAlpha() const { return finalAlpha_; }       // own alpha times every panel and group above
    bool blocksRaycasts() const { return blocksRaycasts_; } // no canvas group above switched rays off
    bool groupInteractable() const { return interactable_; }
    UIDrawRoot* drawRoot() const { return root_; }
    const Matrix4x4& toRootSpace() const { return toRoot_; }
    int drawIndex() const { return drawIndex_; } // position in its root's drawing order of the last frame

    float finalAlpha_ = 1.f;
    float treeAlpha_ = 1.f;
    bool blocksRaycasts_ = true, interactable_ = true;
    UIDrawRoot* root_ = nullptr;
    Matrix4x4 toRoot_;
    int drawIndex_ = -1;
    std::uint64_t layoutFrame_ = 0;
    int clip_ = -1; // the clipping rectangle of the last collection (UISystem::ClipOf), -1 for none
};

// One drawn vertex: in virtual pixels of a screen root, or in world space.
struct UIDrawVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// What a root drew in the last frame: triangles grouped into runs of one texture, in drawing order.
struct UIDrawList {
    struct Batch {
        const Texture2D* texture = nullptr; // never null once built (white for untextured widgets)
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<UIDrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    void Clear() { vertices.clear(); indices.clear(); batches.clear(); }
};

// A root of drawing: a UIPanel (2D kit) or a Canvas. Its drawables are the ones below it down to the next root.
class UIDrawRoot : public UIBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Screen roots draw over every camera, in virtual pixels; world roots stand in the scene.
    virtual bool screenSpace() const = 0;
    // Order among screen roots (higher on top) and the sorting order of world roots.
    virtual int drawOrder() const = 0;
    // The root's own alpha (a panel's alpha; canvases have none of their own).
    virtual float ownAlpha() const { return 1.f; }

    // ---- filled by UISystem once a frame ----
    // The transform whose plane is root space (the UIRoot or outermost Canvas on screen; null in world space).
    Transform* spaceTransform() const { return space_; }
    // Screen pixels per unit of root space (screen roots).
    float pixelScale() const { return pixelScale_; }
    // The screen in root space (screen roots): centred on the origin.
    Rect screenRect() const { return screenRect_; }
    const UIDrawList& drawList() const { return list_; }
    const std::vector<UIDrawable*>& drawables() const { return drawables_; } // in drawing order
    float baseAlpha() const { return baseAlpha_; }

    Transform* space_ = nullptr;
    float pixelScale_ = 1.f;
    Rect screenRect_;
    float baseAlpha_ = 1.f;
    bool blocksRaycasts_ = true, interactable_ = true;
    UIDrawList list_;
    std::vector<UIDrawable*> drawables_;
    std::uint64_t builtFrame_ = 0;
};

} // namespace dg
