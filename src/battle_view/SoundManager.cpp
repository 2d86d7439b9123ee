/*
 * Turns game events into sounds. An event hook picks an effect id, KelUtil turns it into a
 * resource path, and PlayAudio2D checks the player's switch, fetches the clip from the cache,
 * takes the next source of that path's pool and starts it. The maps for clips, pools, holders and
 * rotation indexes are all keyed by that same path. Music takes another way: SetEnableSoundBG
 * starts or stops VRSoundManager's channel according to the music switch, and Update moves that
 * channel's volume towards curBGVolume.
 */
#include "battle_view/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "battle/GunController.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Clock.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

void SoundManager::Describe(dg::Fields& f) {
    f.Field("curBGVolume", &SoundManager::curBGVolume);
    // Invoke and CancelInvoke name this method by string, so the text here and in those calls has
    // to stay the same.
    f.Message("SetEnableSoundBG", &SoundManager::SetEnableSoundBG);
}

DG_REGISTER_COMPONENT(SoundManager);

namespace {

constexpr int kPoolSize = 5;
// Looked for anywhere inside a path, so a folder in front of the name does not matter.
constexpr const char* kFlameShot = "Guns_FlameThrower_Shoot_0001";

std::int64_t NowTicks() { return dg::Clock::Current()->NowUtc().Ticks(); }

// Zero, negative and non-finite lengths become 0 ticks. The cap of 9.0e17 keeps the cast inside 64
// bits, whose limit is about 9.2e18, with room left to add the current time.
std::int64_t SecondsToTicks(float seconds) {
    double t = static_cast<double>(seconds) * dg::TimeSpan::TicksPerSecond;
    return std::isfinite(t) && t > 0.0 ? static_cast<std::int64_t>(std::min(t, 9.0e17)) : 0;
}

} // namespace

// The mask keeps the low 31 bits of the clock, so the seed is never negative after narrowing.
SoundManager::SoundManager() : ran(static_cast<std::int32_t>(NowTicks() & 0x7fffffff)) {}

// Without a system or its user data the answer is yes, so sounds requested before those exist
// still play. MusicOn follows the same rule.
bool SoundManager::EffectsOn() {
    KelSystem* system = KelSystem::instance.get();
    return !system || !system->userData || system->userData->isEnableSoundEffect;
}

bool SoundManager::MusicOn() {
    KelSystem* system = KelSystem::instance.get();
    return !system || !system->userData || system->userData->isEnableSoundBG;
}

void SoundManager::Start() {
    // The root is marked, not just this object, so the whole tree outlives a scene change,
    // including the source holders that GetFreeAudioSource hangs below this transform.
    dg::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
    dg::Template::Load("Prefab/EffectEnviroment/Eff_Audio");
}

void SoundManager::Update() {
    VRSoundManager* vr = VRSoundManager::instance();
    dg::AudioSource* bg = vr ? vr->getBGChanel() : nullptr;
    if (!bg) return;
    float v = bg->volume, c = curBGVolume;
    // Each frame halves the distance and the last 0.02 is jumped, since halving alone would hardly
    // ever land on the target. From 0 to 1 the volume goes 0.5, 0.75, 0.875, 0.9375, 0.96875,
    // 0.984375 and then 1.
    if (v != c) bg->volume = std::fabs(v - c) < 0.02f ? c : (v + c) / 2.f;
}

std::shared_ptr<dg::AudioClip> SoundManager::GetFreeAudioClip(const std::string& name) {
    if (name.empty()) return nullptr; // an effect id without a row: silence, not an error
    if (auto it = dicAudioClip.find(name); it != dicAudioClip.end()) return it->second;
    // Some hooks name an effect row (a template, not a clip): that plays nothing, quietly.
    if (!dg::Resources::FindFile(name, {".wav", ".ogg"}) && dg::Resources::FindFile(name, {".json"})) return nullptr;
    auto clip = dg::AudioClip::Load(name);
    // Only a clip that loaded is remembered, so a failed path is looked up again at the next
    // request.
    if (clip) dicAudioClip.emplace(name, clip);
    return clip;
}

// Hands out a path's sources in turn without asking whether the chosen one is still playing. While
// the index equals the pool's size a new source is added: five requests fill slots 0 to 4 and
// leave the index at 5, and the sixth wraps to 0 and gets the first source again. The time
// argument is ignored.
dg::AudioSource* SoundManager::GetFreeAudioSource(float, const std::string& nameAu) {
    auto pool = dicNameAuPoolAu.find(nameAu);
    if (pool == dicNameAuPoolAu.end()) {
        pool = dicNameAuPoolAu.emplace(nameAu, std::vector<dg::Ref<dg::AudioSource>>{}).first;
        dicListAuIndex[nameAu] = 0;
    }
    auto& sources = pool->second;
    // A source destroyed behind the pool's back (a reset) is dropped rather than played.
    std::erase_if(sources, [](const dg::Ref<dg::AudioSource>& s) { return !s; });
    // The holder is made with the pool, and again should something have destroyed it.
    dg::GameObject* holder = dicGOContain[nameAu].get();
    if (!holder) {
        holder = dg::GameObject::Create(nameAu);
        holder->transform()->SetParent(transform(), false);
        dicGOContain[nameAu] = dg::Ref<dg::GameObject>(holder);
    }
    listAudioSource = nameAu;
    newGO = dg::Ref<dg::GameObject>(holder);
    int& index = dicListAuIndex[nameAu];
    if (index > kPoolSize - 1) index = 0;
    if (index < static_cast<int>(sources.size())) {
        // The flame shot gets source 0 and leaves the index alone, so once the rotation arrives
        // here later requests keep meeting the same source, and PlayAudio2D can see that the last
        // shot still sounds.
        if (nameAu.find(kFlameShot) != std::string::npos) return sources[0].get();
        return sources[static_cast<std::size_t>(index++)].get();
    }
    // All sources of a path are components of its one holder object.
    auto* source = holder->AddComponent<dg::AudioSource>();
    sources.emplace_back(source);
    ++index;
    return source;
}

// The returned length is the clip's own, without the delay or the pitch: a 2 second clip delayed
// by 0.1 answers 2. PlayGame and UpdateSoundHPPlayer time their next step by it.
float SoundManager::PlayAudio2D(const std::string& filename, float delay, float volume, float addPitch) {
    if (!EffectsOn()) return 0.f;
    auto clip = GetFreeAudioClip(filename);
    if (!clip) return 0.f;
    dg::AudioSource* source = GetFreeAudioSource(0.f, filename);
    if (filename.find(kFlameShot) != std::string::npos && source->isPlaying()) return 0.f;
    // A source from the rotation still carries the settings of its last use, so clip, volume and
    // pitch are all set before each play.
    source->set_clip(clip);
    source->volume = volume;
    source->pitch = 1.f + addPitch;
    source->PlayDelayed(delay);
    return clip->length();
}

// Prepares a source but neither starts it nor asks a switch; both are left to the two callers,
// because effects and music have separate switches and only the effect is started at once.
dg::AudioSource* SoundManager::TakeSource(const std::string& filename, bool isControl, float volume) {
    auto clip = GetFreeAudioClip(filename);
    if (!clip) return nullptr;
    dg::AudioSource* source = GetFreeAudioSource(0.f, filename);
    // Taken for good: the pool's index stays, so the next request may add a source in its place.
    if (isControl) std::erase(dicNameAuPoolAu[filename], dg::Ref<dg::AudioSource>(source));
    source->set_clip(clip);
    source->volume = volume;
    source->pitch = 1.f;
    return source;
}

// Answers null when effects are off or the clip is not found, so callers must test the result.
dg::AudioSource* SoundManager::PlayAudio2DHaveControl(const std::string& filename, bool isControl) {
    if (!EffectsOn()) return nullptr;
    dg::AudioSource* source = TakeSource(filename, isControl, 0.5f);
    if (source) source->Play();
    return source;
}

dg::AudioSource* SoundManager::PlayBGMusic2DHaveControl(const std::string& filename, bool isControl) {
    return MusicOn() ? TakeSource(filename, isControl, 0.f) : nullptr;
}

// Playing at volume 0 puts both the clip and a source in place before the sound is first needed.
// The effects switch is not asked, and a later PlayAudio2D sets its own volume.
void SoundManager::CacheAudio2D(const std::string& fileName) {
    auto clip = GetFreeAudioClip(fileName);
    if (!clip) return;
    dg::AudioSource* source = GetFreeAudioSource(0.f, fileName);
    source->set_clip(clip);
    source->volume = 0.f;
    source->Play();
}

void SoundManager::InitAllResource() {
    ConfigManager& config = ConfigManager::instance();
    // The configuration is initialised before configEff is read, as the table pointer is tested
    // right after.
    config.Init();
    if (config.configEff) InitsEff(config.configEff->GetAllConfig());
}

void SoundManager::InitsEff(const std::vector<std::shared_ptr<EffConfig>>& rows) {
    // The returned clips are dropped on purpose: the cache holds a shared pointer to each, which
    // keeps them loaded.
    for (const auto& row : rows)
        if (row && row->type == "sound") GetFreeAudioClip(row->path);
}

void SoundManager::InitEff(const std::string& path) {
    ConfigManager& config = ConfigManager::instance();
    // A path that is not a "sound" row of the table loads nothing.
    if (!config.configEff) return;
    for (const auto& row : config.configEff->GetAllConfig())
        if (row && row->type == "sound" && row->path == path) GetFreeAudioClip(row->path);
}

void SoundManager::InitSoundGunAtLoad(const GunConfigRecord* configAnim) {
    ConfigManager& config = ConfigManager::instance();
    if (!configAnim || !config.configEff) return;
    // An id whose path comes back empty is turned away by GetFreeAudioClip, so a gun lacking one
    // of these sounds needs no test here.
    for (std::int32_t id : {configAnim->soundReload, configAnim->soundShoot, configAnim->soundShootEnd,
                            configAnim->soundShootStart})
        GetFreeAudioClip(config.configEff->GetPathByName(id));
}

// ---- music ----

void SoundManager::SetEnableSoundBG() {
    // Reads the switch at the moment of the call, so a start delayed by PlayGame still respects a
    // change made during the jingle.
    if (!MusicOn()) {
        StopSoundBack();
        return;
    }
    // Drops a start still waiting from PlayGame, which would otherwise start the music a second
    // time.
    CancelInvoke("SetEnableSoundBG");
    PlayBackSound();
}

void SoundManager::PlayBackSound() {
    // Sets only the target; Update brings the channel there over the next frames.
    curBGVolume = BG_VOLUME;
    if (VRSoundManager* vr = VRSoundManager::instance()) vr->playBG();
}

void SoundManager::StopSoundBack() {
    if (VRSoundManager* vr = VRSoundManager::instance()) vr->stopBG();
    // Without this, a start scheduled by PlayGame could bring the music back after it was stopped.
    CancelInvoke("SetEnableSoundBG");
}

void SoundManager::StopLoopSound(int slot) {
    if (slot < 0 || slot >= 3) return;
    if (dg::AudioSource* s = aSLoopSound[slot].get()) s->Stop();
}

// ---- hooks ----

void SoundManager::PlayEffect(EffectID id, float delay, float volume, float addPitch) {
    PlayAudio2D(KelUtil::GetPathEffByID(id), delay, volume, addPitch);
}

// The member pointer selects which sound id of the gun's record to play, so the three shooting
// hooks share the null checks. An id of -1 means the gun has no such sound.
void SoundManager::PlayGunSound(const GunController* gun, std::int32_t GunConfigRecord::*which, float volume) {
    const GunConfigRecord* record = gun ? gun->configAnim() : nullptr;
    if (!record || record->*which == -1) return;
    PlayEffect(static_cast<EffectID>(record->*which), 0.f, volume);
}

void SoundManager::GunShootStart(const GunController* gun) { PlayGunSound(gun, &GunConfigRecord::soundShootStart, 0.4f); }
void SoundManager::GunShoot(const GunController* gun) { PlayGunSound(gun, &GunConfigRecord::soundShoot, 0.4f); }
void SoundManager::GunShootEnd(const GunController* gun) { PlayGunSound(gun, &GunConfigRecord::soundShootEnd, 0.4f); }

// The source stays in its pool, so a later reload with the same path may be given the one the
// caller still holds.
dg::AudioSource* SoundManager::GunReload(const GunController* gun) {
    const GunConfigRecord* record = gun ? gun->configAnim() : nullptr;
    if (!record) return nullptr;
    return PlayAudio2DHaveControl(KelUtil::GetPathEffByID(static_cast<EffectID>(record->soundReload)), false);
}

void SoundManager::GunBulletEmpty(const GunController*) { PlayEffect(EffectID::GunBulletEmpty, 0.f, 0.25f); }
void SoundManager::GunEmptyReload(const GunController*) { PlayEffect(EffectID::GunEmptyReload, 0.f, 0.25f); }

// Skill types other than ice and fire make no sound, here and in SkillHit.
void SoundManager::SkillShot(Skill_Type type) {
    if (type == Skill_Type::Ice) PlayEffect(EffectID::blizzard_shot, 0.f, 0.25f);
    else if (type == Skill_Type::Fire) PlayEffect(EffectID::fire_shot, 0.f, 0.25f);
}

void SoundManager::SkillHit(Skill_Type type) {
    if (type == Skill_Type::Ice) PlayEffect(EffectID::blizzard_explosion, 0.f, 0.25f);
    else if (type == Skill_Type::Fire) PlayEffect(EffectID::fire_explosion, 0.f, 0.25f);
}

void SoundManager::ZombieAppear(ZombieModel model) {
    // About one spawn in five makes itself heard, a little higher than its recorded pitch.
    float addPitch = dg::Random::Range(-0.3f, 0.2f);
    // One draw decides both whether and how the zombie sounds. The range is 0.5 wide and 0.1 of it
    // lies above the threshold, hence one in five; a draw of 0.15 plays at pitch 1.15, a draw of
    // 0.05 stays silent.
    if (!(addPitch > 0.1f)) return;
    EffectID id = EffectID::s_zb_init_01;
    switch (model) {
    case ZombieModel::CrawlCeiling: id = EffectID::Appear_Spider; break;
    case ZombieModel::Dog: id = EffectID::Appear_Dog; break;
    case ZombieModel::Desmodus: id = EffectID::Appear_Bat; break;
    case ZombieModel::Boomer: id = EffectID::Appear_Bomber; break;
    case ZombieModel::Toad: id = EffectID::Appear_Toad; break;
    default: break;
    }
    PlayEffect(id, 0.f, 1.f, addPitch);
}

void SoundManager::ZombieAttack(const dg::GameObject* obstacleObject) {
    if (!obstacleObject) return;
    // Picks one of seven ids counted up from s_zb_attack01, so those enum values must stay
    // consecutive. The obstacle itself is only tested for null.
    PlayEffect(static_cast<EffectID>(static_cast<int>(EffectID::s_zb_attack01) + ran.Next() % 7), 0.f, 0.25f);
}

void SoundManager::BulletFreeHit(EffectType effectType) {
    // The 0.1 second delay lets the impact follow the call slightly.
    switch (effectType) {
    case EffectType::Wall: PlayEffect(EffectID::s_BulletFreeHitWall, 0.1f, 0.25f); break;
    case EffectType::Ground: PlayEffect(EffectID::s_BulletFreeHitGround, 0.1f, 0.25f); break;
    case EffectType::Iron: PlayEffect(EffectID::s_BulletFreeHitIron, 0.1f, 0.25f); break;
    case EffectType::None: break;
    }
}

void SoundManager::WindowBroken() {
    std::string path = KelUtil::GetPathEffByID(EffectID::WindowBroken);
    CDebug::Log("play sound: " + path);
    PlayAudio2D(path, 0.f, 0.25f);
}

void SoundManager::DropCash() { PlayEffect(EffectID::DropCash, 0.f, 1.f); }
// Uses the same effect id as StartPlay, so both draw on one pool of sources.
void SoundManager::GunEquipped() { PlayEffect(EffectID::FireWork, 0.f, 1.f); }
void SoundManager::StartPlay() { PlayEffect(EffectID::FireWork, 0.f, 1.f); }

void SoundManager::PlayGame() {
    // With effects off or no clip the length is 0, and the music is then scheduled without a wait.
    float length = PlayAudio2D(KelUtil::GetPathEffByID(EffectID::PlayGame), 0.f, 1.f);
    Invoke("SetEnableSoundBG", length); // the music follows the jingle
}

void SoundManager::PlayerBehit() {
    // Six consecutive ids starting at s_player_hit01, chosen as in ZombieAttack.
    PlayEffect(static_cast<EffectID>(static_cast<int>(EffectID::s_player_hit01) + ran.Next() % 6), 0.f, 0.25f);
}

// Meant to be called repeatedly: the warning plays again only once the previous one has run its
// length, so a 2 second clip blocks further calls for 2 seconds. The health value is ignored, so
// the caller decides when health is low.
void SoundManager::UpdateSoundHPPlayer(float) {
    if (!EffectsOn()) return;
    std::int64_t now = NowTicks();
    if (now <= timeRecheck) return;
    float length = PlayAudio2D(KelUtil::GetPathEffByID(EffectID::s_player_low_health01), 0.f, 0.25f);
    timeRecheck = now + SecondsToTicks(length);
}

} // namespace KelProject
