/*
 * Gives a bullet hole its place, sound, turn and end, or lets a marker object ask for one. On
 * enabling, a marker waits in AutoShowMe and goes through ShowMeAuto to the effect pool manager,
 * while ShowMe works on this object itself. Both need the manager for pooling, but ShowMe can also
 * do without it.
 */
#include "battle_view/HoleBulletEff.h"

#include <cmath>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/SoundManager.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "engine/util/Random.h"

namespace KelProject {

void HoleBulletEff::Describe(dg::Fields& f) {
    f.Field("hole1",    &HoleBulletEff::hole1)
     .Field("autoShow", &HoleBulletEff::autoShow)
     .Field("delay",    &HoleBulletEff::delay)
     .Field("alive",    &HoleBulletEff::alive)
     .Field("radius",   &HoleBulletEff::radius);
}

DG_REGISTER_COMPONENT(HoleBulletEff);

void HoleBulletEff::OnEnable() {
    if (autoShow) StartCoroutine(AutoShowMe(delay));
}

void HoleBulletEff::ShowMe(dg::Vector3 p, float r, float lifeTime) {
    const float a = dg::Random::Range(0.f, 6.2831855f);
    // The offset lies on the circle of radius r, not inside it: with r = 2 and a = 0 the hole
    // lands at y + 2 and x unchanged.
    transform()->set_position(dg::Vector3(p.x + std::sin(a) * r, p.y + std::cos(a) * r, p.z - 2.3f));
    if (SoundManager::IsInstanceValid()) SoundManager::instance()->PlayAudio2D(HIT_SOUND);
    EffectPoolManager* manager = EffectPoolManager::instance();
    if (manager && SpawnPool::Find(EffectPoolManager::POOL_NAME)) {
        manager->DeSpawnEffByTime(transform(), lifeTime);
    } else {
        // Without a manager or its pool there is nowhere to return to, so the object is destroyed
        // after the same time.
        dg::Destroy(gameObject(), lifeTime);
    }
    if (dg::UISprite* sprite = hole1.get()) {
        sprite->MakePixelPerfect();
        const int angle = dg::Random::Range(0, 361);
        sprite->transform()->set_localRotation(dg::Quaternion::Euler(0.f, 0.f, static_cast<float>(angle)));
    }
    // The authored tweens end exactly when the hole goes back.
    for (dg::UITweener* tween : gameObject()->GetComponentsInChildren<dg::UITweener>(false)) {
        // A tween of 0.5 in a life of 3 waits 2.5 first.
        tween->delay = lifeTime - tween->duration;
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void HoleBulletEff::ShowMeAuto(dg::Vector3 p, float r, float lifeTime) {
    if (EffectPoolManager* manager = EffectPoolManager::instance()) manager->ShowHoldBullet(p, r, lifeTime, 0.f);
}

dg::Routine HoleBulletEff::AutoShowMe(float wait) {
    co_await dg::WaitForSeconds(wait);
    // The position is read after the wait, so a marker that has moved gets its hole where it is
    // now.
    ShowMeAuto(transform()->position(), radius, alive);
}

void HoleBulletEff::ReAddParent() {
    if (EffectPoolManager* manager = EffectPoolManager::instance())
        transform()->SetParent(manager->transform(), true);
}

} // namespace KelProject
