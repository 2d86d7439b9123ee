/*
 * Builds a jagged lightning line by recursive midpoint displacement and fades it out. StartAction
 * stores the ends, resets the fade and calls Play, which fills TempVectorDic through one
 * drawingLightning overload and hands it to RefreshLighting for the line and the glow; Update then
 * lowers the alpha of both line colours. EndPos is shared state: a chain of points overwrites it,
 * and Play reads it only afterwards. A small timer component at the end fires bolts again and
 * again between two transforms.
 */
#include "battle_view/LighttingEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"

namespace KelProject {

// TempVectorDic, alphaMesh and playing are left out, being runtime state that a new bolt sets
// again.
void LighttingEffect::Describe(dg::Fields& f) {
    using C = LighttingEffect;
    f.Field("LightingMesh",  &C::LightingMesh)
     .Field("SpaxParticles", &C::SpaxParticles)
     .Field("RandomParSize", &C::RandomParSize)
     .Field("Glow",          &C::Glow)
     .Field("GlowColor",     &C::GlowColor)
     .Field("BeginPos",      &C::BeginPos)
     .Field("EndPos",        &C::EndPos)
     .Field("TotalDisplace", &C::TotalDisplace)
     .Field("RndX",          &C::RndX)
     .Field("RndY",          &C::RndY)
     .Field("RndZ",          &C::RndZ)
     .Field("BeginColor",    &C::BeginColor)
     .Field("Endcolor",      &C::Endcolor)
     .Field("PosChain",      &C::PosChain);
}
void EfForSoundBreakerGun::Describe(dg::Fields& f) {
    f.Field("mainLightingObj", &EfForSoundBreakerGun::mainLightingObj)
     .Field("StartPos",        &EfForSoundBreakerGun::StartPos)
     .Field("EndPos",          &EfForSoundBreakerGun::EndPos);
}
void EF_GunSoundBreakerLighting_01::Describe(dg::Fields& f) {
    f.Field("speed",         &EF_GunSoundBreakerLighting_01::speed)
     .Field("efLigtingList", &EF_GunSoundBreakerLighting_01::efLigtingList);
}

DG_REGISTER_COMPONENT(LighttingEffect);
DG_REGISTER_COMPONENT(EF_GunSoundBreakerLighting_01);

void LighttingEffect::StartAction(dg::Vector3 begin, dg::Vector3 end) {
    playing = true;
    alphaMesh = FADE_SECONDS;
    BeginPos = begin;
    EndPos = end;
    // Alpha goes back to 1 before Play, since the last fade took it down and RefreshLighting
    // copies these colours onto the line.
    BeginColor.a = 1.f;
    Endcolor.a = 1.f;
    Play();
}

void LighttingEffect::Play() {
    // Subdivide only appends, so without this the previous bolt's joints would stay in the line.
    TempVectorDic.clear();
    if (PosChain.empty()) {
        drawingLightning(BeginPos, EndPos, TotalDisplace);
    } else {
        drawingLightning(PosChain);
    }
    RefreshLighting(LightingMesh.get(), TempVectorDic, EndPos);
    if (dg::ParticleSystem* sparks = SpaxParticles.get()) {
        sparks->transform()->set_position(EndPos);
        sparks->Play();
    }
}

// With n = 4 and the default ranges, the first midpoint moves up to 0.12 * 4 = 0.48 per axis and
// the next two up to 0.24, giving 4 joints. An n between powers of two gives as many joints as the
// power below it (5 gives 4), and 1 or less gives just the start. The end b is not stored: the
// next piece or RefreshLighting supplies it.
void LighttingEffect::Subdivide(dg::Vector3 a, dg::Vector3 b, std::int32_t n) {
    // Each level halves the displacement and the piece; the joints are the start points of the final pieces.
    while (n > 1) {
        const float fn = static_cast<float>(n);
        const dg::Vector3 offset(dg::Random::Range(RndX.x, RndX.y) * fn, dg::Random::Range(RndY.x, RndY.y) * fn,
                                 dg::Random::Range(RndZ.x, RndZ.y) * fn);
        const dg::Vector3 m = (a + b) * 0.5f + offset;
        n /= 2;
        Subdivide(a, m, n);
        a = m;
    }
    TempVectorDic.push_back(a);
}

void LighttingEffect::drawingLightning(dg::Vector3 start, dg::Vector3 end, std::int32_t displace) {
    Subdivide(start, end, displace);
}

void LighttingEffect::drawingLightning(const std::vector<dg::Ref<dg::Transform>>& chain) {
    const dg::Transform* last = nullptr;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        // A pair with an unset transform adds no joints, so the line runs straight across the gap.
        if (!chain[i] || !chain[i + 1]) continue;
        Subdivide(chain[i]->localPosition(), chain[i + 1]->localPosition(), TotalDisplace);
        last = chain[i + 1].get();
    }
    if (last) EndPos = last->localPosition();
}

void LighttingEffect::RefreshLighting(dg::LineRenderer* line, const std::vector<dg::Vector3>& joints,
                                      dg::Vector3 last) {
    if (line) {
        // One slot more than the joints, for the end point: 16 joints make 17 line points but 16
        // glow particles.
        line->set_positionCount(static_cast<int>(joints.size()) + 1);
        for (std::size_t i = 0; i < joints.size(); ++i) line->SetPosition(static_cast<int>(i), joints[i]);
        line->SetPosition(static_cast<int>(joints.size()), last);
        line->startColor = BeginColor;
        line->endColor = Endcolor;
    }
    dg::ParticleSystem* glow = Glow.get();
    if (!glow) return;
    dg::ParticleSystem::EmitParams p;
    p.velocity = dg::Vector3::zero();
    p.startLifetime = GLOW_LIFETIME;
    p.startColor = GlowColor;
    for (const dg::Vector3& joint : joints) {
        p.position = joint;
        p.startSize = dg::Random::Range(RandomParSize.x, RandomParSize.y);
        glow->Emit(p, 1);
    }
}

void LighttingEffect::Update() {
    // A negative alphaMesh is what ends a fade; playing stays true after the first bolt.
    if (!playing || alphaMesh < 0.f) return;
    alphaMesh -= dg::Time::deltaTime();
    // The last frame of the fade overshoots below 0; the line is then fully clear, not of a negative alpha.
    const float a = std::max(0.f, alphaMesh / FADE_SECONDS);
    BeginColor.a = a;
    Endcolor.a = a;
    if (dg::LineRenderer* line = LightingMesh.get()) {
        line->startColor = BeginColor;
        line->endColor = Endcolor;
    }
}

void EF_GunSoundBreakerLighting_01::Update() {
    tempTime += dg::Time::deltaTime();
    if (tempTime <= speed) return;
    // The overshoot is dropped, not carried over: with frames of 0.03 s and a speed of 0.1, bolts
    // start 0.12 s apart.
    tempTime = 0.f;
    if (efLigtingList.empty()) return;
    const EfForSoundBreakerGun& first = efLigtingList.front();
    if (first.mainLightingObj && first.StartPos && first.EndPos)
        first.mainLightingObj->StartAction(first.StartPos->localPosition(), first.EndPos->localPosition());
}

} // namespace KelProject
