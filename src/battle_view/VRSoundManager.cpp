/*
 * Turns a request for a kind of sound into a clip and starts it on a channel. The positional calls
 * choose a set and an index and end in play(), which resolves the clip through Clip() and fires it
 * on the one-shot channel. The heartbeat, music and menu calls instead put the clip on a channel
 * of their own, so they can ask whether it is still playing and stop or replace it. Awake creates
 * the channels, and until it has run the play calls find no channel and return. Start and
 * OnDestroy pair the event subscription that silences the heartbeat between battles.
 */
#include "battle_view/VRSoundManager.h"

#include <algorithm>

#include "battle_view/ParentInverse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/Template.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

// The channels, the clip cache and the pause flag are left out: they are run-time state filled by
// Awake, Clip and pauseBG.
void VRSoundManager::Describe(dg::Fields& f) {
    f.Field("fleshes", &VRSoundManager::fleshes);
    f.Field("headShots", &VRSoundManager::headShots);
    f.Field("dropParts", &VRSoundManager::dropParts);
    f.Field("headExplodes", &VRSoundManager::headExplodes);
    f.Field("combos", &VRSoundManager::combos);
    f.Field("gifts", &VRSoundManager::gifts);
    f.Field("multikills", &VRSoundManager::multikills);
    f.Field("playerHurts", &VRSoundManager::playerHurts);
    f.Field("guns", &VRSoundManager::guns);
    f.Field("results", &VRSoundManager::results);
    f.Field("hp", &VRSoundManager::hp);
    f.Field("enterGame", &VRSoundManager::enterGame);
    f.Field("gunReceived", &VRSoundManager::gunReceived);
    f.Field("zombieLand", &VRSoundManager::zombieLand);
    f.Field("dialog", &VRSoundManager::dialog);
    f.Field("closing", &VRSoundManager::closing);
    f.Field("finishedGame", &VRSoundManager::finishedGame);
    f.Field("menuSound", &VRSoundManager::menuSound);
    f.Field("bgClip", &VRSoundManager::bgClip);
    f.Field("ob", &VRSoundManager::ob);
    f.Field("loopBG", &VRSoundManager::loopBG);
}

DG_REGISTER_COMPONENT(VRSoundManager);

dg::AudioSource* VRSoundManager::MakeChannel(const char* name, bool loop) {
    dg::GameObject* child = nullptr;
    if (!ob.empty())
        if (auto t = dg::Template::Load(ob)) child = dg::Instantiate(t, transform());
    // Reached both when `ob` is empty and when its template gives no object, so a channel is made
    // either way.
    if (!child) {
        child = dg::GameObject::Create(name);
        child->transform()->SetParent(transform(), false);
    }
    child->set_name(name);
    dg::AudioSource* source = child->GetComponent<dg::AudioSource>();
    // A source already on the template child is kept with its authored settings; only its loop
    // flag is overwritten.
    if (!source) source = child->AddComponent<dg::AudioSource>();
    source->loop = loop;
    return source;
}

void VRSoundManager::Awake() {
    ManualSingletonMono::Awake();
    // The whole root is kept across scene loads. The channels are children of this object, so they
    // survive with it.
    dg::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
    audioChannels.assign(NUM_AUDIO_CHANNEL, {});
    audioChannels[0] = dg::Ref<dg::AudioSource>(MakeChannel("AudioNoLoop", false));
    bgmChannel = dg::Ref<dg::AudioSource>(MakeChannel("BG", false));
    menuChannel = dg::Ref<dg::AudioSource>(MakeChannel("MenuSound", false));
    hpSource = dg::Ref<dg::AudioSource>(MakeChannel("HpLoop", true));
}

void VRSoundManager::Start() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Register(this, &VRSoundManager::OnGameEvent);
}

void VRSoundManager::OnDestroy() {
    // The system may already be gone when this object is destroyed, hence the same null checks as
    // in Start.
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Unregister(this, &VRSoundManager::OnGameEvent);
    ManualSingletonMono::OnDestroy();
}

void VRSoundManager::OnGameEvent(EventBus::GameEvent& e) {
    using State = EventBus::GameEvent::State;
    // The heartbeat loops and would otherwise sound on until the next playHp call with a health of
    // half or more.
    if (e.state == State::StartLoading || e.state == State::StopLoading || e.state == State::BattleEnd)
        if (dg::AudioSource* s = hpSource.get(); s && s->isPlaying()) s->Stop();
}

std::shared_ptr<dg::AudioClip> VRSoundManager::Clip(const ClipSet& set, int index) {
    if (index < 0 || index >= static_cast<int>(set.size())) {
        // Mended: an entry the set does not have plays nothing, where it would read past the set.
        if (reported_.insert(&set).second)
            dg::Debug::LogWarning("VRSoundManager: clip " + std::to_string(index) + " asked of a set of " +
                                  std::to_string(set.size()));
        // A null clip is the common answer for a bad index or an empty path, and each caller
        // checks for it before touching its channel.
        return nullptr;
    }
    const std::string& path = set[static_cast<std::size_t>(index)];
    if (path.empty()) return nullptr;
    auto it = loaded_.find(path);
    // The cache is keyed by path, so sets that list the same path share one clip. Whatever Load
    // returns is stored, so a path is loaded once only, even if the result was null.
    if (it == loaded_.end()) it = loaded_.emplace(path, dg::AudioClip::Load(path)).first;
    return it->second;
}

namespace {

ParentInverse channelParent; // the one-shot channel's parent (main thread only, as every sound start)

} // namespace

void VRSoundManager::play(int id, float pos_x, float pos_y, float pos_z, const ClipSet& clips) {
    dg::AudioSource* channel = getAudioSouce();
    auto clip = Clip(clips, id);
    if (!channel || !clip) return;
    // All one-shots share this source, so it has a single position: that of the latest call.
    channelParent.SetPosition(*channel->transform(), {pos_x, pos_y, pos_z});
    channel->PlayOneShot(clip, 1.f);
}

void VRSoundManager::playRandom(const ClipSet& clips, float pos_x, float pos_y, float pos_z) {
    // Without this check an empty set would reach Clip with an index it does not have and be
    // logged as a mistake.
    if (clips.empty()) return;
    play(dg::Random::Range(0, static_cast<int>(clips.size())), pos_x, pos_y, pos_z, clips);
}

void VRSoundManager::playRandomShot(const ZombiePartDetectOnHit* part, float pos_x, float pos_y, float pos_z) {
    if (!part) return;
    // The last test below accepts a single set bit only: 8 & 7 is 0 and passes, while 12 & 11 is 8
    // and fails. Zero would pass it too, but the lower bound is there to keep such values out.
    auto bits = static_cast<std::int32_t>(part->part);
    if (part->part == ZombiePart::Head) {
        playRandom(headShots, pos_x, pos_y, pos_z);
    } else if (bits >= static_cast<std::int32_t>(ZombiePart::BodyUpper) &&
               bits <= static_cast<std::int32_t>(ZombiePart::RightLegBelow) && (bits & (bits - 1)) == 0) {
        playRandom(fleshes, pos_x, pos_y, pos_z); // one body part; shields, hats, stones and props are quiet
    }
}

void VRSoundManager::playRandomHeadExp(float pos_x, float pos_y, float pos_z, int comboHeadCount) {
    // Both sounds go out as one-shots on the same channel, so the combo sound does not cut off the
    // burst.
    playRandom(headExplodes, pos_x, pos_y, pos_z);
    playBrass(pos_x, pos_y, pos_z, comboHeadCount);
}

void VRSoundManager::playBrass(float pos_x, float pos_y, float pos_z, int comboHeadCount) {
    // Combo counts 1 and 2 give entries 0 and 1, and 3 or more gives entry 2. A count of 0 gives
    // -1, which Clip refuses.
    play(std::min(comboHeadCount, 3) - 1, pos_x, pos_y, pos_z, combos);
}

void VRSoundManager::playGun(int gunId, int state, dg::Vector3 pos) {
    // Gun 3 with state 1 gives 2 x 3 - 2 + 1 = 5. The sum is made in long long so that a huge id
    // cannot overflow, and anything out of range becomes -1 before the narrowing cast.
    long long index = 2LL * gunId - 2 + state;
    play(index < 0 || index > 1'000'000 ? -1 : static_cast<int>(index), pos.x, pos.y, pos.z, guns);
}

void VRSoundManager::playResult(int state, dg::Vector3 pos) { play(state, pos.x, pos.y, pos.z, results); }

void VRSoundManager::playHp(float hpPercent, dg::Vector3 pos) {
    dg::AudioSource* channel = hpSource.get();
    if (!channel) return;
    if (!(hpPercent < 0.5f)) { // NaN too: a health we cannot read is not an alarm
        if (channel->isPlaying()) channel->Stop();
        return;
    }
    // A health of 0.3 takes entry 0 and 0.05 takes entry 1.
    auto clip = Clip(hp, hpPercent >= 0.1f ? 0 : 1);
    if (!clip) return;
    // Repeated calls at the same level leave the loop running instead of restarting it. The
    // position is not updated then either; it stays where the loop began.
    if (channel->clip() == clip && channel->isPlaying()) return;
    if (channel->isPlaying()) channel->Stop();
    channel->set_clip(clip);
    channel->transform()->set_position(pos);
    channel->loop = true;
    channel->Play();
}

void VRSoundManager::playBG() {
    dg::AudioSource* channel = bgmChannel.get();
    // Music that is playing is left alone, so a change of bgClip is heard only after stopBG, the
    // order checkEndScene in the city map uses.
    if (!channel || channel->isPlaying() || bgClip.empty()) return;
    auto clip = Clip(bgClip, dg::Random::Range(0, static_cast<int>(bgClip.size())));
    if (!clip) return;
    channel->set_clip(clip);
    channel->loop = loopBG;
    channel->Play();
    dg::Debug::Log("Music: " + clip->name());
}

void VRSoundManager::stopBG() {
    if (dg::AudioSource* channel = bgmChannel.get(); channel && channel->isPlaying()) channel->Stop();
}

void VRSoundManager::pauseBG() {
    dg::AudioSource* channel = bgmChannel.get();
    if (!channel || !channel->isPlaying()) return;
    channel->Pause();
    // Set only when music was really playing, so that resumeBG undoes this pause and nothing else.
    isBGPausing = true;
}

void VRSoundManager::resumeBG() {
    if (!isBGPausing) return;
    isBGPausing = false;
    if (dg::AudioSource* channel = bgmChannel.get()) channel->UnPause();
}

void VRSoundManager::playMenuAccept() {
    dg::AudioSource* channel = menuChannel.get();
    // A click that comes while the last one still sounds is dropped, not queued or overlapped.
    if (!channel || channel->isPlaying() || menuSound.empty()) return;
    auto clip = Clip(menuSound, dg::Random::Range(0, static_cast<int>(menuSound.size())));
    if (!clip) return;
    channel->set_clip(clip);
    channel->Play();
}

} // namespace KelProject
