/*
 * Turns sound files into float clips and hands out one shared clip per resource path. Load
 * consults its tables of cached and failed paths, then finds and reads the file and passes the
 * bytes to Decode, which picks the decoder by the leading bytes and not by the file's ending. Both
 * decoders fill the same kind of interleaved buffer, and Create wraps it as a clip. Decode and
 * Create leave the tables alone, so clips made through them directly are not cached.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace dg {

// From OggDecode.cpp, which keeps the Vorbis decoder's own code apart.
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::vector<float>& out, int& channels, int& frequency);

namespace {

// A clip longer than this is refused: a damaged header must not make us allocate gigabytes.
constexpr std::int64_t kMaxFrames = std::int64_t{48000} * 60 * 20;

// Allocated once and never deleted, so the map outlives static destruction. The less<> comparator
// lets Load search by string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>();
    return *cache;
}
// Nothing takes a path out again: after one failure Load returns null for it for the rest of the
// run, even if the file turns up later.
std::set<std::string, std::less<>>& Failed() {
    static auto* failed = new std::set<std::string, std::less<>>();
    return *failed;
}
[[maybe_unused]] const bool kPrunable = Resources::AddUnloader([] { return Resources::PruneUnused(Cache()); });

// Little-endian whatever the host, at any alignment: 44 AC 00 00 reads as 68 + 172 * 256 = 44100.
// The cast keeps the top byte from being shifted into int's sign bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks first and judges the format afterwards, so "fmt " and "data" may come in either
// order. The buffer is resized only once every check has passed, but channels and frequency may be
// written even on failure.
bool DecodeWav(std::span<const std::uint8_t> b, std::vector<float>& out, int& channels, int& frequency, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int format = 0, bits = 0;
    // Stays 0 when no usable "fmt " chunk turns up, which the channel check then refuses.
    channels = 0;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmBytes = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        std::size_t size = U32(chunk + 4);
        std::size_t body = at + 8;
        std::size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            frequency = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(chunk + 32); // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmBytes = size < avail ? size : avail; // a truncated file keeps what it has
        }
        if (size > avail) break;
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (!pcm) { error = "no data chunk"; return false; }
    if (channels < 1 || channels > 2) { error = "only mono and stereo are played"; return false; }
    if (frequency < 1000 || frequency > 192000) { error = "unusable sample rate"; return false; }
    bool isFloat = format == 3 && bits == 32;
    bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) { error = "unsupported sample format"; return false; }
    std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    std::size_t count = pcmBytes / bytesPerSample;
    // Drops a partial last frame: 10 bytes of 16-bit stereo give 5 samples, of which 4 are kept as
    // 2 frames.
    count -= count % static_cast<std::size_t>(channels);
    // Counted in frames, so the time allowed depends on the rate: 20 minutes at 48000 Hz, 5 at
    // 192000.
    if (static_cast<std::int64_t>(count / channels) > kMaxFrames) { error = "too long"; return false; }
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pcm + i * bytesPerSample;
        float v = 0.f;
        if (isFloat) {
            std::uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
            if (!(v == v)) v = 0.f; // NaN
            v = v < -1.f ? -1.f : (v > 1.f ? 1.f : v);
        } else if (bits == 8) {
            v = (static_cast<int>(p[0]) - 128) / 128.f;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(U16(p)) / 32768.f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so that the shift back down extends the
            // sign: 00 00 80 becomes -8388608, which scales to -1.
            std::int32_t s = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (std::uint32_t(p[2]) << 24)) >> 8;
            v = static_cast<float>(s / 8388608.0);
        } else {
            v = static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
        }
        out[i] = v;
    }
    return true;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = channels == 2 ? 2 : 1;
    clip->frequency_ = frequency > 0 ? frequency : 48000;
    clip->data_ = std::move(interleaved);
    clip->data_.resize(clip->data_.size() - clip->data_.size() % static_cast<std::size_t>(clip->channels_));
    clip->frames_ = static_cast<std::int64_t>(clip->data_.size()) / clip->channels_;
    // Infinity sticks, since max never lowers it; AudioMixer::AdvanceUnheard then cannot prove the
    // block quiet and has it mixed in full.
    for (float v : clip->data_) clip->peak_ = std::isfinite(v) ? std::max(clip->peak_, std::fabs(v)) : std::numeric_limits<float>::infinity();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
    std::vector<float> data;
    int channels = 0, frequency = 0;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        if (!DecodeOggVorbis(bytes, data, channels, frequency)) {
            error = "not a readable Ogg Vorbis file";
            return nullptr;
        }
        // Has to precede the length check, which divides by channels.
        if (channels < 1 || channels > 2) { error = "only mono and stereo are played"; return nullptr; }
        if (static_cast<std::int64_t>(data.size()) / channels > kMaxFrames) { error = "too long"; return nullptr; }
    } else if (!DecodeWav(bytes, data, channels, frequency, error)) {
        return nullptr;
    }
    return Create(std::move(name), std::move(data), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (Failed().count(path)) return nullptr;
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        Failed().emplace(path);
        Debug::LogError("Audio clip \"" + std::string(path) + "\": " + why);
        return nullptr;
    };
    if (!Resources::IsSafePath(path)) return fail("refused path");
    auto file = Resources::FindFile(path, {".wav", ".ogg"});
    if (!file) return fail("not found");
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return fail("unreadable");
    std::string error;
    auto clip = Decode(std::string(path), bytes, error);
    if (!clip) return fail(error);
    // Keyed by the path as the caller wrote it, so two spellings of one file are decoded and held
    // separately.
    cache.emplace(std::string(path), clip);
    return clip;
}

} // namespace dg
