#pragma once
// The sounds picked from authored clip sets rather than by path: hits on zombies, head bursts and combos,
// multi-kills, the player's hurts, menu clicks, dialogue blips, result stings, gun presentation sounds, the
// low-health heartbeat and the music. Four channels: one for one-shots (which may overlap), the music, menu
// clicks and the heartbeat loop. Clip sets are lists of clip paths on the scene object, loaded on first use.
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "foundation/ManualSingletonMono.h"
#include "game/GameEvents.h"

namespace KelProject {

class ZombiePartDetectOnHit;

class VRSoundManager : public ManualSingletonMono<VRSoundManager> {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A clip set: the authored clip paths; each clip is loaded on its first play.
    using ClipSet = std::vector<std::string>;

    // Entry `id` of `clips`, once, on the one-shot channel moved to the position. An index outside the set
    // plays nothing (logged once a set).
    void play(int id, float pos_x, float pos_y, float pos_z, const ClipSet& clips);
    void playRandom(const ClipSet& clips, float pos_x, float pos_y, float pos_z);
    void playRandomShot(const ZombiePartDetectOnHit* part, float pos_x, float pos_y, float pos_z);
    void playRandomHeadExp(float pos_x, float pos_y, float pos_z, int comboHeadCount);
    void playBrass(float pos_x, float pos_y, float pos_z, int comboHeadCount);
    void playMultikill(dg::Vector3 pos) { playRandom(multikills, pos.x, pos.y, pos.z); }
    void playPlayerHurt(dg::Vector3 pos) { playRandom(playerHurts, pos.x, pos.y, pos.z); }
    void playZombieLand(dg::Vector3 pos) { playRandom(zombieLand, pos.x, pos.y, pos.z); }
    void playDialogue(dg::Vector3 pos) { playRandom(dialog, pos.x, pos.y, pos.z); }
    void playClosing(dg::Vector3 pos) { playRandom(closing, pos.x, pos.y, pos.z); }
    void playEnter(dg::Vector3 pos) { playRandom(enterGame, pos.x, pos.y, pos.z); }
    void playSoundDropPart(dg::Vector3 pos) { playRandom(dropParts, pos.x, pos.y, pos.z); }
    void playDropGift(dg::Vector3 pos) { playRandom(gifts, pos.x, pos.y, pos.z); }
    void playGunReceived(dg::Vector3 pos) { playRandom(gunReceived, pos.x, pos.y, pos.z); }
    // Two clips a gun: entries 2 x id - 2 and 2 x id - 1.
    void playGun(int gunId, int state, dg::Vector3 pos);
    // 0 lost; 1 won, or an endless battle ended.
    void playResult(int state, dg::Vector3 pos);
    // The heartbeat: low below half health, critical below a tenth, quiet from half up.
    void playHp(float hpPercent, dg::Vector3 pos);
    void playBG();
    void stopBG();
    void pauseBG();
    void resumeBG();
    void playMenuAccept();
    dg::AudioSource* getAudioSouce() const { return audioChannels.empty() ? nullptr : audioChannels[0].get(); }
    dg::AudioSource* getBGChanel() const { return bgmChannel.get(); }

    void OnGameEvent(EventBus::GameEvent& e);

    ClipSet fleshes, headShots, dropParts, headExplodes, combos, gifts, multikills, playerHurts, guns, results, hp,
        enterGame, gunReceived, zombieLand, dialog, closing, finishedGame, menuSound, bgClip;
    std::string ob;       // template of a child carrying one source
    bool loopBG = false;  // a music track repeats
    static constexpr int NUM_AUDIO_CHANNEL = 1;
    std::vector<dg::Ref<dg::AudioSource>> audioChannels;
    dg::Ref<dg::AudioSource> bgmChannel;
    dg::Ref<dg::AudioSource> menuChannel;
    dg::Ref<dg::AudioSource> hpSource;
    bool isBGPausing = false;

private:
    dg::AudioSource* MakeChannel(const char* name, bool loop);
    std::shared_ptr<dg::AudioClip> Clip(const ClipSet& set, int index);
    std::map<std::string, std::shared_ptr<dg::AudioClip>> loaded_;
    std::set<const ClipSet*> reported_; // sets whose bad index was logged
};

} // namespace KelProject
