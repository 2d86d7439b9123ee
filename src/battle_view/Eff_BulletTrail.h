#pragma once
// The tracer of a shot: one stretched particle flies from the muzzle to the hit point and dies on arrival.
// The gun rig colours it from the equipped skin's "r:g:b:a" text.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace dg {
class ParticleSystem;
class ParticleSystemRenderer;
} // namespace dg

namespace KelProject {

class Eff_BulletTrail : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;

    // The bytes (255, 224, 175, 255).
    static constexpr dg::Color DEFAULT_COLOR{1.f, 224.f / 255.f, 175.f / 255.f, 1.f};

    // One tracer towards target that lives routeLength / bulletSpeed; a minigun shot also plays minigunTrail.
    void Emit(dg::Vector3 target, float routeLength, float bulletSpeed, float trailSize, bool isMinigun);
    void SetDefaultColor();
    // Four ':'-separated decimal bytes become the start colour of both systems; any other text the default.
    void SetColor(const std::string& colorData);

    dg::Ref<dg::ParticleSystem> trail;
    dg::Ref<dg::ParticleSystem> minigunTrail;
    dg::Ref<dg::ParticleSystemRenderer> trailRenderer; // runtime: the renderer of `trail`
};

// "r:g:b:a" in decimal bytes as a colour (each divided by 255); false for any other text.
bool ParseByteColor(const std::string& text, dg::Color& out);

} // namespace KelProject
