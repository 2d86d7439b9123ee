#pragma once
// One equipped gun, loaded once a battle: its model instance (parked hidden until the gun is put into the hand)
// and its hand, gun, grenade and camera clips, named by the gun's "GunConfig" row. Every hand clip carries one
// event, "EndHandAnimationEvt" with the slot number, at which the rig learns that the hands are done.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "battle/GunTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/config/ConfigWeaponAnim.h"

namespace KelProject {

class GunLoader {
public:
    using AnimMap = std::map<std::string, GunAnimData, std::less<>>;

    // Loads gun `id`: without a "GunConfig" row the loader stays empty (no model, no clips).
    GunLoader(std::int32_t id, bool isUsedIncreaseFireSpeed30Boost);
    GunLoader(const GunLoader&) = delete;
    GunLoader& operator=(const GunLoader&) = delete;

    // Loads the clip "Guns/<clipFileName>" for a slot: the gun's own copy, named after the slot, with the
    // slot's wrap mode and, for a hand slot, the end event. Without the clip a warning line and no clip.
    GunAnimData LoadAnimData(const std::string& clipFileName, GunAnimIdx animIdx, bool isUsedIncreaseFireSpeed30Boost);
    // A copy of the clip at that resource path, or null when it is missing or not a clip.
    static std::shared_ptr<dg::AnimationClip> LoadAnim(const std::string& animName);
    // Where a hand slot's end event sits in a clip of `length` seconds, kept inside the clip.
    static float HandEventTime(GunAnimIdx slot, float length, bool isUsedIncreaseFireSpeed30Boost);
    // The wrap mode a slot's clip gets.
    static dg::WrapMode SlotWrapMode(GunAnimIdx slot);

    void ShowGun();
    // Detaches the model, moves it far away and hides it.
    void HideGun();
    // Drops the hand, gun and camera clips (nothing calls it).
    void UnLoad();

    std::int32_t gunID = 0;
    std::string modelGunPrefabName;
    dg::Ref<dg::GameObject> gunModel;      // the model instance
    AnimMap handAnim, gunAnim, grenadeAnim, camAnim;
    std::shared_ptr<GunConfigRecord> configAnim; // the table row, or null
    bool isShoot3Steps = false;            // the row has a hand shoot-idle clip
    std::string FlashEffect;

    static inline const std::array<std::string, 3> grenadeAnimFilename = {
        "Grenades/Anim_Grenades/ThrowGrenade_Begin_0001", "Grenades/Anim_Grenades/ThrowGrenade_End_0001",
        "Grenades/Anim_Grenades/ThrowGrenade_End_0001"};

private:
    void Add(AnimMap& into, const std::string& file, GunAnimIdx slot, bool boost);
};

} // namespace KelProject
