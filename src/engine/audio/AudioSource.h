#pragma once
// A sound source on a scene object: one clip played, looped, delayed, paused and stopped, plus one-shots that
// overlap it. A source is flat (2D) at spatialBlend 0 and placed (3D) at 1: placed sources fade with their
// distance to the listener (inverse distance between minDistance and maxDistance) and pan by the side they
// stand on. Audio runs on real time: the time scale and the game's pause do not slow or stop it; the
// listener's pause (and the application pause) hold everything.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace dg {

class AudioSource : public Component {
public:
    static void Describe(Fields& f);
    AudioSource();
    ~AudioSource() override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::string clipPath;      // authored clip ("clip"), loaded on first use
    float volume = 1.f;        // 0..1
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0.f;  // 0 flat, 1 placed
    float minDistance = 1.f;
    float maxDistance = 500.f;

    std::shared_ptr<AudioClip> clip();
    void set_clip(std::shared_ptr<AudioClip> c);

    void Play();
    void PlayDelayed(float seconds);
    // Plays `c` once over whatever this source plays; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();
    // Playing or waiting for its delay, one-shots included; false while paused.
    bool isPlaying() const;
    // Seconds into the clip (0 while waiting for a delay).
    float time() const;
    void set_time(float seconds);
    std::int64_t timeSamples() const;

    // Pushes every source's volume, pitch and placement to the mixer; the frame calls it after LateUpdate.
    static void UpdateAll();

private:
    VoiceParams Params(float scale) const;
    // Hands this source's volume, pitch, placement and pause to its voices.
    void PushParams();
    void StopOneShots();

    std::shared_ptr<AudioClip> clip_;
    bool clipLoaded_ = false;
    VoiceId voice_;
    std::vector<std::pair<VoiceId, float>> oneShots_; // voice, volume scale
    bool paused_ = false;
};

// The ears: the first enabled listener's pose places the 3D sources (without one, the origin looking along z).
class AudioListener : public Component {
public:
    static void Describe(Fields& f);
    void OnEnable() override;
    void OnDisable() override;

    static float volume();
    static void set_volume(float v);
    // Holds every sound, as the application pause does.
    static bool pause();
    static void set_pause(bool p);
    static AudioListener* current();
};

} // namespace dg
