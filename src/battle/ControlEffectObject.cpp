/*
 * Shows bullet impacts on a box-shaped surface and sets off the boss effects. BeHit limits the
 * hits of a frame, picks an effect by surface, gun and distance, and hands it to the shot effects
 * with the normal of the struck face. The boss methods use none of this surface's state: they move
 * emitters held by the shot effects' registry to a point and start them, and do nothing when the
 * registry or the emitter is missing.
 */
#include "battle/ControlEffectObject.h"

#include <cmath>
#include <optional>

#include "battle_view/HitEffects.h"
#include "battle_view/ShotEffects.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"

namespace KelProject {

void ControlEffectObject::Describe(dg::Fields& f) {
    f.Field("effectType", &ControlEffectObject::effectType)
     .Field("llong",      &ControlEffectObject::llong);
}
DG_REGISTER_COMPONENT(ControlEffectObject);

namespace {
constexpr std::int32_t kImpactsPerFrame = 5;

// The impact of a surface kind for a shotgun or another gun, near or far (none for a surface of no kind).
std::optional<EffectID> ImpactOf(ControlEffectObject::EffectType kind, bool shotgun, bool near) {
    using K = ControlEffectObject::EffectType;
    switch (kind) {
    case K::Iron:
        return shotgun ? (near ? EffectID::ShotGunHitIron : EffectID::SGBulletFreeHitMetalFar)
                       : (near ? EffectID::GunHitIron : EffectID::BulletFreeHitMetalFar);
    case K::Ground:
        return shotgun ? (near ? EffectID::ShotGunHitGround : EffectID::SGBulletFreeHitGroundFar)
                       : (near ? EffectID::GunHitGround : EffectID::BulletFreeHitGroundFar);
    case K::Wall:
        return shotgun ? (near ? EffectID::ShotGunHitWall : EffectID::SGBulletFreeHitWallFar)
                       : (near ? EffectID::GunHitWall : EffectID::BulletFreeHitWallFar);
    // No effect is chosen here, yet BeHit still goes on to ask for the sound.
    case K::None: break;
    }
    return std::nullopt;
}

// The outward normal of the box face nearest the point, in world space. The impact's sprays open along it, back
// out of the surface, whichever face of the box was struck.
dg::Vector3 FaceNormal(const dg::BoxCollider& box, dg::Vector3 point) {
    // Works in the box's own space, so a rotated or scaled box needs no special case. The axis on
    // which the point lies furthest out, as a share of the half size, names the face. For size (4,
    // 2, 1) and local point (1, 0.95, 0.1) the shares are 0.5, 0.95 and 0.2, so the face is +y.
    const dg::Transform* t = box.transform();
    const dg::Vector3 local = t->InverseTransformPoint(point) - box.center();
    const dg::Vector3 half = box.size() * 0.5f;
    int axis = 0;
    // Starting below zero makes sure an axis is chosen even when every share is 0; on a tie the
    // earlier axis stays.
    float best = -1.f;
    for (int i = 0; i < 3; ++i) {
        const float h = std::fabs(half[i]);
        // A flat axis gets share 0 instead of a division by zero.
        const float share = h > 1e-6f ? std::fabs(local[i]) / h : 0.f;
        if (share > best) {
            best = share;
            axis = i;
        }
    }
    dg::Vector3 n;
    n[axis] = local[axis] < 0.f ? -1.f : 1.f;
    return t->TransformDirection(n).normalized();
}
} // namespace

void ControlEffectObject::Start() { boxCollider = dg::Ref<dg::BoxCollider>(GetComponent<dg::BoxCollider>()); }

void ControlEffectObject::BeHit(dg::Vector3 pointHit, GunType type, float ll) {
    const std::int64_t frame = dg::Time::frameCount();
    // The first hit of a new frame resets the count, so no Update is needed for it.
    if (frame != curFrameCount) {
        curFrameCount = frame;
        numTrail = 0;
    }
    // The sixth hit of a frame leaves here, before the impact, the counters and the sound.
    if (++numTrail > kImpactsPerFrame) return;
    if (!boxCollider) boxCollider = dg::Ref<dg::BoxCollider>(GetComponent<dg::BoxCollider>());
    if (dg::BoxCollider* box = boxCollider.get()) {
        // The limit itself is near: with the default llong, 15 is near and 15.1 is far.
        const bool near = ll <= llong;
        if (near) ++nearImpacts;
        else ++farImpacts;
        if (const auto id = ImpactOf(effectType, type == GunType::ShotGun, near))
            ShotEffects::Get()->Impact(KelUtil::GetPathEffByID(*id), pointHit, FaceNormal(*box, pointHit));
    }
    // Reached without a box as well, so a surface that can show no impact still sounds.
    ++soundsPlayed;
    // The cast goes by number, so the values of the two enums must stay in step.
    if (SoundManager::IsInstanceValid())
        SoundManager::instance()->BulletFreeHit(static_cast<KelProject::EffectType>(effectType));
}

void ControlEffectObject::SimulateBeHit(dg::Vector3 pointHit, GunType type) {
    if (!boxCollider) boxCollider = dg::Ref<dg::BoxCollider>(GetComponent<dg::BoxCollider>());
    dg::BoxCollider* box = boxCollider.get();
    if (!box) return;
    // The fixed true selects the near kind.
    if (const auto id = ImpactOf(effectType, type == GunType::ShotGun, true))
        ShotEffects::Get()->Impact(KelUtil::GetPathEffByID(*id), pointHit, FaceNormal(*box, pointHit));
}

// Searches the scene on each call and keeps no reference.
ControlEffectObject* ControlEffectObject::instance() { return dg::FindObjectOfType<ControlEffectObject>(); }

namespace {
void Place(const dg::Ref<EnvHitEff>& eff, dg::Vector3 point, bool play = false) {
    EnvHitEff* e = eff.get();
    if (!e) return;
    // The emitter is moved before it starts, so that its particles appear at the new point.
    e->transform()->set_position(point);
    if (play) e->Play();
    else e->Emit();
}
ParticleEffects* Emitters() { return ShotEffects::Get()->Registry(); }
} // namespace

// One emitter serves all protected hits and moves under the zombie last struck. A null parent
// leaves it where the previous hit attached it.
void ControlEffectObject::HitProtectedZombie(dg::Transform* parent, dg::Vector3 point) {
    ParticleEffects* fx = Emitters();
    if (!fx || !fx->effBulletHitZombieProtected) return;
    fx->effBulletHitZombieProtected->transform()->set_position(point);
    if (parent) fx->effBulletHitZombieProtected->transform()->SetParent(parent, true);
    fx->effBulletHitZombieProtected->Emit();
}

void ControlEffectObject::BossTrollAttack(dg::Vector3 point) {
    if (ParticleEffects* fx = Emitters()) Place(fx->effBossTrollAttack, point);
}
void ControlEffectObject::BossTrollPowAttack(dg::Vector3 point) {
    if (ParticleEffects* fx = Emitters()) Place(fx->effBossTrollPowAttack, point);
}
void ControlEffectObject::TrollHowl(dg::Vector3 pos) {
    // The howl is started with Play, where the other boss effects use Emit.
    if (ParticleEffects* fx = Emitters()) Place(fx->effTrollHowl, pos, true);
}
void ControlEffectObject::ZombieServantDead(dg::Vector3 pos) {
    if (ParticleEffects* fx = Emitters()) Place(fx->effZombieServantDead, pos);
}

} // namespace KelProject
