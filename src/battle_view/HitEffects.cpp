/*
 * Turns a hit into particles. Each effect class pairs its particle systems with burst sizes and
 * sends them through a shared helper that skips unset references, while systems without a burst
 * size are simply played. Window shards take a path of their own, because each system is first
 * handed to the activation controller. ParticleEffects gathers references to the effects behind a
 * single shared instance, which is set on waking or found on first use. The splash colouring
 * component sets only start colours and emits nothing itself.
 */
#include "battle_view/HitEffects.h"

#include <initializer_list>
#include <utility>

#include "battle_view/Eff_BulletTrail.h"
#include "battle_view/ParticleActivatonController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"

namespace KelProject {

void EnvHitEff::Describe(dg::Fields&) {}

// The three bl fields are the burst sizes that Emit uses for the three systems, in the same order,
// so these amounts can be set per object. In most other effects here the sizes are constants in
// Emit.
void Eff_BeShot_01::Describe(dg::Fields& f) {
    f.Field("bloodSplatPlacer",  &Eff_BeShot_01::bloodSplatPlacer)
     .Field("splashyBloodDrops", &Eff_BeShot_01::splashyBloodDrops)
     .Field("splash",            &Eff_BeShot_01::splash)
     .Field("bl01",              &Eff_BeShot_01::bl01)
     .Field("bl02",              &Eff_BeShot_01::bl02)
     .Field("bl03",              &Eff_BeShot_01::bl03);
}
// Forwards to the first blood effect, so a field added to that list shows up for both classes.
void Eff_BeShot_02::Describe(dg::Fields& f) { Eff_BeShot_01::Describe(f); }

void Eff_BulletHitGround_01::Describe(dg::Fields& f) {
    using C = Eff_BulletHitGround_01;
    f.Field("bulletHole", &C::bulletHole)
     .Field("sflash",     &C::sflash)
     .Field("smoke",      &C::smoke)
     .Field("smoke1",     &C::smoke1)
     .Field("smoke2",     &C::smoke2)
     .Field("smoke3",     &C::smoke3)
     .Field("smoke_v",    &C::smoke_v)
     .Field("spawn",      &C::spawn)
     .Field("spawn_b",    &C::spawn_b)
     .Field("spawn_b2",   &C::spawn_b2);
}
void Eff_BulletHitGround_02::Describe(dg::Fields& f) {
    using C = Eff_BulletHitGround_02;
    f.Field("bulletHole", &C::bulletHole)
     .Field("smoke",      &C::smoke)
     .Field("smoke1",     &C::smoke1)
     .Field("smoke2",     &C::smoke2)
     .Field("spawn",      &C::spawn);
}
void Eff_BulletHitShield::Describe(dg::Fields& f) {
    using C = Eff_BulletHitShield;
    f.Field("sflash",  &C::sflash)
     .Field("smoke",   &C::smoke)
     .Field("spawm",   &C::spawm)
     .Field("spawm_b", &C::spawm_b);
}
void Eff_BulletHitWall::Describe(dg::Fields& f) {
    using C = Eff_BulletHitWall;
    f.Field("bulletHole", &C::bulletHole)
     .Field("sflash",     &C::sflash)
     .Field("smoke",      &C::smoke)
     .Field("spawn",      &C::spawn)
     .Field("spawn_b",    &C::spawn_b);
}
void Eff_BulletHitWall_01::Describe(dg::Fields& f) {
    using C = Eff_BulletHitWall_01;
    f.Field("sflash",  &C::sflash)
     .Field("smoke",   &C::smoke)
     .Field("spawn",   &C::spawn)
     .Field("spawn_b", &C::spawn_b);
}
void Eff_BulletHitWall_02::Describe(dg::Fields& f) {
    using C = Eff_BulletHitWall_02;
    f.Field("sflash",     &C::sflash)
     .Field("smoke",      &C::smoke)
     .Field("spawn",      &C::spawn)
     .Field("spawn_wall", &C::spawn_wall);
}
void Eff_BulletHitWall_Far::Describe(dg::Fields& f) {
    using C = Eff_BulletHitWall_Far;
    f.Field("bulletHole", &C::bulletHole)
     .Field("sflash",     &C::sflash)
     .Field("smoke",      &C::smoke)
     .Field("spawm",      &C::spawm)
     .Field("spawm_b",    &C::spawm_b)
     .Field("spawm_c",    &C::spawm_c);
}
void Eff_BulletHitWall_Metal_Far::Describe(dg::Fields& f) {
    using C = Eff_BulletHitWall_Metal_Far;
    f.Field("sflash",     &C::sflash)
     .Field("smoke",      &C::smoke)
     .Field("spawm",      &C::spawm)
     .Field("spawm_wall", &C::spawm_wall);
}
void Eff_WindowBroken::Describe(dg::Fields& f) {
    using C = Eff_WindowBroken;
    f.Field("WindowBroken1", &C::WindowBroken1)
     .Field("WindowBroken2", &C::WindowBroken2)
     .Field("WindowBroken3", &C::WindowBroken3)
     .Field("WindowBroken4", &C::WindowBroken4)
     .Field("wb1",           &C::wb1)
     .Field("wb2",           &C::wb2)
     .Field("wb3",           &C::wb3)
     .Field("wb4",           &C::wb4);
}
// A flat list of references, one per kind of effect. An effect added to the class needs its own
// entry here to be described like the others.
void ParticleEffects::Describe(dg::Fields& f) {
    using C = ParticleEffects;
    f.Field("effBulletTrail",              &C::effBulletTrail)
     .Field("effBulletHitWall",            &C::effBulletHitWall)
     .Field("effBulletHitWall_Far",        &C::effBulletHitWall_Far)
     .Field("effBulletHitWall_Metal_Far",  &C::effBulletHitWall_Metal_Far)
     .Field("effBulletHitWall_01",         &C::effBulletHitWall_01)
     .Field("effBulletHitWall_02",         &C::effBulletHitWall_02)
     .Field("effBulletHitGround_01",       &C::effBulletHitGround_01)
     .Field("effBulletHitGround_02",       &C::effBulletHitGround_02)
     .Field("effBeShot_01",                &C::effBeShot_01)
     .Field("effBeShot_02",                &C::effBeShot_02)
     .Field("effBulletHitShield",          &C::effBulletHitShield)
     .Field("effBulletHitZombieProtected", &C::effBulletHitZombieProtected)
     .Field("effBossTrollAttack",          &C::effBossTrollAttack)
     .Field("effBossTrollPowAttack",       &C::effBossTrollPowAttack)
     .Field("effZombieServantDead",        &C::effZombieServantDead)
     .Field("effTrollHowl",                &C::effTrollHowl)
     .Field("effBeShot_Pumpkin_01",        &C::effBeShot_Pumpkin_01)
     .Field("effWindowBroken",             &C::effWindowBroken);
}
// One entry ties a splash system to its own list of colours. SetColor picks from that list by
// index, so the same index should mean the same surface in every entry.
void EnviromenSplashSetColor::particleColor::Describe(dg::Fields& f) {
    f.Field("SplashParticle", &particleColor::SplashParticle).Field("Color1", &particleColor::Color1);
}
void EnviromenSplashSetColor::Describe(dg::Fields& f) {
    f.Field("ParticlesColor", &EnviromenSplashSetColor::ParticlesColor);
}

DG_REGISTER_COMPONENT(EnvHitEff);
DG_REGISTER_COMPONENT(Eff_BeShot_01);
DG_REGISTER_COMPONENT(Eff_BeShot_02);
DG_REGISTER_COMPONENT(Eff_BulletHitGround_01);
DG_REGISTER_COMPONENT(Eff_BulletHitGround_02);
DG_REGISTER_COMPONENT(Eff_BulletHitShield);
DG_REGISTER_COMPONENT(Eff_BulletHitWall);
DG_REGISTER_COMPONENT(Eff_BulletHitWall_01);
DG_REGISTER_COMPONENT(Eff_BulletHitWall_02);
DG_REGISTER_COMPONENT(Eff_BulletHitWall_Far);
DG_REGISTER_COMPONENT(Eff_BulletHitWall_Metal_Far);
DG_REGISTER_COMPONENT(Eff_WindowBroken);
DG_REGISTER_COMPONENT(ParticleEffects);
DG_REGISTER_COMPONENT(EnviromenSplashSetColor);

namespace {
// One burst of n from each system. The classes whose systems the templates must all provide use this too: a
// missing one is skipped rather than crashing the shot.
void Bursts(std::initializer_list<std::pair<const ParticleRef*, int>> systems) {
    // The pairs point at the members instead of copying them, so each reference is resolved at the
    // moment of the shot. The list lives only as long as the call and must not be stored.
    for (const auto& [ref, n] : systems)
        if (dg::ParticleSystem* ps = ref->get()) ps->Emit(n);
}
// Takes no count: how many particles appear is left to the system itself, unlike the fixed bursts
// above.
void PlayIfSet(const ParticleRef& ref) {
    if (dg::ParticleSystem* ps = ref.get()) ps->Play();
}
} // namespace

// Sizes come from the fields, not from constants, so changing bl01 alters only the blood splats.
void Eff_BeShot_01::Emit() { Bursts({{&bloodSplatPlacer, bl01}, {&splashyBloodDrops, bl02}, {&splash, bl03}}); }
void Eff_BeShot_01::Play() {
    PlayIfSet(bloodSplatPlacer);
    PlayIfSet(splashyBloodDrops);
    PlayIfSet(splash);
}
// Leaves splash out, which is the difference from Play in Eff_BeShot_01.
void Eff_BeShot_02::Play() {
    PlayIfSet(bloodSplatPlacer);
    PlayIfSet(splashyBloodDrops);
}

void Eff_BulletHitGround_01::Emit() {
    // One bullet hole per hit, with several particles from each of the others: 1 + 2 + 5 × 3 + 3 ×
    // 5 = 33 in all when every system is set.
    Bursts({{&bulletHole, 1}, {&sflash, 2}, {&smoke, 3}, {&smoke1, 3}, {&smoke2, 3}, {&smoke3, 3}, {&smoke_v, 3},
            {&spawn, 5}, {&spawn_b, 5}, {&spawn_b2, 5}});
}
// The light ground hit: one particle from each of five systems, against 33 for the first ground
// effect.
void Eff_BulletHitGround_02::Emit() {
    Bursts({{&bulletHole, 1}, {&smoke, 1}, {&smoke1, 1}, {&smoke2, 1}, {&spawn, 1}});
}
void Eff_BulletHitShield::Emit() { Bursts({{&sflash, 1}, {&smoke, 1}, {&spawm, 5}, {&spawm_b, 5}}); }
// Smoke is missing from the bursts on purpose of the split: it is played with its own settings,
// while the other four systems give 1 + 1 + 5 + 3 = 10 particles.
void Eff_BulletHitWall::Emit() {
    Bursts({{&bulletHole, 1}, {&sflash, 1}, {&spawn, 5}, {&spawn_b, 3}});
    PlayIfSet(smoke);
}
void Eff_BulletHitWall_01::Emit() { Bursts({{&sflash, 1}, {&smoke, 2}, {&spawn, 5}, {&spawn_b, 5}}); }
void Eff_BulletHitWall_02::Emit() { Bursts({{&sflash, 1}, {&smoke, 2}, {&spawn, 5}, {&spawn_wall, 1}}); }
// Follows the same split as Eff_BulletHitWall, with smoke played and the rest emitted, but with 6
// burst particles in place of 10.
void Eff_BulletHitWall_Far::Emit() {
    Bursts({{&bulletHole, 1}, {&sflash, 1}, {&spawm, 2}, {&spawm_b, 1}, {&spawm_c, 1}});
    PlayIfSet(smoke);
}
// All four systems are emitted here, smoke included, so nothing is left to PlayIfSet: 1 + 4 + 7 +
// 1 = 13 particles.
void Eff_BulletHitWall_Metal_Far::Emit() { Bursts({{&sflash, 1}, {&smoke, 4}, {&spawm, 7}, {&spawm_wall, 1}}); }


// Doesn't use Bursts, because each shard system has to pass through the activation controller
// before it emits. The sizes wb1 to wb4 are fields, matched to the four systems by position.
void Eff_WindowBroken::Emit() {
    const std::pair<const ParticleRef*, int> shards[] = {
        {&WindowBroken1, wb1}, {&WindowBroken2, wb2}, {&WindowBroken3, wb3}, {&WindowBroken4, wb4}};
    for (const auto& [ref, n] : shards) {
        dg::ParticleSystem* ps = ref->get();
        // An unset shard is skipped before the controller is called, so the controller is not
        // given a null system and the remaining shards still run.
        if (!ps) continue;
        ParticleActivatonController::Get()->Active(ps);
        ps->Emit(n);
    }
}
// Same systems and same order of steps as Emit, activation first, but the wb sizes play no part.
void Eff_WindowBroken::Play() {
    for (const ParticleRef* ref : {&WindowBroken1, &WindowBroken2, &WindowBroken3, &WindowBroken4}) {
        dg::ParticleSystem* ps = ref->get();
        if (!ps) continue;
        ParticleActivatonController::Get()->Active(ps);
        ps->Play();
    }
}

// The first instance to wake becomes the shared one. A later copy destroys its whole game object,
// not just this component, so anything else on that object goes too. The second test matters when
// instance() has already found this object before it woke: it must not destroy itself.
void ParticleEffects::Awake() {
    if (!instance_) {
        instance_ = dg::Ref<ParticleEffects>(this);
    } else if (instance_.get() != this) {
        dg::Destroy(gameObject());
    }
}

void ParticleEffects::OnDestroy() {
    // Only the shared instance clears the reference. A duplicate removed by Awake also comes
    // through here, and must leave the surviving one registered.
    if (instance_.get() == this) instance_.reset();
}

// Covers callers that come before Awake by searching the scene. A failed search is not remembered,
// so each call repeats it until one is found, and callers must be ready for null.
ParticleEffects* ParticleEffects::instance() {
    if (!instance_) instance_ = dg::Ref<ParticleEffects>(dg::FindObjectOfType<ParticleEffects>());
    return instance_.get();
}

// The range is checked per entry, since the lists can differ in length: index 3 is ignored by an
// entry with three colours but used by one with five. Entries that are skipped keep their present
// colour.
void EnviromenSplashSetColor::SetColor(std::int32_t colorIndex) {
    for (particleColor& entry : ParticlesColor) {
        if (colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= entry.Color1.size()) continue;
        if (dg::ParticleSystem* ps = entry.SplashParticle.get())
            ps->main.startColor = entry.Color1[static_cast<std::size_t>(colorIndex)];
    }
}

// The text takes precedence and the index is only the fallback for text that doesn't parse. A
// parsed colour goes to every entry whose system is set, whatever its own list holds, even an
// empty one.
void EnviromenSplashSetColor::SetColor(const std::string& colorData, std::int32_t colorIndex) {
    dg::Color c;
    if (!ParseByteColor(colorData, c)) {
        SetColor(colorIndex);
        return;
    }
    for (particleColor& entry : ParticlesColor)
        if (dg::ParticleSystem* ps = entry.SplashParticle.get()) ps->main.startColor = c;
}

} // namespace KelProject
