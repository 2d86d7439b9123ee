#pragma once
// A decoded sound: 32-bit float frames, mono or stereo, at the file's own rate. Clips are loaded by resource
// path from WAV (8/16/24/32-bit integer or 32-bit float PCM) or Ogg Vorbis, decoded once and cached; the
// cache lets go of a clip nothing plays or holds any more when the resource caches are unloaded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dg {

class AudioClip {
public:
    // The clip of a resource path (".wav" or ".ogg" is found as the file's ending). Null when absent or
    // unreadable; each failing path logs one line, once.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // A clip made in code (tests, generated sounds): interleaved frames of `channels` (1 or 2) at `frequency`.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels, int frequency);
    // Decodes a file image; null (and `error` set) when it is neither a readable WAV nor Ogg Vorbis.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::int64_t samples() const { return frames_; } // frames per channel
    float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.f; }
    const float* data() const { return data_.data(); }
    // The largest magnitude of any sample (infinite when one is not finite).
    float peak() const { return peak_; }

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 48000;
    std::int64_t frames_ = 0;
    std::vector<float> data_;
    float peak_ = 0.f;
};

} // namespace dg
