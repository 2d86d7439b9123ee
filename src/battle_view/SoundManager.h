#pragma once
// The game's flat sound effects, played by resource path: a clip cache, a rotation of up to five sources per
// path (a sixth request cuts the oldest), one hook per game event that has a sound, and the music's volume,
// eased towards its target every frame. The music itself plays on VRSoundManager's music channel.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/util/SystemRandom.h"
#include "foundation/KelEnums.h"
#include "foundation/SingletonMono.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigWeaponAnim.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

class GunController;

class SoundManager : public SingletonMono<SoundManager> {
public:
    static void Describe(dg::Fields& f);
    SoundManager();
    void Start() override;
    void Update() override;

    // ---- core ----
    // Plays a clip once after `delay` seconds; its length, or 0 when nothing played (effects off, no clip,
    // or a flame-thrower shot while the last one still sounds).
    float PlayAudio2D(const std::string& filename, float delay, float volume, float addPitch);
    float PlayAudio2D(const std::string& filename) { return PlayAudio2D(filename, 0.f, 0.25f, 0.f); }
    float PlayAudio2D(const std::string& filename, float delay) { return PlayAudio2D(filename, delay, 0.25f, 0.f); }
    float PlayAudio2D(const std::string& filename, float delay, float volume) { return PlayAudio2D(filename, delay, volume, 0.f); }
    // Plays at volume 0.5 and answers the source; with isControl the source leaves its pool for the caller.
    dg::AudioSource* PlayAudio2DHaveControl(const std::string& filename, bool isControl);
    // As above, gated by the music switch, silent and not started.
    dg::AudioSource* PlayBGMusic2DHaveControl(const std::string& filename, bool isControl);
    void CacheAudio2D(const std::string& fileName);
    std::shared_ptr<dg::AudioClip> GetFreeAudioClip(const std::string& name);
    dg::AudioSource* GetFreeAudioSource(float time, const std::string& nameAu);
    // Caches every "sound" row of the effect table (the first loading sequence).
    void InitAllResource();
    void InitsEff(const std::vector<std::shared_ptr<EffConfig>>& rows);
    void InitEff(const std::string& path);
    void InitSoundGunAtLoad(const GunConfigRecord* configAnim);

    // ---- music ----
    void SetEnableSoundBG();
    void PlayBackSound();
    void StopSoundBack();
    void SetBackSoundVolume(float volume) { curBGVolume = volume; }
    void PauseSoundBack() {}
    void PlayLoopSound(int slot, const std::string& filename) {}
    void StopLoopSound(int slot);

    // ---- event hooks ----
    void GunShootStart(const GunController* gun);
    void GunShoot(const GunController* gun);
    void GunShootEnd(const GunController* gun);
    dg::AudioSource* GunReload(const GunController* gun);
    void GunBulletEmpty(const GunController* gun);
    void GunEmptyReload(const GunController* gun);
    void SkillShot(Skill_Type type);
    void SkillHit(Skill_Type type);
    void SkillFire() {}
    void ZombieAppear(ZombieModel model);
    void ZombieAttack(const dg::GameObject* obstacleObject);
    void ZombieBeHit(ZombiePart part) {}
    void ZombieDead(bool isStand, ZombiePart part) {}
    void ZombieExplosivePart(ZombiePart part) {}
    void BulletFreeHit(EffectType effectType);
    void WindowBroken();
    void DropCash();
    void GunEquipped();
    void StartPlay();
    void PlayGame();
    void PlayerBehit();
    void UpdateSoundHPPlayer(float percent);
    void PlayerLowHP(float percent) {}
    void PlayerDead() {}
    void PlayHeadShotSound() {}
    void FenceBehit() {}
    void FenceDead() {}

    float curBGVolume = 0.f;            // the music's target volume
    static constexpr float BG_VOLUME = 1.f;
    dg::Ref<dg::AudioSource> aSLoopSound[3]; // never filled
    std::map<std::string, std::shared_ptr<dg::AudioClip>> dicAudioClip;
    std::map<std::string, std::vector<dg::Ref<dg::AudioSource>>> dicNameAuPoolAu;
    std::map<std::string, dg::Ref<dg::GameObject>> dicGOContain;
    std::map<std::string, int> dicListAuIndex; // a pool's rotation index, by its path
    std::string listAudioSource;               // the pool (path) of the latest request
    dg::Ref<dg::GameObject> newGO;             // its holder
    dg::SystemRandom ran;
    std::int64_t timeRecheck = 0;              // clock ticks: the low-health warning waits until then

private:
    static bool EffectsOn();
    static bool MusicOn();
    void PlayEffect(EffectID id, float delay, float volume, float addPitch = 0.f);
    void PlayGunSound(const GunController* gun, std::int32_t GunConfigRecord::*which, float volume);
};

} // namespace KelProject
