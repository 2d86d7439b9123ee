// Putting a loaded gun into the hand (its model under the gun holder and fresh clip players for hands, gun,
// grenade and camera) and taking it out again, for a switch or at the end of a battle.
#include "battle/GunController.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace KelProject {

namespace {

// Replaces the object's clip player by a new one holding the clips.
dg::Animation* FreshPlayer(dg::GameObject& object, const GunLoader::AnimMap& clips) {
    // The old player goes at once, not at the end of the frame, because the new one is added to
    // the same object on the next line and a later lookup could otherwise find the old one.
    if (auto* old = object.GetComponent<dg::Animation>()) dg::DestroyImmediate(old);
    auto* anim = object.AddComponent<dg::Animation>();
    anim->set_playAutomatically(false);
    for (const auto& [name, data] : clips) {
        if (!data.clip) continue;
        anim->AddClip(data.clip, name);
        // Wrap mode and layer belong to the player's state, not to the clip, so they are set again
        // for each new player.
        if (auto state = anim->GetState(name)) {
            state->set_wrapMode(data.wrapMode);
            state->set_layer(data.layer);
        }
    }
    return anim;
}

// Deferred: the switch starts inside the hand player's own clip event.
void DestroyPlayer(dg::Ref<dg::Animation>& player) {
    if (dg::Animation* anim = player.get()) dg::Destroy(anim);
    player = nullptr;
}

void StopPlayer(const dg::Ref<dg::Animation>& player) {
    if (dg::Animation* anim = player.get()) anim->Stop();
}

} // namespace

// An unknown id returns before anything is touched, so the rig keeps what it held. The loader
// stays shared with gunLoaderdic; the hand only borrows it.
void GunController::LoadGun(std::int32_t idGun) {
    auto it = gunLoaderdic.find(idGun);
    if (it == gunLoaderdic.end()) return;
    gunLoader = it->second;
    isShoot3Steps = gunLoader->isShoot3Steps;
    gunLoader->ShowGun();
    gunModelChild = gunLoader->gunModel;
    if (dg::GameObject* model = gunModelChild.get()) {
        // The model is hung under the holder first and its local pose reset afterwards, so it sits
        // exactly on the holder's origin whatever pose it had before.
        if (gunModel) model->transform()->SetParent(gunModel->transform(), false);
        model->transform()->set_localPosition(dg::Vector3::zero());
        model->transform()->set_localRotation(dg::Quaternion::identity());
        model->transform()->set_localScale(dg::Vector3::one());
        gunAnimation = FreshPlayer(*model, gunLoader->gunAnim);
        gunAnimation->Sample();
        gunAnimation->Play("GunIdle");
    }
    // Each gun's row carries its own hand pose. Without a row the hands keep the pose of the gun
    // before.
    if (handModel && gunLoader->configAnim) {
        const GunConfigRecord& row = *gunLoader->configAnim;
        handModel->transform()->set_localPosition(row.hlocalPosition);
        handModel->transform()->set_localRotation(row.hlocalRotation);
        handModel->transform()->set_localScale(row.hlocalScale);
    }
    if (dg::Transform* hand = transform()->Find("Hand")) {
        handAnimation = FreshPlayer(*hand->gameObject(), gunLoader->handAnim);
        handAnimation->Sample();
        handAnimation->Play("HandIdle");
    }
    // The camera's player outlives the gun, so clips are added to it instead of building a new
    // player. ClearClipPlayers(true) takes the shot clips out again before the next gun adds its
    // own under the same names.
    if (dg::Animation* shake = CameraAnimationShake.get()) {
        for (const auto& [name, data] : gunLoader->camAnim)
            if (data.clip) shake->AddClip(data.clip, name);
    }
    if (grenadeModel) grenadeAnimation = FreshPlayer(*grenadeModel, gunLoader->grenadeAnim);
}

void GunController::ClearClipPlayers(bool removeCameraClips) {
    StopPlayer(handAnimation);
    StopPlayer(gunAnimation);
    StopPlayer(grenadeAnimation);
    if (dg::Animation* shake = CameraAnimationShake.get(); shake && removeCameraClips) {
        for (const char* name : {"AnimCamShotStart", "AnimCamShot", "AnimCamShotEnd"})
            if (shake->GetState(name)) shake->RemoveClip(name);
    }
    // The muzzle point is parked under the hands, so it does not stay attached to a gun model that
    // is about to be hidden or destroyed.
    if (handModel && obFire) {
        obFire->transform()->SetParent(handModel->transform(), false);
        obFire->transform()->set_localPosition(dg::Vector3::zero());
        obFire->transform()->set_localRotation(dg::Quaternion::identity());
    }
    DestroyPlayer(handAnimation);
    DestroyPlayer(gunAnimation);
    DestroyPlayer(grenadeAnimation);
    gunModelChild = nullptr;
}

// The model is only hidden and its loader stays in gunLoaderdic, so a later LoadGun can show it
// again without loading.
void GunController::UnLoadGun() {
    ClearClipPlayers(true);
    if (gunLoader) gunLoader->HideGun();
    gunLoader = nullptr;
    needLoadGun = true;
    // Taken from the unscaled clock, so slow motion does not stretch the wait measured from here.
    timeDelayLoadGun = dg::Time::unscaledTime();
    if (handModel) handModel->SetActive(false);
    if (gunModel) gunModel->SetActive(false);
}

void GunController::UnLoad() {
    ClearClipPlayers(false);
    // The held loader may no longer be the one in the dictionary, as LoadAllGun replaces loaders
    // of the same id, so its model is destroyed separately from the loop below.
    if (gunLoader && gunLoader->gunModel) dg::Destroy(gunLoader->gunModel.get());
    gunLoader = nullptr;
    for (auto& [id, loader] : gunLoaderdic)
        if (loader->gunModel) dg::Destroy(loader->gunModel.get());
    gunLoaderdic.clear();
    // No switch is pending: the battle is over, and completing one would reorder the profile's equipment.
    needLoadGun = false;
    if (handModel) handModel->SetActive(false);
    if (gunModel) gunModel->SetActive(false);
}

} // namespace KelProject
