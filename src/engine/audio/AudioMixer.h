#pragma once
// The mixer: a fixed table of voices summed into 48 kHz stereo float frames, then through a limiter.
//
// Two threads meet here. The main thread starts, changes and stops voices (AudioSource does, once a frame);
// the device's callback thread calls Mix. They share one mutex, held by Mix for one block at most and by the
// main thread for a few stores, so neither waits long. The audio thread never allocates or frees: a voice's
// clip is set and released only by the main thread, which lets go of finished voices in Collect().
//
// Without a device (headless runs and tests) the null device is the frame itself: AdvanceNull mixes the
// frame's unscaled time into a scratch block, so positions advance exactly as they would on a sound card
// and a test can read what was mixed. While nobody captures, a block whose voices together stay under the
// limiter's ceiling is not summed at all: the voices and the limiter move on exactly as the mix would move them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace dg {

// A voice handle: a slot and the generation of its use, so a handle of an ended voice reads as ended even
// after the slot plays something else.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no voice
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    float gainLeft = 1.f;  // per output channel, after volume, attenuation and pan
    float gainRight = 1.f;
    float pitch = 1.f;     // playback speed; the clip is resampled, 2 plays it an octave up in half the time
    bool loop = false;
    bool paused = false;
};

class AudioMixer {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 256;
    static constexpr int kBlockFrames = 480; // 10 ms, the null device's step

    static AudioMixer& Get();

    // Starts a clip after `delayFrames` output frames. An empty handle when the table is full (one log line).
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, std::int64_t delayFrames = 0);
    void Set(VoiceId id, const VoiceParams& params);
    void Stop(VoiceId id);
    // Playing or waiting to start (paused voices count as playing, as a paused source is still "on").
    bool IsActive(VoiceId id) const;
    // The frame position in the clip (fractional), 0 while it waits for its delay; -1 for an ended voice.
    double Position(VoiceId id) const;
    void SetPosition(VoiceId id, double frame);
    // Output frames still to wait before the voice starts.
    std::int64_t DelayLeft(VoiceId id) const;

    // Everything: the listener's volume and pause (the application pause silences and holds every voice).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_.load(); }
    void SetPaused(bool paused) { paused_.store(paused); }
    bool Paused() const { return paused_.load(); }

    // Sums `frames` stereo frames into `out` (overwritten). Called by the device thread or AdvanceNull.
    void Mix(float* out, int frames);
    // Releases the clips of ended voices; the main thread calls it once a frame.
    void Collect();

    // A real device takes over from the null one while it is attached.
    void SetDeviceAttached(bool attached) { device_.store(attached); }
    bool DeviceAttached() const { return device_.load(); }
    // The null device: mixes `seconds` of output in blocks (carrying the fraction of a frame to the next call).
    void AdvanceNull(double seconds);
    // Tests may capture what the null device mixed (interleaved stereo); null stops the capture.
    void SetCapture(std::vector<float>* sink) { capture_ = sink; }
    // Output frames mixed since the start (device or null).
    std::int64_t FramesMixed() const { return mixed_.load(); }
    int ActiveVoices() const;
    // Voices started since the start (tests count plays with it).
    std::int64_t VoicesStarted() const { return started_.load(); }

    // Stops everything and forgets every clip (Engine::Reset).
    void Reset();

private:
    AudioMixer();
    struct Voice {
        std::shared_ptr<const AudioClip> clip; // main thread only
        const float* data = nullptr;           // what the audio thread reads
        std::int64_t frames = 0;
        int channels = 1;
        float peak = 0.f;   // the clip's
        double step = 1.0;  // clip frames per output frame
        double pos = 0.0;
        std::int64_t delay = 0;
        VoiceParams params;
        std::uint32_t generation = 0;
        bool active = false;   // playing or waiting; cleared by the audio thread at the clip's end
        bool release = false;  // ended: the clip waits for Collect
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixVoice(Voice& v, float* out, int frames, float master);
    bool AdvanceUnheard(int frames);
    static void AdvanceVoice(Voice& v, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::uint32_t nextGeneration_ = 1;
    std::uint32_t nextSlot_ = 0; // where the next search for a free voice starts
    // Voices sounding, waiting or ended but not yet collected: when all are, a start is dropped at once rather
    // than after a walk over every voice (a crowd under fire asks for dozens of starts a frame).
    std::uint32_t busy_ = 0;
    std::atomic<float> master_{1.f};
    std::atomic<bool> paused_{false};
    std::atomic<bool> device_{false};
    std::atomic<std::int64_t> mixed_{0};
    std::atomic<std::int64_t> started_{0};
    std::atomic<float> limiterGain_{1.f}; // the device thread's; Reset sets it back from the main thread
    double nullCarry_ = 0.0;
    std::vector<float> scratch_;
    std::vector<float>* capture_ = nullptr;
    bool fullLogged_ = false;
};

} // namespace dg
