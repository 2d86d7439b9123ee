#pragma once
// What one camera view hands to the back end: draw items already culled and sorted, the view's own dynamic
// geometry (sprites, text, particles, lines and trails, built facing this eye), and the frame's lights and fog.
// Pointers in these records are valid for the frame being drawn only.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"

namespace dg {

class Camera;
class Mesh;
class Renderer;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class MonoOrStereoscopicEye { Left, Right, Mono };
enum class LightType { Spot, Directional, Point };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// A vertex of dynamic geometry, already in world space.
struct DynVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color32 color;
};

struct DrawItem {
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;         // never null
    const MaterialProperties* block = nullptr;  // the renderer's property block, null when it has none
    const Texture2D* texture = nullptr;         // replaces "_MainTex" (sprites carry their own picture)
    const Mesh* mesh = nullptr;                 // mesh items; null for dynamic geometry
    int submesh = 0;
    Matrix4x4 model;                            // mesh items: local to world
    std::uint32_t firstIndex = 0, indexCount = 0; // dynamic items: a range of ViewPlan::indices
    int queue = 2000;
    int sortingLayer = 0, sortingOrder = 0;
    float distance = 0.f;                       // from the eye, for back-to-front ordering
    std::int64_t order = 0;                     // creation order of the renderer: the last tie-break
};

struct LightData {
    LightType type = LightType::Directional;
    Vector3 position;
    Vector3 direction = Vector3::forward(); // where the light shines (directional and spot)
    Color color;                            // colour times intensity
    float range = 10.f;
};

struct FrameGlobals {
    bool fog = false;
    Color fogColor;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f, fogStart = 0.f, fogEnd = 300.f;
    Color ambientLight;
    // Directional lights first, then the point lights by intensity over distance from the main camera; at most
    // kMaxLights in all.
    std::vector<LightData> lights;
    static constexpr int kMaxLights = 9; // the main light and eight lamps
    // How many of the point lights at the head of their part of the list are lit per pixel
    // (QualitySettings::pixelLightCount); the ones after them are lit per vertex.
    int pixelLamps = 0;
    std::int64_t frame = 0;
};

// One of a view's two drawing orders over its items. The walk sorts indices, never the items themselves (a
// draw item is a matrix and a dozen fields), and each item stays where its renderer put it.
class DrawSequence {
public:
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const DrawItem& operator[](std::size_t i) const { return (*items_)[order_[i]]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DrawItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const DrawItem*;
        using reference = const DrawItem&;
        const_iterator() = default;
        const_iterator(const std::vector<DrawItem>* items, const std::uint32_t* at) : items_(items), at_(at) {}
        reference operator*() const { return (*items_)[*at_]; }
        pointer operator->() const { return &(*items_)[*at_]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }
    private:
        const std::vector<DrawItem>* items_ = nullptr;
        const std::uint32_t* at_ = nullptr;
    };
    const_iterator begin() const { return {items_, order_.data()}; }
    const_iterator end() const { return {items_, order_.data() + order_.size()}; }

    // Indices into the view's items, in drawing order (the walk fills and sorts them).
    std::vector<std::uint32_t>& order() { return order_; }
    const std::vector<std::uint32_t>& order() const { return order_; }

private:
    friend struct ViewPlan;
    const std::vector<DrawItem>* items_ = nullptr;
    std::vector<std::uint32_t> order_;
};

struct ViewPlanFields {
    Camera* camera = nullptr;
    MonoOrStereoscopicEye eye = MonoOrStereoscopicEye::Mono;
    Rect pixelRect;                 // pixels from the lower-left corner of the window
    Matrix4x4 view, projection;     // GL conventions: the eye looks down -z
    Vector3 eyePosition;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    std::vector<DrawItem> items;    // in the order the renderers added them
    DrawSequence opaque;            // queue <= 2500, grouped by material and mesh
    DrawSequence transparent;       // queue > 2500: sorting layer, sorting order, queue, then far to near
    std::vector<DynVertex> vertices;
    std::vector<std::uint32_t> indices;
    int culled = 0;                 // renderers rejected by mask, LOD or frustum
};

// A copy (a back end may keep one) reads its own items.
struct ViewPlan : ViewPlanFields {
    ViewPlan() { Bind(); }
    ViewPlan(const ViewPlan& o) : ViewPlanFields(o) { Bind(); }
    ViewPlan(ViewPlan&& o) noexcept : ViewPlanFields(std::move(o)) { Bind(); }
    ViewPlan& operator=(const ViewPlan& o) {
        ViewPlanFields::operator=(o);
        Bind();
        return *this;
    }
    ViewPlan& operator=(ViewPlan&& o) noexcept {
        ViewPlanFields::operator=(std::move(o));
        Bind();
        return *this;
    }

private:
    void Bind() { opaque.items_ = transparent.items_ = &items; }
};

} // namespace dg

DG_ENUM_NAMES(dg::CameraClearFlags, {"Skybox", dg::CameraClearFlags::Skybox}, {"SolidColor", dg::CameraClearFlags::SolidColor},
              {"Depth", dg::CameraClearFlags::Depth}, {"Nothing", dg::CameraClearFlags::Nothing});
DG_ENUM_NAMES(dg::LightType, {"Spot", dg::LightType::Spot}, {"Directional", dg::LightType::Directional},
              {"Point", dg::LightType::Point});
DG_ENUM_NAMES(dg::FogMode, {"Linear", dg::FogMode::Linear}, {"Exponential", dg::FogMode::Exponential},
              {"ExponentialSquared", dg::FogMode::ExponentialSquared});
