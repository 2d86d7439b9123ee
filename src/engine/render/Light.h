#pragma once
// A light of the forward pass: directional (shines along the object's forward axis), point or spot.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/DrawList.h"

namespace dg {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;      // point and spot: the light fades to nothing at this distance
    float spotAngle = 30.f;  // degrees (spot lights are drawn as point lights)
    int cullingMask = -1;    // authored; every layer is lit
    LightShadows shadows = LightShadows::None; // authored; no shadows are drawn

    // Every enabled light, in the order they were enabled.
    static std::vector<Light*> GetLights();
};

} // namespace dg

DG_ENUM_NAMES(dg::LightShadows, {"None", dg::LightShadows::None}, {"Hard", dg::LightShadows::Hard},
              {"Soft", dg::LightShadows::Soft});
