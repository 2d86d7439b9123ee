#include "battle_view/ShotEffects.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "battle/GunController.h"

#include "battle_view/Eff_BulletTrail.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/EffectScripts.h"
#include "battle_view/HitEffects.h"
#include "battle_view/LighttingEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"

namespace KelProject {

namespace {
const std::string LIGHTNING_PATH = ShotEffects::LIGHTNING_TEMPLATE;
} // namespace

void ShotEffects::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ShotEffects);

ShotEffects* ShotEffects::Get() {
    if (instance_) return instance_.get();
    ShotEffects* found = dg::FindObjectOfType<ShotEffects>();
    if (!found) found = dg::GameObject::Create("ShotEffects")->AddComponent<ShotEffects>();
    instance_ = dg::Ref<ShotEffects>(found);
    return found;
}

void ShotEffects::Tracer(dg::Vector3 from, dg::Vector3 to, float trailSize, bool minigun) {
    ShowTracer({Kind::Tracer, from, to, trailSize, minigun, {}, dg::Time::frameCount()});
}
void ShotEffects::Blood(dg::Vector3 point, dg::Vector3 from) {
    pending_.push_back({Kind::Blood, point, from, 0.f, false, {}, dg::Time::frameCount()});
}
void ShotEffects::Bolt(dg::Vector3 from, dg::Vector3 to, bool fromGun) {
    // size marks a link that starts at another zombie rather than at the gun.
    pending_.push_back({Kind::Bolt, from, to, fromGun ? 0.f : 1.f, false, {}, dg::Time::frameCount()});
}
void ShotEffects::Blast(const std::string& path, dg::Vector3 point) {
    pending_.push_back({Kind::Blast, point, point, 0.f, false, path, dg::Time::frameCount()});
}

void ShotEffects::Update() {
    // What was handed over before this frame shows now; this frame's hand-overs wait for the next.
    const std::int64_t now = dg::Time::frameCount();
    showing_.clear();
    std::erase_if(pending_, [&](Pending& p) {
        if (p.frame >= now) return false;
        showing_.push_back(std::move(p));
        return true;
    });
    for (const Pending& p : showing_) Show(p);
}

void ShotEffects::Show(const Pending& p) {
    switch (p.kind) {
    case Kind::Tracer: ShowTracer(p); break;
    case Kind::Blood: ShowBlood(p); break;
    case Kind::Bolt: ShowBolt(p); break;
    case Kind::Blast: ShowBlast(p); break;
    }
}

void ShotEffects::EnsureRegistry() {
    if (ParticleEffects::instance() || registryTried_) return;
    registryTried_ = true;
    if (!dg::Resources::FindFile(REGISTRY_TEMPLATE, {".json"})) return;
    if (auto t = dg::Template::Load(REGISTRY_TEMPLATE)) registry_ = dg::Ref<dg::GameObject>(dg::Instantiate(t));
    dg::Debug::Log(std::string("Hit effects: ") + (ParticleEffects::instance() ? "the scene registry from " : "no registry in ") +
                   REGISTRY_TEMPLATE);
}

dg::GameObject* ShotEffects::SpawnTimed(const std::string& path, dg::Vector3 at) {
    EffectPoolManager* pool = EffectPoolManager::instance();
    if (!pool || path.empty()) return nullptr;
    dg::GameObject* go = pool->SpawnEff(path);
    if (!go) return nullptr;
    go->transform()->set_position(at);
    // Table effects carry their own timer; one without would stay out for ever.
    if (!go->GetComponent<DestroyThisTimed>()) pool->DeSpawnEffByTime(go->transform(), FALLBACK_SECONDS);
    return go;
}

dg::Vector3 ShotEffects::Muzzle(dg::Vector3 fallback) {
    // The shot line starts at the eye; a tracer drawn from there is seen end on, a dot. From the gun's muzzle it
    // reads as a streak to the target.
    if (GunController* g = Rig(); g && g->obFire) return g->obFire->transform()->position();
    return fallback;
}

GunController* ShotEffects::Rig() {
    if (!gun_) gun_ = dg::Ref<GunController>(dg::FindObjectOfType<GunController>());
    return gun_.get();
}

void ShotEffects::ShowTracer(const Pending& shot) {
    Pending p = shot;
    p.a = Muzzle(shot.a);
    EnsureRegistry();
    ParticleEffects* registry = ParticleEffects::instance();
    if (Eff_BulletTrail* tracer = registry ? registry->effBulletTrail.get() : nullptr) {
        tracer->transform()->set_position(p.a);
        tracer->Emit(p.b, dg::Vector3::Distance(p.a, p.b), TRACER_SPEED, p.size, p.minigun);
    } else if (dg::GameObject* line = SpawnTimed(TRACER_FALLBACK, p.a)) {
        if (auto* l = line->GetComponent<dg::LineRenderer>()) l->SetPositions({p.a, p.b});
        if (EffectPoolManager* pool = EffectPoolManager::instance()) pool->DeSpawnEffByTime(line->transform(), 0.05f);
    } else {
        return;
    }
    ++tracersShown;
}

void ShotEffects::ShowBlood(const Pending& p) {
    EnsureRegistry();
    ParticleEffects* registry = ParticleEffects::instance();
    dg::Vector3 eye = p.b;
    if (const dg::Camera* cam = dg::Camera::main()) eye = cam->transform()->position();
    const float distance = dg::Vector3::Distance(p.a, eye);
    const bool near = distance < NEAR_BLOOD;
    EnvHitEff* blood = nullptr;
    if (registry) blood = near ? registry->effBeShot_01.get() : registry->effBeShot_02.get();
    if (blood) {
        // The burst opens along +z, back towards the shooter, a little in front of the wound: at the hit point
        // itself the head it hit covers half of it.
        const dg::Vector3 back = (p.b - p.a).normalized();
        blood->transform()->set_position(p.a + back * BLOOD_LIFT);
        // The far burst keeps the size on the screen it has at the near limit: at 25 m a burst of its own size
        // would be a few pixels. The near one is drawn as authored.
        if (!near) blood->transform()->set_localScale(dg::Vector3::one() * std::fmax(1.f, distance / NEAR_BLOOD));
        if (p.b != p.a) blood->transform()->LookAt(p.b);
        blood->Emit();
    } else if (dg::GameObject* go = SpawnTimed(KelUtil::GetPathEffByID(EffectID::BeShoot), p.a)) {
        if (p.b != p.a) go->transform()->LookAt(p.b);
    } else {
        return;
    }
    ++bloodShown;
}

void ShotEffects::ShowBolt(const Pending& bolt) {
    Pending p = bolt;
    if (p.size == 0.f) p.a = Muzzle(bolt.a); // the first link leaves the gun
    EffectPoolManager* pool = EffectPoolManager::instance();
    // The gun rig names its bolt; a rig without one (or no rig) takes the effect content's.
    const GunController* rig = Rig();
    const std::string& path = rig && !rig->strEffectLighting.empty() ? rig->strEffectLighting : LIGHTNING_PATH;
    dg::GameObject* go = pool ? pool->SpawnEff(path) : nullptr;
    if (!go) return;
    go->transform()->set_position(p.a);
    // A bolt template without the script still points its authored line at the target.
    if (p.b != p.a) go->transform()->LookAt(p.b);
    if (auto* bolt = go->GetComponentInChildren<LighttingEffect>()) bolt->StartAction(p.a, p.b);
    if (!go->GetComponent<DestroyThisTimed>()) pool->DeSpawnEffByTime(go->transform(), LighttingEffect::FADE_SECONDS);
    ++boltsShown;
}

ParticleEffects* ShotEffects::Registry() {
    EnsureRegistry();
    return ParticleEffects::instance();
}

namespace {
// The shared emitters an impact path may name, by the ending of the path, tried in this order (a name that ends
// another comes first).
using ImpactField = dg::Ref<EnvHitEff> ParticleEffects::*;
constexpr std::pair<std::string_view, ImpactField> kSharedImpacts[] = {
    {"BulletHitWall_02", &ParticleEffects::effBulletHitWall_02},
    {"BulletHitWall_01", &ParticleEffects::effBulletHitWall_01},
    {"BulletHitWall", &ParticleEffects::effBulletHitWall},
    {"BulletHitWall_Far", &ParticleEffects::effBulletHitWall_Far},
    {"Eff_BulletHitWall_Metal_Far", &ParticleEffects::effBulletHitWall_Metal_Far},
    {"BulletHitGround_02", &ParticleEffects::effBulletHitGround_02},
    {"BulletHitGround_01", &ParticleEffects::effBulletHitGround_01},
};

ImpactField SharedImpactOf(std::string_view path) {
    for (const auto& [name, field] : kSharedImpacts)
        if (path.ends_with(name)) return field;
    return nullptr;
}
} // namespace

void ShotEffects::Impact(const std::string& path, dg::Vector3 point, dg::Vector3 normal) {
    if (path.empty()) return;
    const dg::Vector3 n = normal.normalized();
    const dg::Vector3 at = point + n * IMPACT_LIFT;
    if (const ImpactField field = SharedImpactOf(path)) {
        ParticleEffects* registry = Registry();
        EnvHitEff* e = registry ? (registry->*field).get() : nullptr;
        if (!e) return;
        e->transform()->set_position(at);
        if (n != dg::Vector3::zero()) e->transform()->LookAt(at + n);
        e->Emit();
    } else if (dg::GameObject* go = SpawnTimed(path, at)) {
        if (n != dg::Vector3::zero()) go->transform()->LookAt(at + n);
    } else {
        return;
    }
    ++impactsShown;
}

void ShotEffects::ShowBlast(const Pending& p) {
    if (SpawnTimed(p.path, p.a)) ++blastsShown;
}

} // namespace KelProject
