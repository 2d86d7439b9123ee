// The Vorbis decoder lives in its own unit: its code is not ours and is compiled with its warnings off.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wshift-negative-value"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace dg {

// Decodes a whole in-memory stream to interleaved floats, replacing the contents of `out`. If the
// stream doesn't open, or has more than two channels, it returns false and leaves `out` untouched;
// in the second case channels and frequency are already written.
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::vector<float>& out, int& channels, int& frequency) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) return false;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    channels = info.channels;
    frequency = static_cast<int>(info.sample_rate);
    if (channels < 1 || channels > 2) {
        stb_vorbis_close(v);
        return false;
    }
    out.clear();
    float buffer[4096];
    for (;;) {
        // The last argument counts floats but the result counts frames per channel: a stereo call
        // returns at most 2048 frames, hence the multiplication below.
        int frames = stb_vorbis_get_samples_float_interleaved(v, channels, buffer, 4096);
        if (frames <= 0) break;
        out.insert(out.end(), buffer, buffer + frames * channels);
        // Stops past 115,200,000 floats, 20 minutes of 48 kHz stereo, and still returns true with
        // the part decoded.
        if (out.size() > std::size_t{48000} * 60 * 20 * 2) break; // the caller refuses it as too long
    }
    stb_vorbis_close(v);
    return true;
}

} // namespace dg
