#pragma once
// The lightning bolt of the lightning gun and skill: a jagged line built by random midpoint displacement from
// one end to the other (or along a chain of points), a glow particle on every joint, sparks at the end, fading
// out in 0.2 s. The crackle of the lightning gun model fires one every `speed` seconds.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace dg {
class LineRenderer;
class ParticleSystem;
class Transform;
} // namespace dg

namespace KelProject {

class LighttingEffect : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr float GLOW_LIFETIME = 0.18f;

    // Fires one bolt from begin to end (in the line's space: world for the battle's shots, local for a chain).
    void StartAction(dg::Vector3 begin, dg::Vector3 end);
    // Rebuilds and redraws the bolt from the current fields.
    void Play();
    // Appends the joints of one subdivided piece.
    void drawingLightning(dg::Vector3 start, dg::Vector3 end, std::int32_t displace);
    void drawingLightning(const std::vector<dg::Ref<dg::Transform>>& chain);
    // The line through the joints and then `last`, a glow on each joint.
    void RefreshLighting(dg::LineRenderer* line, const std::vector<dg::Vector3>& joints, dg::Vector3 last);

    dg::Ref<dg::LineRenderer> LightingMesh;
    dg::Ref<dg::ParticleSystem> SpaxParticles; // optional
    dg::Vector2 RandomParSize{0.7f, 1.f};
    dg::Ref<dg::ParticleSystem> Glow;
    dg::Color GlowColor = dg::Color::white();
    dg::Vector3 BeginPos, EndPos;
    std::int32_t TotalDisplace = 16;
    dg::Vector2 RndX{-0.12f, 0.12f}, RndY{-0.12f, 0.12f}, RndZ{-0.12f, 0.12f};
    dg::Color BeginColor = dg::Color::white(), Endcolor = dg::Color::white();
    std::vector<dg::Vector3> TempVectorDic;
    std::vector<dg::Ref<dg::Transform>> PosChain;
    float alphaMesh = 0.f;
    bool playing = false;

private:
    void Subdivide(dg::Vector3 a, dg::Vector3 b, std::int32_t n);
};

// One bolt of the crackle: which effect, between which two points.
struct EfForSoundBreakerGun {
    dg::Ref<LighttingEffect> mainLightingObj;
    dg::Ref<dg::Transform> StartPos, EndPos;
    static void Describe(dg::Fields& f);
};

// The crackle of the lightning gun model: the first record fires a bolt every `speed` seconds.
class EF_GunSoundBreakerLighting_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    float speed = 0.1f;
    std::vector<EfForSoundBreakerGun> efLigtingList;
    float tempTime = 0.f; // runtime
};

} // namespace KelProject
