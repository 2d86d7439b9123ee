#pragma once
// Base of everything that draws: material slots, a per-renderer property block, sorting and world bounds.
// Renderers hold no GL; the frame walk (Graphics) culls them per camera and asks each for its geometry.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/BoundsMath.h"
#include "engine/render/Material.h"

namespace dg {

class Camera;
struct DrawContext;

// Sorting layers order transparent renderers before their sorting order does. "Default" is 0; other names
// take the next value the first time they are used, unless SortingLayer::Define listed them first.
class SortingLayer {
public:
    static void Define(const std::vector<std::string>& namesInOrder); // "Default" is always first
    static int GetLayerValueFromName(std::string_view name);
    static int NameToID(std::string_view name) { return GetLayerValueFromName(name); }
    static std::string IDToName(int id);
};

class Renderer : public Component, public AnimatedProperties {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;

    // Clip tracks "material.<name>" and "material.<name>.r" ... ".a" drive values of this renderer's property
    // block (channels no track drives keep the block's, else the first material's value).
    bool HasAnimatedFloat(std::string_view property) const override;
    void SetAnimatedFloat(std::string_view property, float value) override;

    // The first material slot; null when there is none (the frame walk then uses the type's default).
    std::shared_ptr<Material> sharedMaterial() const { return materials_.list.empty() ? nullptr : materials_.list[0]; }
    void set_sharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_.list; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // This renderer's own copy of its first material, made on first use (later changes stay local).
    Material* material();
    std::vector<Material*> materials();
    void set_material(std::shared_ptr<Material> m) { set_sharedMaterial(std::move(m)); }

    // Values laid over the materials of this renderer only (copied in, as the classic engines do).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    int sortingLayerID() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }
    void set_sortingLayerID(int id) { sortingLayerName = SortingLayer::IDToName(id); }
    bool receiveShadows = true; // authored; shadows are not drawn
    bool castShadows = true;

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;
    // True when some camera drew this renderer in the last frame.
    bool isVisible() const;

    // ---- frame walk (engine-internal) ----
    // Appends this renderer's geometry for the camera being drawn.
    virtual void Collect(DrawContext& ctx) = 0;
    // Before the walk: simulation that must happen once a frame (particles, trails, skinning), drawn or not.
    virtual void PrepareFrame() {}
    // True for the types that override PrepareFrame: the walk visits only those (most renderers have nothing
    // to prepare, and a battle holds thousands of them).
    virtual bool PreparesFrames() const { return false; }
    // True when that preparation serves only the drawing (a skinned pose for the culling box and the draw):
    // with no back end attached nothing is drawn, so the walk leaves it out.
    virtual bool PreparesForDrawingOnly() const { return false; }
    std::int64_t lastDrawnFrame_ = -1;
    std::uint64_t lodHiddenStamp_ = 0, lodShownStamp_ = 0;
    int registryIndex_ = -1;

protected:
    MaterialList materials_;
    std::vector<bool> instanced_; // slot i holds this renderer's own copy
    MaterialPropertyBlock block_;
};

} // namespace dg
