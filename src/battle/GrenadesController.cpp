/*
 * Detonates a thrown grenade on contact or when its fuse runs out. Collision and trigger callbacks
 * both go through Touched, which accepts only objects on the Zombie layer, while Update measures
 * the fuse from the time stored by Start. Both ways end in ExploseGrenades, which plays the sound,
 * has the player fire at the grenade's position and shows the effect. isExplosing decides where
 * the object is removed: in the next Update when it is set, in ExploseGrenades itself otherwise.
 */
#include "battle/GrenadesController.h"

#include "battle/PlayerController.h"
#include "battle_view/ShotEffects.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"
#include "game/KelSystem.h"

namespace KelProject {

void GrenadesController::Describe(dg::Fields& f) { f.Field("strDestroyEffect", &GrenadesController::strDestroyEffect); }
DG_REGISTER_COMPONENT(GrenadesController);

void GrenadesController::Start() { bornTime = dg::Clock::Current()->NowUtc(); }

void GrenadesController::Update() {
    if (isExplosing) {
        dg::Destroy(gameObject());
        return;
    }
    if ((dg::Clock::Current()->NowUtc() - bornTime).TotalMilliseconds() > kFuseMilliseconds) ExploseGrenades();
}

void GrenadesController::OnCollisionEnter(const dg::Collision& c) { Touched(c.collider.get()); }

void GrenadesController::OnTriggerEnter(dg::Collider* other) { Touched(other); }

void GrenadesController::Touched(const dg::Collider* other) {
    // Further contacts can arrive before Update removes the object; the flag makes Touched ignore
    // them.
    if (!other || isExplosing) return;
    if (other->gameObject()->layer() != dg::LayerMask::NameToLayer("Zombie")) return;
    // Must be set before the blast, since ExploseGrenades reads it to leave the removal to Update.
    isExplosing = true;
    ExploseGrenades();
}

void GrenadesController::ThrowGrenades(dg::Vector3 velocity) {
    auto* body = GetComponent<dg::Rigidbody>();
    if (!body) body = gameObject()->AddComponent<dg::Rigidbody>();
    body->set_velocity(velocity);
}

void GrenadesController::BumBum() {
    isExplosing = true;
    ExploseGrenades();
}

void GrenadesController::ExploseGrenades() {
    ++explosions;
    if (SoundManager::IsInstanceValid())
        SoundManager::instance()->PlayAudio2D(KelUtil::GetPathEffByID(EffectID::Grenades_Explose));
    KelSystem* system = KelSystem::instance.get();
    if (PlayerController* player = system ? system->player.get() : nullptr) {
        player->UseFireSpAbForGrenades(transform()->position());
        player->CameraGrenadesExplose();
    }
    ShotEffects::Get()->Blast(strDestroyEffect, transform()->position());
    if (!isExplosing) dg::Destroy(gameObject());
}

} // namespace KelProject
