#pragma once
// The sound card: SDL2's audio device, pulling 48 kHz stereo float blocks from the mixer on SDL's own
// thread. Opened by windowed runs; when no device opens (no sound server, a headless display) the mixer goes
// on with its null device, so the game plays the same, silently.
namespace dg {

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // True when a device plays; false (and a warning) when the null device stays in charge.
    bool Open();
    void Close();
    bool open() const { return device_ != 0; }

private:
    unsigned device_ = 0;
    bool subsystem_ = false;
};

} // namespace dg
