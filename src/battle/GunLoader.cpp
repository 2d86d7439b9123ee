/*
 * Builds one gun's model and clip set from its config row. The constructor does all the loading:
 * Add sends each clip file through LoadAnimData, which takes a private copy, gives it the slot's
 * wrap mode and name, and on hand slots places the end event at the time HandEventTime works out.
 * The finished clips go into maps keyed by slot name. After that, ShowGun and HideGun only switch
 * and park the model, and both do nothing when no model was loaded.
 */
#include "battle/GunLoader.h"

#include <algorithm>
#include <cmath>

#include "battle_view/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "foundation/config/ConfigManager.h"

namespace KelProject {

namespace {

// A clip column with this exact text means the gun has no such clip, so the slot gets no map entry
// at all.
constexpr std::string_view kNone = "None";

} // namespace

GunLoader::GunLoader(std::int32_t id, bool boost) {
    const auto& table = ConfigManager::instance().configWeaponAnim;
    // Without a table or row the constructor returns early with gunID still 0, so a caller can
    // test configAnim.
    configAnim = table ? table->GetConfigGunByID(id) : nullptr;
    if (!configAnim) return;
    const GunConfigRecord& row = *configAnim;
    SoundManager::instance()->InitSoundGunAtLoad(&row);
    gunID = id;
    modelGunPrefabName = row.modelName;
    // A model that fails to load leaves gunModel null, and the clips are still loaded.
    if (auto model = dg::Template::Load(row.modelName)) gunModel = dg::Instantiate(model);
    HideGun();
    FlashEffect = row.FlashEffect;

    using I = GunAnimIdx;
    Add(handAnim, row.handIdle, I::HandIdle, boost);
    Add(handAnim, row.handShootStart, I::HandShootStart, boost);
    // The flag follows the column alone, so it is set even when the named clip cannot be loaded.
    if (row.handShootIdle != kNone) {
        Add(handAnim, row.handShootIdle, I::HandShootIdle, boost);
        isShoot3Steps = true;
    }
    if (row.handShootEnd != kNone) Add(handAnim, row.handShootEnd, I::HandShootEnd, boost);
    Add(handAnim, row.handReload, I::HandReload, boost);
    Add(handAnim, row.handThrowGrenadeStart, I::HandThrowGrenadeStart, boost);
    Add(handAnim, row.handThrowGrenadeIdle, I::HandThrowGrenadeIdle, boost);
    Add(handAnim, row.handThrowGrenadeEnd, I::HandThrowGrenadeEnd, boost);
    Add(handAnim, row.handChangeGunUp, I::HandChangeGunUp, boost);
    Add(handAnim, row.handChangeGunDown, I::HandChangeGunDown, boost);

    Add(gunAnim, row.gunIdle, I::GunIdle, boost);
    Add(gunAnim, row.gunShootStart, I::GunShootStart, boost);
    // The gun columns are tested apart from the hand columns, because a row may loop the hands
    // without looping the gun.
    if (row.gunShootIdle != kNone) Add(gunAnim, row.gunShootIdle, I::GunShootIdle, boost);
    if (row.gunShootEnd != kNone) Add(gunAnim, row.gunShootEnd, I::GunShootEnd, boost);
    Add(gunAnim, row.gunReload, I::GunReload, boost);
    Add(gunAnim, row.gunChangeGunUp, I::GunChangeGunUp, boost);
    Add(gunAnim, row.gunChangeGunDown, I::GunChangeGunDown, boost);

    Add(grenadeAnim, grenadeAnimFilename[0], I::ThrowGrenadeStart, boost);
    Add(grenadeAnim, grenadeAnimFilename[1], I::ThrowGrenadeIdle, boost);
    Add(grenadeAnim, grenadeAnimFilename[2], I::ThrowGrenadeEnd, boost);

    // The looping and closing shakes belong to guns that have the matching gun clips.
    Add(camAnim, row.AnimCamShotStart, I::AnimCamShotStart, boost);
    if (row.gunShootIdle != kNone) Add(camAnim, row.AnimCamShot, I::AnimCamShot, boost);
    if (row.gunShootEnd != kNone) Add(camAnim, row.AnimCamShotEnd, I::AnimCamShotEnd, boost);
}

void GunLoader::Add(AnimMap& into, const std::string& file, GunAnimIdx slot, bool boost) {
    // An entry is stored even when the clip is missing, so code that finds a slot must still check
    // its clip for null.
    into.insert_or_assign(std::string(GunAnimName(slot)), LoadAnimData(file, slot, boost));
}

dg::WrapMode GunLoader::SlotWrapMode(GunAnimIdx slot) {
    using I = GunAnimIdx;
    switch (slot) {
    case I::HandIdle: case I::HandShootIdle: case I::GunIdle: case I::GunShootIdle: return dg::WrapMode::Loop;
    case I::HandThrowGrenadeStart: case I::HandThrowGrenadeIdle: case I::HandThrowGrenadeEnd:
    case I::AnimCamShotStart: case I::AnimCamShot: case I::AnimCamShotEnd: return dg::WrapMode::Default;
    default: return dg::WrapMode::Once;
    }
}

float GunLoader::HandEventTime(GunAnimIdx slot, float L, bool boost) {
    using I = GunAnimIdx;
    float t;
    if ((slot == I::HandShootStart || slot == I::HandShootIdle) && boost) {
        // A boosted shot ends its hand state at about 70 percent of the clip: a 1 s clip gives 0.7
        // - 0.2 = 0.5 s. A 0.25 s clip gives 0.175 - 0.2, which is negative and becomes 0 in the
        // clamp below.
        t = L > 0.2f ? L * 7.f / 10.f - 0.2f : L * 7.f / 10.f - 0.1f;
    } else if (slot == I::HandChangeGunDown || slot == I::HandThrowGrenadeEnd) {
        t = L * 0.49f;
    } else if (slot == I::HandChangeGunUp) {
        t = L - 0.05f;
    } else if (slot == I::HandReload) {
        t = L - 0.2f;
    } else {
        t = L > 0.2f ? L - 0.2f : L - 0.1f;
    }
    // A short clip would put its event before the start (or a boosted one past nothing): an event outside the
    // clip never fires, and the hands would stay in their state for good (a reload that never ends).
    if (!std::isfinite(t)) return 0.f;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp requires. A
    // reload clip of 0.15 s gives -0.05 and ends up at 0.
    return std::clamp(t, 0.f, std::max(0.f, L));
}

GunAnimData GunLoader::LoadAnimData(const std::string& clipFileName, GunAnimIdx animIdx, bool boost) {
    GunAnimData data;
    data.name = std::string(GunAnimName(animIdx));
    data.wrapMode = SlotWrapMode(animIdx);
    data.clip = LoadAnim("Guns/" + clipFileName);
    if (!data.clip) {
        dg::Debug::LogWarning(data.name + " is null. Guns/" + clipFileName);
        return data;
    }
    if (IsHandSlot(animIdx)) {
        // The event name must equal the message name registered in HandAnimEvent::Describe, or the
        // end of the clip reaches nobody.
        dg::AnimationEvent e(HandEventTime(animIdx, data.clip->length(), boost), "EndHandAnimationEvt");
        // The slot number tells the receiver which clip has ended, since all hand slots share one
        // event name.
        e.intParameter = static_cast<int>(animIdx);
        data.clip->AddEvent(std::move(e));
        data.eventCount = 1;
    }
    data.clip->set_wrapMode(data.wrapMode);
    data.clip->set_name(data.name);
    return data;
}

std::shared_ptr<dg::AnimationClip> GunLoader::LoadAnim(const std::string& animName) {
    auto shared = dg::AnimationClip::Load(animName);
    // Events are added per gun, so each loader works on its own copy of the shared clip.
    return shared ? shared->Clone() : nullptr;
}

void GunLoader::ShowGun() {
    if (gunModel) gunModel->SetActive(true);
}

void GunLoader::HideGun() {
    if (!gunModel) return;
    // The parent goes first: once detached, the local position is also the world position, so the
    // model really lands far away.
    gunModel->transform()->SetParent(nullptr, false);
    gunModel->transform()->set_localPosition({1000.f, 1000.f, 1000.f});
    gunModel->SetActive(false);
}

void GunLoader::UnLoad() {
    handAnim.clear();
    gunAnim.clear();
    camAnim.clear();
}

} // namespace KelProject
