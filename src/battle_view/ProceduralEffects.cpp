/*
 * Drives five independent effects by setting particles and colours from code. The rings and the
 * snow are small timed machines: the first advances a step counter in Update, the second passes
 * the turn between three flags in FixedUpdate. The light and the hit flash act at once when
 * called. The digit popup emits from one particle system per digit and leaves switching these off
 * again to ParticleActivatonController.
 */
#include "battle_view/ProceduralEffects.h"

#include <cstdlib>

#include "battle_view/ParticleActivatonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"

namespace KelProject {

void EF_GunSoundRing_01::Describe(dg::Fields& f) {
    using C = EF_GunSoundRing_01;
    f.Field("MainPar",     &C::MainPar)
     .Field("Poss",        &C::Poss)
     .Field("Enagy",       &C::Enagy)
     .Field("speed",       &C::speed)
     .Field("ParCount",    &C::ParCount)
     .Field("ParDistance", &C::ParDistance)
     .Field("delay",       &C::delay)
     .Field("testPlay",    &C::testPlay);
}
void Enviroment_Snow::Describe(dg::Fields& f) {
    using C = Enviroment_Snow;
    f.Field("SnowParticles",     &C::SnowParticles)
     .Field("sleepTime",         &C::sleepTime)
     .Field("IsRandom",          &C::IsRandom)
     .Field("CurverParAnim",     &C::CurverParAnim)
     .Field("Duration",          &C::Duration)
     .Field("StrengtWind",       &C::StrengtWind)
     .Field("StartNow",          &C::StartNow)
     .Field("TurnFrequence",     &C::TurnFrequence)
     .Field("durationFrequence", &C::durationFrequence);
}
void FlashLightColor::Describe(dg::Fields& f) {
    f.Field("FlashLight", &FlashLightColor::FlashLight).Field("FlashColor", &FlashLightColor::FlashColor);
}
void SEF_PlayerBehit_01::Describe(dg::Fields& f) {
    using C = SEF_PlayerBehit_01;
    f.Field("MainPar",  &C::MainPar)
     .Field("MainParO", &C::MainParO)
     .Field("ParType",  &C::ParType)
     .Field("ParSize",  &C::ParSize)
     .Field("pos1",     &C::pos1)
     .Field("pos2",     &C::pos2)
     .Field("pos3",     &C::pos3)
     .Field("pos4",     &C::pos4)
     .Field("rot1",     &C::rot1)
     .Field("rot2",     &C::rot2)
     .Field("rot3",     &C::rot3)
     .Field("rot4",     &C::rot4)
     .Field("testPar",  &C::testPar);
}
void ParNumControler::Describe(dg::Fields& f) {
    using C = ParNumControler;
    f.Field("megaKill",      &C::megaKill)
     .Field("multiKill",     &C::multiKill)
     .Field("subMoney",      &C::subMoney)
     .Field("shotoffhat",    &C::shotoffhat)
     .Field("shotoffshield", &C::shotoffshield)
     .Field("numParticles",  &C::numParticles)
     .Field("Duration",      &C::Duration)
     .Field("Space",         &C::Space)
     .Field("ParSize",       &C::ParSize)
     .Field("ParColor",      &C::ParColor)
     .Field("Velocity",      &C::Velocity)
     .Field("TextOffset",    &C::TextOffset)
     .Field("charPos1",      &C::charPos1)
     .Field("charPos2",      &C::charPos2)
     .Field("charPos3",      &C::charPos3)
     .Field("charPos4",      &C::charPos4);
}

DG_REGISTER_COMPONENT(EF_GunSoundRing_01);
DG_REGISTER_COMPONENT(Enviroment_Snow);
DG_REGISTER_COMPONENT(FlashLightColor);
DG_REGISTER_COMPONENT(SEF_PlayerBehit_01);
DG_REGISTER_COMPONENT(ParNumControler);

// ---- energy rings -------------------------------------------------------------------------------------------

void EF_GunSoundRing_01::SetGlow(dg::Color c) {
    if (!Enagy) return;
    if (auto* r = Enagy->GetComponent<dg::Renderer>())
        if (auto m = r->sharedMaterial()) m->SetColor("_EmisColor", c);
}

void EF_GunSoundRing_01::Play() {
    playing = true;
    // Counting starts below zero to make the idle steps: with a delay of 5 the counter runs from
    // -5 to -1 without a ring, and the rings follow as 1 to ParCount.
    tempCount = -static_cast<std::int32_t>(delay);
    if (Enagy) {
        TempEnagyColor = dg::Color(0.f, 0.f, 0.f, 1.f);
        SetGlow(TempEnagyColor);
    }
}

void EF_GunSoundRing_01::Update() {
    if (testPlay) {
        testPlay = false;
        if (MainPar) MainPar->Clear();
        Play();
        return;
    }
    if (!playing) return;
    timeDelta += dg::Time::deltaTime();
    // The timer is set back to zero, not reduced by speed, so a long frame still makes one step
    // and its excess is dropped.
    if (timeDelta <= speed) return;
    timeDelta = 0.f;
    // Checked before the count goes up, so the glow turns white one step after the last ring. It
    // also keeps the division by ParCount below away from zero: with ParCount 0 the run ends here
    // as soon as the counter reaches 0.
    if (tempCount >= static_cast<std::int32_t>(ParCount)) {
        playing = false;
        SetGlow(dg::Color(1.f, 1.f, 1.f, 1.f));
        return;
    }
    // Read before the increment, so the step from -1 to 0 is still idle and the first ring has
    // count 1.
    const bool idle = tempCount < 0;
    ++tempCount;
    if (idle) return;
    if (dg::ParticleSystem* ps = MainPar.get()) {
        dg::ParticleSystem::EmitParams p;
        p.velocity = dg::Vector3::zero();
        p.startSize = 1.f;
        // Far outlasts a run of 20 steps of 0.1 s, so the first rings still stand when the last is
        // added.
        p.startLifetime = 1000.f;
        p.startColor = dg::Color(1.f, 0.f, 0.f, 1.f);
        for (const auto& point : Poss) {
            if (!point) continue;
            const dg::Vector3 local = point->localPosition();
            p.position = dg::Vector3(local.x, local.y, ParDistance * static_cast<float>(tempCount));
            ps->Emit(p, 1);
        }
    }
    // Rises to half brightness: ring 10 of 20 gives 0.25 and ring 20 gives 0.5, before the jump to
    // white.
    const float grey = static_cast<float>(tempCount) / static_cast<float>(ParCount) * 0.5f;
    TempEnagyColor = dg::Color(grey, grey, grey, 1.f);
    SetGlow(TempEnagyColor);
}

// ---- snow gusts ---------------------------------------------------------------------------------------------

void Enviroment_Snow::FixedUpdate() {
    dg::ParticleSystem* ps = SnowParticles.get();
    const float dt = dg::Time::fixedDeltaTime();
    // A new gust falls through to the block below and moves the snow in this same step. The end of
    // a gust likewise starts counting the calm at once, but the end of a calm sets StartNow after
    // this test, so the gust waits for the next step. With the default flags the effect begins
    // with a calm.
    if (StartNow) {
        if (ps) ps->emission.rateOverTime = static_cast<float>(dg::Random::Range(30, 50));
        StartNow = false;
        IsRandom = true;
        timeCount = 0.f;
        directionPar = dg::Random::Range(0, 100) <= 50 ? -1 : 1;
    }
    if (IsRandom) {
        timeCount += dt;
        if (ps) {
            // StrengtWind divides the curve, so a larger value means a weaker gust: a curve value
            // of 10 with 5 and direction -1 gives -2. A Duration of zero gives no wind and a
            // StrengtWind of zero counts as 1, which keeps both divisions defined.
            const float wind = (Duration > 0.f ? CurverParAnim.Evaluate(timeCount / Duration) : 0.f) /
                               (StrengtWind != 0.f ? StrengtWind : 1.f) * static_cast<float>(directionPar);
            // Written in place through the particle list, without copying it out and back each step.
            for (dg::Particle& particle : ps->mutableParticles()) particle.velocity = dg::Vector3(wind, 0.f, 0.f);
        }
        if (timeCount > Duration) {
            if (ps) ps->emission.rateOverTime = static_cast<float>(dg::Random::Range(10, 15));
            TurnFrequence = true;
            IsRandom = false;
            durationFrequence = dg::Random::Range(dg::FloatToIntTrunc(sleepTime.x), dg::FloatToIntTrunc(sleepTime.y));
            timeCountFrequence = 0.f;
        }
    }
    if (TurnFrequence) {
        timeCountFrequence += dt;
        if (timeCountFrequence > static_cast<float>(durationFrequence)) {
            StartNow = true;
            TurnFrequence = false;
        }
    }
}

// ---- light colour, hit flash --------------------------------------------------------------------------------

void FlashLightColor::SetColor(std::int32_t index) {
    // An index outside the list leaves the light as it was.
    if (!FlashLight || index < 0 || static_cast<std::size_t>(index) >= FlashColor.size()) return;
    FlashLight->color = FlashColor[static_cast<std::size_t>(index)];
}

void FlashLightColor::SetColor(const std::string&, std::int32_t index) { SetColor(index); }

void SEF_PlayerBehit_01::Update() {
    if (!testPar) return;
    testPar = false;
    Play();
}

void SEF_PlayerBehit_01::Play(std::int32_t typePar) {
    ParType = typePar;
    Play();
}

void SEF_PlayerBehit_01::Play() {
    const dg::Vector3 pos[] = {pos1, pos2, pos3, pos4};
    const float rot[] = {rot1, rot2, rot3, rot4};
    dg::ParticleSystem* ps = MainPar.get();
    // Any other ParType keeps the place and rotation set before, but still plays. The start values
    // are set ahead of Play so that its particles are born with them.
    if (ParType >= 0 && ParType < 4) {
        if (MainParO) MainParO->transform()->set_localPosition(pos[ParType]);
        // The engine's start rotation is in degrees already.
        if (ps) ps->main.startRotation = rot[ParType];
    }
    if (!ps) return;
    ps->main.startSize = ParSize;
    ps->Play();
}

// ---- digit popup --------------------------------------------------------------------------------------------

void ParNumControler::Start() {
    if (subMoney)
        if (auto* r = subMoney->GetComponent<dg::ParticleSystemRenderer>()) r->sortingLayerName = "Par";
    for (const auto& digit : numParticles)
        if (digit)
            if (auto* r = digit->GetComponent<dg::ParticleSystemRenderer>()) r->sortingLayerName = "Par";
}

void ParNumControler::EmitOne(dg::ParticleSystem* system, dg::Vector3 at, float size, float lifetime, dg::Color color) {
    if (!system) return;
    // Listed and filled in the same call, because the controller's next Update switches off a
    // system that holds no live particle. After that the particle's lifetime decides how long the
    // object stays on.
    ParticleActivatonController::Get()->Active(system);
    dg::ParticleSystem::EmitParams p;
    p.position = at;
    p.velocity = Velocity;
    p.startSize = size;
    p.startLifetime = lifetime;
    p.startColor = color;
    system->Emit(p, 1);
}

void ParNumControler::Play(ePopup type, std::int32_t value) {
    // The spacing is rewritten at each popup, so an x set in these three fields does not last,
    // while their y and z do; the first digit keeps its own x.
    charPos2.x = Space;
    charPos3.x = 2.f * Space;
    charPos4.x = 3.f * Space;
    dg::ParticleSystem* label = nullptr;
    switch (type) {
    case ePopup::MultiKill: label = multiKill.get(); break;
    case ePopup::MegaKill: label = megaKill.get(); break;
    case ePopup::ShotOffHat: label = shotoffhat.get(); break;
    case ePopup::ShotOffShield: label = shotoffshield.get(); break;
    default: break;
    }
    if (label) EmitOne(label, charPos1, ParSize * 10.f, Duration, dg::Color::white());
    if (type == ePopup::SubMoney) EmitOne(subMoney.get(), charPos1, 0.5f, Duration, dg::Color::white());
    // Four digits, leading zeros included; the value is taken modulo 10000 in 64 bits so INT_MIN has a magnitude.
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(value) % 10000);
    const bool shifted = type == ePopup::MultiKill || type == ePopup::MegaKill;
    const dg::Vector3 shift(shifted ? TextOffset : 0.f, 0.f, 0.f);
    // Lowest digit first, matched to the places from the right: -12345 becomes 2345 and gives 5,
    // 4, 3, 2 for charPos4 down to charPos1. The last entry needs no modulo because v stays below
    // 10000.
    const std::int64_t digits[] = {v % 10, (v / 10) % 10, (v / 100) % 10, v / 1000};
    const dg::Vector3 places[] = {charPos4, charPos3, charPos2, charPos1};
    for (int i = 0; i < 4; ++i) {
        const auto d = static_cast<std::size_t>(digits[i]);
        // A digit without a system is null here and EmitOne skips it, leaving a gap while the
        // others appear. A repeated digit, such as the zeros of 0042, emits twice from one system.
        dg::ParticleSystem* system = d < numParticles.size() ? numParticles[d].get() : nullptr;
        EmitOne(system, places[i] + shift, ParSize * 0.7f, Duration, ParColor);
    }
}

} // namespace KelProject
