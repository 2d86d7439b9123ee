/*
 * Swings a window or tube along its own axis and plays its break. A zombie, a bullet or a tube's
 * delayed timer leads to Broken, which has BreakWindow set the broken flag and play the glass
 * burst, then plays the sound, hides the intact object and switches its own object off. Effects
 * are taken in turn from the children of a root, and the index of the next one is static, so
 * objects of one kind share it.
 */
#include "battle/ObjWindow.h"

#include <cmath>

#include "battle_view/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ObjWindow::Describe(dg::Fields& f) {
    f.Field("Obj",           &ObjWindow::Obj)
     .Field("EffectRoot",    &ObjWindow::EffectRoot)
     .Field("moveDirection", &ObjWindow::moveDirection)
     .Field("speed",         &ObjWindow::speed)
     .Field("distance",      &ObjWindow::distance);
}
DG_REGISTER_COMPONENT(ObjWindow);

void ObjTube::Describe(dg::Fields& f) {
    ObjWindow::Describe(f);
    f.Field("ShowObj",           &ObjTube::ShowObj)
     .Field("PoisonWaterEffect", &ObjTube::PoisonWaterEffect);
}
DG_REGISTER_COMPONENT(ObjTube);

void ObjWindow::Start() {
    if (speed == 0.f) speed = 0.25f;
}

void ObjWindow::Update() {
    const float step = speed * dg::Time::deltaTime();
    transform()->Translate(moveDirection * step, dg::Transform::Space::Self);
    movedistance += step;
    // movedistance is signed and counts from the last turning point. With a distance of 2 the
    // window moves just over 2 units out, the count returns to 0 and the speed changes sign; the
    // way back then counts down to just under -2, close to where it began. The absolute value lets
    // one test serve both ways.
    if (std::fabs(movedistance) > distance) {
        movedistance = 0.f;
        speed = -speed;
    }
}

void ObjWindow::PlayNext(dg::Transform* root, std::int32_t& index, dg::Vector3 at, const ZombieBase* turnLike) {
    if (!root || root->childCount() == 0) return;
    if (index < 0 || index >= root->childCount()) index = 0; // the list may have shrunk under a shared index
    dg::Transform* eff = root->GetChild(index);
    eff->gameObject()->SetActive(true);
    eff->set_position(at);
    if (turnLike) eff->set_rotation(turnLike->transform()->rotation());
    for (dg::ParticleSystem* ps : eff->gameObject()->GetComponentsInChildren<dg::ParticleSystem>(true)) {
        // An effect comes round again after the rest of the list and may still be playing, so each
        // system is stopped before it is started.
        ps->Stop(false);
        ps->Play(false);
    }
    if (++index >= root->childCount()) index = 0;
}

void ObjWindow::BreakWindow(ZombieBase* zombie) {
    if (broken) return;
    broken = true;
    dg::Debug::Log(BrokenLine());
    PlayNext(EffectRoot.get(), EffectIndex(), transform()->position(), zombie);
}

void ObjWindow::Broken(ZombieBase* zombie) {
    BreakWindow(zombie);
    if (SoundManager::IsInstanceValid()) SoundManager::instance()->WindowBroken();
    if (Obj) Obj->SetActive(false);
    gameObject()->SetActive(false);
}

void ObjWindow::BeHit(dg::Vector3) { Broken(nullptr); }

void ObjTube::Update() {
    if (breakAt >= 0.f && dg::Time::time() >= breakAt) {
        // Cleared before the break, so the timer fires once; -1 means that no break is pending.
        breakAt = -1.f;
        Broken(breaker.get());
        return;
    }
    ObjWindow::Update();
}

void ObjTube::Broken(ZombieBase* zombie) {
    // Tested here as well as in BreakWindow, because the poison water and the sound below would
    // otherwise play for a tube that is already broken.
    if (broken) return;
    BreakWindow(zombie);
    PlayNext(PoisonWaterEffect.get(), curWaterEffectIndex, transform()->position(), nullptr);
    if (SoundManager::IsInstanceValid()) SoundManager::instance()->WindowBroken();
    if (Obj) Obj->SetActive(false);
    if (ShowObj) ShowObj->SetActive(true);
    gameObject()->SetActive(false);
}

void ObjTube::Broken(ZombieBase* zombie, float delay) {
    breaker = dg::Ref<ZombieBase>(zombie);
    // Update does the break, so even a delay of 0 waits for the next one. Called at time 12 with a
    // delay of 1.5, the tube breaks in the first Update at 13.5 or later. A second call replaces
    // both the zombie and the time of the first.
    breakAt = dg::Time::time() + delay;
}

} // namespace KelProject
