#include "engine/gl/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace dg {
namespace {

void Callback(void*, Uint8* stream, int bytes) {
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    AudioMixer::Get().Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No sound: ") + SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = AudioMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 512; // about 11 ms a block
    want.callback = Callback;
    // No changes allowed: SDL converts to whatever the card wants, so the mixer always sees its own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Debug::LogWarning(std::string("No sound: ") + SDL_GetError());
        Close();
        return false;
    }
    AudioMixer::Get().SetDeviceAttached(true);
    SDL_PauseAudioDevice(device_, 0);
    Debug::Log(std::string("Sound device: ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return true;
}

void SdlAudioDevice::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_); // waits for the callback to return
        device_ = 0;
        AudioMixer::Get().SetDeviceAttached(false);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

} // namespace dg
