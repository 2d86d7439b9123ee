/*
 * Turns player messages from the event bus into hit feedback: a pooled scratch, a blood overlay, a
 * vibration and a hurt sound. Start has to find the game system's bus, since the message handler
 * is what adds entries to the scratch list. Update then ages that list, fades each entry and hands
 * its object back to the pool. The overlay is separate from the list: its opacity is recomputed
 * from the player's hit points on a hit or death, and it stays until the player is destroyed.
 */
#include "battle_view/ScratchController.h"

#include <algorithm>
#include <cmath>

#include "battle/PlayerController.h"
#include "battle/ZombieSpawned.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/util/SystemRandom.h"
#include "foundation/pool/MyPoolManager.h"
#include "front_end/Vibration.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ScratchController::Describe(dg::Fields& f) {
    f.Field("pref",      &ScratchController::pref)
     .Field("pool",      &ScratchController::pool)
     .Field("bloodFade", &ScratchController::bloodFade)
     .Field("dist",      &ScratchController::dist)
     .Field("fadeTime",  &ScratchController::fadeTime)
     .Field("angleMin",  &ScratchController::angleMin)
     .Field("angleMax",  &ScratchController::angleMax)
     .Field("maxAlpha",  &ScratchController::maxAlpha);
}

DG_REGISTER_COMPONENT(ScratchController);

namespace {

constexpr float kPi = 3.14159265f;

// The scratches' own generator: a draw from the engine's would shift every later roll of the fight.
dg::SystemRandom& Rolls() {
    // The fixed seed gives the same sequence of draws in each run, and all controllers share it.
    static dg::SystemRandom rolls(3907);
    return rolls;
}

// Without a system or player this reports full health, which makes the overlay fully transparent.
float HpFraction() {
    KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    return player ? std::clamp(player->GetHpPercent(), 0.f, 1.f) : 1.f;
}

} // namespace

void ScratchController::Start() {
    if (MyPoolManager* p = pool.get()) p->Init();
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &ScratchController::OnPlayerEvent);
    }
    if (dg::MeshRenderer* blood = bloodFade.get()) {
        // Only the red, green and blue of this colour are used later; updateBloodFade replaces the
        // alpha. Without a material the default dark red stays.
        if (auto m = blood->sharedMaterial()) saveBloodColor = m->color();
        blood->gameObject()->SetActive(false);
    }
}

void ScratchController::OnDestroy() {
    // The weak pointer lets the bus go first: if it is already gone, there is nothing left to
    // unregister from.
    if (auto bus = bus_.lock()) bus->Unregister(this, &ScratchController::OnPlayerEvent);
}

void ScratchController::updateBloodFade() {
    dg::MeshRenderer* blood = bloodFade.get();
    if (!blood) return;
    blood->gameObject()->SetActive(true);
    // A quarter sine, so the first losses show most: with maxAlpha 0.25, full health gives 0, half
    // health about 0.18 and no health 0.25.
    const float alpha = maxAlpha * std::sin((1.f - HpFraction()) * kPi / 2.f);
    blockProps.SetColor("_Color", dg::Color(saveBloodColor.r, saveBloodColor.g, saveBloodColor.b, alpha));
    blood->SetPropertyBlock(blockProps);
}

void ScratchController::OnPlayerEvent(EventBus::PlayerEvent& e) {
    using R = EventBus::PlayerEvent::Reason;
    if (e.reason == R::Dead) {
        updateBloodFade();
        return;
    }
    if (e.reason == R::PlayerDestroy) {
        if (bloodFade) bloodFade->gameObject()->SetActive(false);
        return;
    }
    if (e.reason != R::BeHit) return;
    ZombieBase* zombie = e.attacker.get();
    if (!zombie) {
        dg::Debug::LogWarning("WARNING: Not found the zombie for hit target");
        return;
    }
    // Overlay and vibration come before the pool is consulted, so a hit is still felt when no
    // scratch can be spawned.
    updateBloodFade();
    Vibration::Vibrate(100);
    // The configured type wins over the zombie's own; the latter serves only when the info or its
    // config is absent.
    const ZombieModel kind = zombie->zombieInfo && zombie->zombieInfo->zombieConfig
                                 ? zombie->zombieInfo->zombieConfig->type : zombie->zombieType();
    // A slot in pref, not a pool index; the lookup below translates it and falls back to index 0
    // when pref is too short.
    std::size_t which = 0;
    dg::Vector3 target = zombie->getTopPosition();
    if (kind == ZombieModel::Dog) {
        which = 3;
        target = zombie->transform()->position() + dg::Vector3(0.f, 0.6f, 0.f); // the dog's back, low to the floor
    } else if (kind == ZombieModel::Desmodus) {
        target = zombie->transform()->position();
    } else if (kind == ZombieModel::Venom || kind == ZombieModel::Boomer || kind == ZombieModel::Toad) {
        which = static_cast<std::size_t>(Rolls().Next(1, 3));
    }
    // Low targets are raised or lowered to a height of 1: the back of a dog standing at height 0
    // is at 0.6 and becomes 1. The hurt sound uses the adjusted point too.
    if (target.y < 1.5f) target.y = 1.f;
    MyPoolManager* scratchPool = pool.get();
    const std::int32_t index = which < pref.size() ? pref[which] : 0;
    const dg::Vector3 here = transform()->position();
    // Only the direction to the zombie matters, not its distance: at 3 m or 10 m the scratch sits
    // `dist` from this object.
    const dg::Vector3 at = here + (target - here).normalized() * dist;
    dg::GameObject* obj = scratchPool ? scratchPool->Spawn(index, at, dg::Quaternion::identity(), false) : nullptr;
    if (obj) {
        dg::Transform* t = obj->transform();
        t->LookAt(here);
        // The roll has to follow LookAt, which sets the whole rotation and would wipe it out.
        t->Rotate(dg::Vector3(0.f, 0.f, angleMin + static_cast<float>(Rolls().NextDouble()) * (angleMax - angleMin)));
        scratches.push_back({dg::Ref<dg::Transform>(t), dg::Ref<dg::MeshRenderer>(obj->GetComponentInChildren<dg::MeshRenderer>(true)), 0.f});
    }
    if (VRSoundManager* sound = VRSoundManager::instance()) sound->playPlayerHurt(target);
}

void ScratchController::Update() {
    const float dt = dg::Time::deltaTime();
    // Walks backwards so that erasing an entry shifts only those already handled.
    for (std::size_t k = scratches.size(); k-- > 0;) {
        ScratchItem& s = scratches[k];
        // A fadeTime of zero or less skips the division and counts as fully faded; the entry then
        // leaves in this same pass.
        const float p = fadeTime > 0.f ? std::min(s.time / fadeTime, 1.f) : 1.f;
        if (dg::MeshRenderer* r = s.r.get()) {
            dg::MaterialPropertyBlock block;
            // Equals the cosine of p times 90 degrees: alpha 1 at the start, about 0.71 at 0.6 s
            // of 1.2 s, and 0 at the end. Time advances only afterwards, so a reused object is
            // first set back to full opacity.
            block.SetColor("_Color", dg::Color(1.f, 1.f, 1.f, 1.f - (std::sin((p - 1.f) * kPi / 2.f) + 1.f)));
            r->SetPropertyBlock(block);
        }
        s.time += dt;
        // An entry whose object has vanished is dropped early, with nothing to hand back to the
        // pool.
        if (s.time >= fadeTime || !s.t) {
            if (s.t && pool) pool->Despawn(s.t->gameObject());
            scratches.erase(scratches.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

} // namespace KelProject
