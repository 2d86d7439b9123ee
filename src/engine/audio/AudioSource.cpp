/*
 * Turns the fields of scene sources into mixer voices and keeps those voices in step with the
 * scene. Play and PlayOneShot start voices with gains computed by Params and keep the returned
 * handles. Once a frame the Render system runs UpdateAll, which recomputes the gains from the
 * current positions and pushes them to the mixer. Sources and listeners sit in shared lists that
 * have no lock of their own, so they belong to the main thread; the device thread meets this code
 * only inside the mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace dg {

void AudioSource::Describe(Fields& f) {
    f.Field("clip", &AudioSource::clipPath);
    f.Field("volume", &AudioSource::volume);
    f.Field("pitch", &AudioSource::pitch);
    f.Field("loop", &AudioSource::loop);
    f.Field("mute", &AudioSource::mute);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("spatialBlend", &AudioSource::spatialBlend);
    f.Field("minDistance", &AudioSource::minDistance);
    f.Field("maxDistance", &AudioSource::maxDistance);
}
DG_REGISTER_COMPONENT(AudioSource);

void AudioListener::Describe(Fields&) {}
DG_REGISTER_COMPONENT(AudioListener);

namespace {

// Allocated on first use and never freed, so a source destroyed during static teardown can still
// erase itself from a live list.
std::vector<AudioSource*>& Sources() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
std::vector<AudioListener*>& Listeners() {
    static auto* listeners = new std::vector<AudioListener*>();
    return *listeners;
}
bool g_listenerPause = false;

// Either flag holds the mixer, so lifting the listener's pause while the application is paused
// changes nothing audible. Run it after a change to either one.
void ApplyPause() { AudioMixer::Get().SetPaused(g_listenerPause || Engine::ApplicationPaused()); }

float Finite01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

// Delays count output frames at the mixer's rate, not the clip's: 0.5 s gives 24000. The cap keeps
// infinity and huge values within what llround can convert.
std::int64_t SecondsToFrames(float seconds) {
    if (!(seconds > 0.f)) return 0; // also NaN
    double frames = static_cast<double>(seconds) * AudioMixer::kRate;
    return frames > 1e12 ? std::int64_t{1'000'000'000'000} : static_cast<std::int64_t>(std::llround(frames));
}

[[maybe_unused]] const bool kRegistered = [] {
    // After drawing: what this frame's hooks asked for is heard, and the null device moves on by real time.
    Engine::AddSystem(Phase::Render, [] {
        // Gains are pushed before the mix, so the null device's block already uses this frame's
        // positions.
        AudioSource::UpdateAll();
        AudioMixer& m = AudioMixer::Get();
        m.Collect();
        m.AdvanceNull(Time::unscaledDeltaTime());
    }, 1000);
    Engine::AddSystem(Phase::ApplicationPause, [] { ApplyPause(); });
    Engine::AddSystem(Phase::Reset, [] {
        g_listenerPause = false;
        ApplyPause();
    }, 1);
    return true;
}();

} // namespace

AudioSource::AudioSource() { Sources().push_back(this); }
AudioSource::~AudioSource() { std::erase(Sources(), this); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

std::shared_ptr<AudioClip> AudioSource::clip() {
    if (!clipLoaded_) {
        // Set before loading, so a failed load is not tried again at each call. After this a new
        // clipPath has no effect; use set_clip to change the clip.
        clipLoaded_ = true;
        if (!clip_ && !clipPath.empty()) clip_ = AudioClip::Load(clipPath);
    }
    return clip_;
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> c) {
    clip_ = std::move(c);
    clipLoaded_ = true;
    clipPath = clip_ ? clip_->name() : std::string();
}

// Builds the full mixer state for one voice. `scale` is the one-shot's own factor and has no upper
// limit, while volume is held to 0..1; a non-finite value in either silences the voice.
VoiceParams AudioSource::Params(float scale) const {
    VoiceParams p;
    p.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.f, 16.f) : 1.f;
    p.loop = loop;
    p.paused = paused_;
    float gain = mute ? 0.f : Finite01(volume) * (std::isfinite(scale) ? std::max(scale, 0.f) : 0.f);
    float blend = Finite01(spatialBlend);
    float left = 1.f, right = 1.f;
    if (blend > 0.f) {
        Vector3 at = transform()->position();
        Vector3 ear;
        Vector3 side{1, 0, 0};
        if (AudioListener* l = AudioListener::current()) {
            ear = l->transform()->position();
            side = l->transform()->right();
        }
        Vector3 to = at - ear;
        float distance = to.magnitude();
        float lo = std::isfinite(minDistance) && minDistance > 0.f ? minDistance : 1.f;
        float hi = std::isfinite(maxDistance) && maxDistance > lo ? maxDistance : lo;
        // Full level inside `lo`, then inverse distance, constant beyond `hi`. With the default 1
        // and 500, a source 4 units away gets 0.25 and one at 1000 still gets 0.002.
        float attenuation = lo / std::clamp(distance, lo, hi);
        // Equal power across the stereo field, unity at the centre.
        float pan = distance > 1e-5f ? std::clamp(Vector3::Dot(to / distance, side), -1.f, 1.f) : 0.f;
        // Maps pan -1..1 to 0..pi/2. At the centre cos and sin are both 0.707, and the sqrt2
        // factor makes each side 1; hard right gives 0 left and 1.414 right.
        float angle = (pan + 1.f) * static_cast<float>(std::numbers::pi / 4);
        float l3 = std::cos(angle) * std::numbers::sqrt2_v<float> * attenuation;
        float r3 = std::sin(angle) * std::numbers::sqrt2_v<float> * attenuation;
        // Blends from the flat gain of 1 towards the placed gain: l3 = 0.25 at blend 0.5 gives
        // 0.625.
        left = 1.f + (l3 - 1.f) * blend;
        right = 1.f + (r3 - 1.f) * blend;
    }
    p.gainLeft = gain * left;
    p.gainRight = gain * right;
    return p;
}

void AudioSource::Play() { PlayDelayed(0.f); }

// Restarts the main voice and leaves one-shots sounding. Without a clip, or when the mixer refuses
// the start, voice_ stays empty and the source counts as not playing.
void AudioSource::PlayDelayed(float seconds) {
    AudioMixer& m = AudioMixer::Get();
    m.Stop(voice_);
    voice_ = {};
    paused_ = false;
    if (auto c = clip()) voice_ = m.Start(c, Params(1.f), SecondsToFrames(seconds));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    // Ended one-shots are dropped once a frame (UpdateAll); dropping them here too took a mixer lock for every
    // one-shot still sounding, so a channel hit 30 times a frame paid for hundreds of locks at each start. Only a
    // list that outgrew the voice table within one frame is pruned here, and only for a start the mixer took: a
    // start refused because every voice is busy (a channel that holds them all) leaves the list as it was.
    VoiceParams p = Params(volumeScale);
    p.loop = false;
    const VoiceId id = AudioMixer::Get().Start(std::move(c), p);
    if (!id) return;
    // The voice just started holds one of the 256 slots, so of 256 older entries at least one has
    // ended and the prune always frees room.
    if (oneShots_.size() >= static_cast<std::size_t>(AudioMixer::kMaxVoices))
        std::erase_if(oneShots_, [](const auto& s) { return !AudioMixer::Get().IsActive(s.first); });
    oneShots_.emplace_back(id, volumeScale);
}

void AudioSource::StopOneShots() {
    for (auto& [id, scale] : oneShots_) AudioMixer::Get().Stop(id);
    oneShots_.clear();
}

void AudioSource::Stop() {
    AudioMixer::Get().Stop(voice_);
    voice_ = {};
    paused_ = false;
    StopOneShots();
}

// One flag holds the main voice and the one-shots together. A source that is silent or already
// paused ignores the call, so UnPause has nothing to undo.
void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    PushParams();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    PushParams();
}

void AudioSource::PushParams() {
    AudioMixer& m = AudioMixer::Get();
    if (voice_) m.Set(voice_, Params(1.f));
    for (auto& [id, scale] : oneShots_) {
        VoiceParams p = Params(scale);
        // Params copies the source's loop flag, which would otherwise turn a sounding one-shot
        // into a loop at the next push.
        p.loop = false;
        m.Set(id, p);
    }
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    AudioMixer& m = AudioMixer::Get();
    if (m.IsActive(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const auto& s) { return m.IsActive(s.first); });
}

std::int64_t AudioSource::timeSamples() const {
    double pos = AudioMixer::Get().Position(voice_);
    return pos > 0.0 ? static_cast<std::int64_t>(pos) : 0;
}

// Position is in clip frames, so the clip's own frequency converts it: frame 22050 of a 44100 Hz
// clip is 0.5 s, whatever the pitch. Ended and waiting voices both read 0.
float AudioSource::time() const {
    double pos = AudioMixer::Get().Position(voice_);
    if (pos <= 0.0 || !clip_ || clip_->frequency() <= 0) return 0.f;
    return static_cast<float>(pos / clip_->frequency());
}

void AudioSource::set_time(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    AudioMixer::Get().SetPosition(voice_, static_cast<double>(std::max(seconds, 0.f)) * clip_->frequency());
}

void AudioSource::UpdateAll() {
    AudioMixer& m = AudioMixer::Get();
    for (AudioSource* s : Sources()) {
        if (!s->voice_ && s->oneShots_.empty()) continue;
        // A paused source keeps its handle, so UnPause can carry on with the same voice.
        if (s->voice_ && !s->paused_ && !m.IsActive(s->voice_)) s->voice_ = {};
        s->PushParams(); // a handle of an ended voice changes nothing
        std::erase_if(s->oneShots_, [&](const auto& o) { return !m.IsActive(o.first); });
    }
}

void AudioListener::OnEnable() { Listeners().push_back(this); }
void AudioListener::OnDisable() { std::erase(Listeners(), this); }
// The listener enabled longest wins; one that is disabled and enabled again goes to the back of
// the list.
AudioListener* AudioListener::current() { return Listeners().empty() ? nullptr : Listeners().front(); }

float AudioListener::volume() { return AudioMixer::Get().MasterVolume(); }
void AudioListener::set_volume(float v) { AudioMixer::Get().SetMasterVolume(v); }
bool AudioListener::pause() { return g_listenerPause; }
void AudioListener::set_pause(bool p) {
    g_listenerPause = p;
    ApplyPause();
}

} // namespace dg
