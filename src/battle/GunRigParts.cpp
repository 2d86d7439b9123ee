/*
 * Passes the hand model's clip events on to the player's gun and sets up a gun model's skin
 * effects. Hand events look up the gun through PlayerGun at the moment they arrive, and are
 * dropped when the system, player or gun is absent. The skin effects are settled once, in Start,
 * from the equipped gun and the saved skin choice.
 */
#include "battle/GunRigParts.h"

#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/DataPlayerDefault.h"
#include "game/GunTables.h"
#include "game/KelSystem.h"

namespace KelProject {

void HandAnimEvent::Describe(dg::Fields& f) {
    // This string is the one GunLoader writes into the end event of hand clips, so both must
    // change together.
    f.Message("EndHandAnimationEvt",   &HandAnimEvent::EndHandAnimationEvt);
    f.Message("StartHandAnimationEvt", &HandAnimEvent::StartHandAnimationEvt);
}

void GunAnimEvent::Describe(dg::Fields& f) {
    f.Field("gunMesh",     &GunAnimEvent::gunMesh);
    f.Field("ortherMeshs", &GunAnimEvent::ortherMeshs);
    f.Field("EventEffect", &GunAnimEvent::EventEffect);
    f.Message("EndGunAnimationEvt", &GunAnimEvent::EndGunAnimationEvt);
}

DG_REGISTER_COMPONENT(HandAnimEvent);
DG_REGISTER_COMPONENT(GunAnimEvent);
DG_REGISTER_COMPONENT(PosEffOnGun);

namespace {

GunController* PlayerGun() {
    KelSystem* system = KelSystem::instance.get();
    PlayerController* player = system ? system->player.get() : nullptr;
    return player ? player->gun.get() : nullptr;
}

} // namespace

void HandAnimEvent::EndHandAnimationEvt(int animIdx) {
    if (GunController* gun = PlayerGun()) gun->EndHandAnimationEvt(animIdx);
}

void HandAnimEvent::StartHandAnimationEvt(float seconds) {
    // The clip's int parameter does not travel with a float message; the waits end the reload clip's slot.
    if (GunController* gun = PlayerGun()) gun->StartHandAnimationEvt(static_cast<int>(GunAnimIdx::HandReload), seconds);
}

void GunAnimEvent::Start() {
    KelSystem* system = KelSystem::instance.get();
    auto gun = system ? system->GetCurEquipedGun(DataPlayerDefault::Default_SlotEqui1) : nullptr;
    if (!gun) return;
    auto item = GunTables::GunById(gun->idItem);
    const SkinData* skin = item ? system->userData->gunSkinData.get(item->picName) : nullptr;
    // A gun without a skin record counts as index 0, which means no skin.
    const std::int32_t current = skin ? skin->CurrentIndex : 0;
    if (current > 0 && item && GunController::PicNameToFolderName().contains(item->picName)) {
        // Skin indices start at 1 and the list at 0: index 2 activates element 1 and deactivates
        // the others. An index past the end leaves all of them off.
        for (std::size_t i = 0; i < EventEffect.size(); ++i)
            if (EventEffect[i]) EventEffect[i]->SetActive(static_cast<std::int32_t>(i) == current - 1);
        return;
    }
    // Without a skin, the effect objects are destroyed rather than hidden, so this model instance
    // cannot show them later.
    for (auto& effect : EventEffect)
        if (effect) dg::Destroy(effect.get());
}

} // namespace KelProject
