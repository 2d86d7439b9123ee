#pragma once
// A sprite drawn as a mesh of its own in the object's x-y plane, so that 3D menus and markers show pictures in
// stereo: a quad fitted into `size` (aspect kept), a nine-slice panel whose borders keep their proportions, or a
// radial fill swept clockwise from twelve o'clock over the square (-1, -1)..(1, 1). Texture, texture rectangle
// and tint go through a property block, so many sprites share one material. Changing a field changes nothing
// until `apply()` (the next frame) or `applyImmediately()`.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"

namespace dg {
class MeshFilter;
class MeshRenderer;
}

namespace KelProject {

class VRSprite : public dg::Component {
public:
    enum class DrawType { Sprite = 0, NineScale = 1, Circle = 2 };

    static void Describe(dg::Fields& f);
    void OnEnable() override;
    void Update() override;

    // Rebuilds on the next frame.
    void apply() { bApply = true; }
    // Rebuilds now: nothing without a sprite or with a size that is not positive in both components.
    void applyImmediately();
    // The shape builders.
    void CreateMesh(dg::Vector2 meshSize, dg::Rect bounds);
    void CreateSlicedMesh(dg::Vector4 border, dg::Rect bounds, float pixels);
    void CreateCircleMesh();
    // Rebuilds the fan when `fill` moved since the last build.
    void updateCircle();
    // Where the direction (x, y) meets the square with corners (±1, ±1).
    static dg::Vector3 ClampVector(float x, float y);

    dg::Color color = dg::Color::white();        // tint passed to the material
    std::shared_ptr<dg::Sprite> sprite;           // texture, rectangle, border, pixels per unit
    std::shared_ptr<dg::Mesh> refMesh;            // shared mesh used instead of building one (plain, circle)
    int sortingOrder = 0;
    DrawType drawType = DrawType::Sprite;
    float fill = 360.f;                           // radial extent, degrees
    dg::Vector2 size{1.f, 1.f};                   // world units (plain and nine-slice)
    dg::Vector2 pivot{0.5f, 0.5f};                // fraction of `size` (nine-slice)
    std::string vecProperty = "_MainTex_ST";      // receives the texture scale and offset
    std::string colorProperty = "_Color";         // receives `color`
    dg::Ref<dg::MeshRenderer> meshRenderer;       // found at the first build
    dg::Ref<dg::MeshFilter> meshFilter;           // found at the first build
    std::optional<dg::MaterialPropertyBlock> block; // made at the first build
    float curFill = 0.f;                          // `fill` of the last radial build
    bool bApply = false;                          // rebuild on the next frame
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::VRSprite::DrawType, {"Sprite", KelProject::VRSprite::DrawType::Sprite},
              {"NineScale", KelProject::VRSprite::DrawType::NineScale},
              {"Circle", KelProject::VRSprite::DrawType::Circle});
