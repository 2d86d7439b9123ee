// The audio layer: decoding, the mixer's timing (delay, pitch, pause), one-shots, placement, the limiter and
// the null device that headless runs and these tests hear through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using dg::AudioClip;
using dg::AudioMixer;
using dg::AudioSource;

// A clip of constant level 0.5 (so positions and gains read straight off the mix).
std::shared_ptr<AudioClip> Dc(float seconds, int rate = 48000, float level = 0.5f) {
    // The sample count is seconds times rate, truncated to a whole number, in one channel: Dc(1.f,
    // 24000) holds 24000 samples. Duration therefore stays the same when a test picks another
    // rate.
    return AudioClip::Create("dc", std::vector<float>(static_cast<std::size_t>(seconds * rate), level), 1, rate);
}

// Low byte first, as WAV wants. The masks also give negative values their two's complement form:
// -16384 is 0xC000 and goes out as 00 C0.
void Le16(std::string& s, int v) { s.push_back(char(v & 255)); s.push_back(char((v >> 8) & 255)); }
void Le32(std::string& s, std::uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 255)); }

// Builds a 44-byte header followed by the samples, and checks nothing, so a test can ask for a
// header that no decoder should take. The data chunk begins at byte 36, after 12 bytes of RIFF and
// WAVE and 24 bytes of format chunk.
std::string Wav(int format, int channels, int rate, int bits, const std::string& pcm) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    Le32(s, static_cast<std::uint32_t>(36 + pcm.size()));
    s += "WAVEfmt ";
    Le32(s, 16);
    Le16(s, format);
    Le16(s, channels);
    Le32(s, static_cast<std::uint32_t>(rate));
    Le32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Le16(s, channels * bits / 8);
    Le16(s, bits);
    s += "data";
    Le32(s, static_cast<std::uint32_t>(pcm.size()));
    return s + pcm;
}

// The bytes are passed as a view into the string, so the string has to live through the call. On
// failure the result is null and the reason is in error.
std::shared_ptr<AudioClip> DecodeText(const std::string& bytes, std::string& error) {
    return AudioClip::Decode("t", {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
}

class AudioTest : public testing_support::EngineTest {
protected:
    // Puts the source on a new object of its own, so moving, disabling or destroying one speaker
    // leaves the others alone. The caller still has to start it.
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* s = dg::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->set_clip(std::move(clip));
        return s;
    }
};

// Two samples, +0.5 and -0.5, are encoded in each format and must come back as the same floats.
// For 16 bits that is 16384 / 32768 = 0.5.
TEST_F(AudioTest, WavSampleFormatsDecodeToTheSameLevels) {
    // 8-bit WAV samples are unsigned around 128: 0xC0 is 192 and (192 - 128) / 128 = 0.5, while
    // 0x40 is 64 and gives -0.5.
    std::string pcm8{char(0xC0), char(0x40)}; // +0.5, -0.5
    std::string pcm16; Le16(pcm16, 16384); Le16(pcm16, -16384);
    // Three bytes a sample, low byte first: 0x400000 over 0x800000 is +0.5, and 0xC00000 has the
    // sign bit set and is -0.5.
    std::string pcm24{char(0), char(0), char(0x40), char(0), char(0), char(0xC0)};
    std::string pcm32; Le32(pcm32, 0x40000000u); Le32(pcm32, 0xC0000000u);
    std::string pcmf; float h = 0.5f, m = -0.5f; std::uint32_t u;
    // The float's bit pattern is copied into an integer so that Le32 can write it in little-endian
    // order on whatever machine runs the test.
    std::memcpy(&u, &h, 4); Le32(pcmf, u); std::memcpy(&u, &m, 4); Le32(pcmf, u);
    struct Case { const char* name; std::string file; int channels; };
    const Case cases[] = {
        {"8-bit", Wav(1, 1, 22050, 8, pcm8), 1},      {"16-bit", Wav(1, 1, 22050, 16, pcm16), 1},
        {"24-bit", Wav(1, 1, 22050, 24, pcm24), 1},   {"32-bit", Wav(1, 1, 22050, 32, pcm32), 1},
        {"float", Wav(3, 1, 22050, 32, pcmf), 1},     {"16-bit stereo", Wav(1, 2, 22050, 16, pcm16), 2},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = DecodeText(c.file, error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_EQ(clip->frequency(), 22050) << c.name;
        // samples() counts per channel, while data() is interleaved. The stereo file holds the
        // same two values as one frame, so its count is 1 and data()[1] is the right channel.
        EXPECT_EQ(clip->samples(), 2 / c.channels) << c.name;
        EXPECT_NEAR(clip->data()[0], 0.5f, 1e-2f) << c.name;
        EXPECT_NEAR(clip->data()[1], -0.5f, 1e-2f) << c.name;
    }
}

TEST_F(AudioTest, BrokenFilesAreRefusedWithAReason) {
    std::string pcm16; Le16(pcm16, 1);
    struct Case { const char* name; std::string file; };
    // One broken property a row, the rest being well formed. Cutting at 36 bytes ends the file
    // right after the format chunk, and the three-channel row carries one complete frame, so the
    // channel count itself is what gets refused.
    const Case cases[] = {
        {"empty", ""},
        {"not RIFF", "hello, world, not a sound"},
        {"no data chunk", Wav(1, 1, 22050, 16, pcm16).substr(0, 36)},
        {"three channels", Wav(1, 3, 22050, 16, pcm16 + pcm16 + pcm16)},
        {"rate zero", Wav(1, 1, 0, 16, pcm16)},
        {"12-bit", Wav(1, 1, 22050, 12, pcm16)},
        {"Ogg page of junk", std::string("OggS") + std::string(200, 'x')},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeText(c.file, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // A data chunk that claims more than the file holds keeps what is there.
    std::string truncated = Wav(1, 1, 22050, 16, pcm16 + pcm16);
    // The header still promises 4 bytes of samples, but 2 remain, which makes one 16-bit sample.
    truncated.resize(truncated.size() - 2);
    std::string error;
    auto clip = DecodeText(truncated, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 1);
}

TEST_F(AudioTest, OggVorbisDecodesToItsTone) {
    // data/sine440.ogg: 0.5 s of a 440 Hz sine at 22050 Hz, mono (made with oggenc from a generated WAV).
    std::ifstream in(DEADGAZE_SOURCE_DIR "/tests/engine/audio/data/sine440.ogg", std::ios::binary);
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function instead of a string.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = DecodeText(bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    int crossings = 0;
    // A crossing is a change of sign between neighbours, so the loop starts at the second sample.
    // Indexing data() by sample number works because the clip is mono.
    for (std::int64_t i = 1; i < clip->samples(); ++i)
        crossings += (clip->data()[i - 1] < 0.f) != (clip->data()[i] < 0.f) ? 1 : 0;
    EXPECT_NEAR(crossings, 440, 6); // two a cycle, 220 cycles
}

// The second Load must fail as quietly as a cached answer would: the path appears in one log line,
// counted before the source tries the same path.
TEST_F(AudioTest, AMissingClipLogsOnceAndPlaysNothing) {
    testing_support::TempDir dir;
    dg::Resources::SetAssetRoot(dir.path());
    EXPECT_FALSE(AudioClip::Load("Sounds/Nothing"));
    EXPECT_FALSE(AudioClip::Load("Sounds/Nothing"));
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.find("Sounds/Nothing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    auto* s = dg::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clipPath = "Sounds/Nothing";
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

// The path is given without its extension, which is also how the clip is named. Comparing the
// pointers shows that the second Load returns the same clip and not an equal copy.
TEST_F(AudioTest, ClipsLoadByPathAndAreShared) {
    testing_support::TempDir dir;
    std::string pcm16; Le16(pcm16, 16384); Le16(pcm16, 16384);
    dir.Write("Sounds/Click.wav", Wav(1, 1, 48000, 16, pcm16));
    dg::Resources::SetAssetRoot(dir.path());
    auto a = AudioClip::Load("Sounds/Click");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, AudioClip::Load("Sounds/Click"));
    EXPECT_EQ(a->name(), "Sounds/Click");
}

// A step is 0.02 s, or 960 frames at 48000 Hz. The delay is 24000 frames and thirty steps are
// 28800, which leaves 4800 played. A source that is still waiting already counts as playing.
TEST_F(AudioTest, ADelayedStartBeginsAtItsSample) {
    AudioSource* s = Source(Dc(2.f));
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    dg::Engine::Step(20); // 0.4 s
    EXPECT_EQ(s->timeSamples(), 0);
    dg::Engine::Step(10); // 0.6 s: 0.1 s in
    EXPECT_EQ(s->timeSamples(), 4800);
}

// Position is measured in the clip's own time, so 0.48 s at pitch 2 reads 0.96 s. Two more steps
// make 0.52 s, past the end at 0.5 s.
TEST_F(AudioTest, PitchTwoEndsAOneSecondClipInHalfASecond) {
    AudioSource* s = Source(Dc(1.f, 24000)); // its own rate is resampled to the mixer's too
    s->pitch = 2.f;
    s->Play();
    dg::Engine::Step(24); // 0.48 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.96f, 0.001f);
    dg::Engine::Step(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AOneShotOverlapsAndDoesNotCutTheCurrentSound) {
    AudioSource* s = Source(Dc(1.f));
    s->Play();
    dg::Engine::Step(10);
    s->PlayOneShot(Dc(0.1f));
    std::vector<float> mixed;
    // The capture target is a local vector, so it is detached again right after the step it
    // listens to; the mixer must not be left holding its address.
    AudioMixer::Get().SetCapture(&mixed);
    dg::Engine::Step(1);
    AudioMixer::Get().SetCapture(nullptr);
    // The position reported is that of the main sound, eleven steps in; the one-shot mixed beside
    // it does not disturb it.
    EXPECT_EQ(s->timeSamples(), 11 * 960);
    ASSERT_FALSE(mixed.empty());
    EXPECT_NEAR(mixed[0], 0.98f, 0.02f); // both sounds, held under the ceiling by the limiter
    // The one-shot lasts five steps and has ended by now, yet the source still plays, since its
    // main sound has run 21 steps of 50.
    dg::Engine::Step(10);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseAndResumeKeepThePosition) {
    AudioSource* s = Source(Dc(1.f));
    s->Play();
    dg::Engine::Step(10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    std::int64_t at = s->timeSamples();
    dg::Engine::Step(25);
    EXPECT_EQ(s->timeSamples(), at);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    dg::Engine::Step(5);
    EXPECT_EQ(s->timeSamples(), at + 5 * 960);
}

TEST_F(AudioTest, TheListenerAndApplicationPausesHoldEverything) {
    AudioSource* s = Source(Dc(1.f));
    s->loop = true;
    s->Play();
    dg::Engine::Step(5);
    std::int64_t at = s->timeSamples();
    // The two pauses are tried one after the other, the first lifted before the second is set, so
    // each has to hold the position by itself.
    dg::AudioListener::set_pause(true);
    dg::Engine::Step(5);
    EXPECT_EQ(s->timeSamples(), at);
    dg::AudioListener::set_pause(false);
    dg::Engine::SendApplicationPause(true);
    dg::Engine::Step(5);
    EXPECT_EQ(s->timeSamples(), at);
    dg::Engine::SendApplicationPause(false);
    dg::Engine::Step(5);
    EXPECT_EQ(s->timeSamples(), at + 5 * 960);
}

TEST_F(AudioTest, TimeScaleDoesNotSlowSound) {
    AudioSource* s = Source(Dc(1.f));
    s->Play();
    // Even at scale 0 the ten steps advance the sound by 9600 frames: the mixer follows unscaled
    // time.
    dg::Time::set_timeScale(0.f);
    dg::Engine::Step(10);
    EXPECT_EQ(s->timeSamples(), 10 * 960);
}

// Expected levels are the clip's 0.25 divided by the distance, with distances under 1 m or over
// 500 m held at those limits. A centred source keeps its full level in both ears, and one fully to
// a side gets the square root of 2 in that ear: 2 m to the left gives 0.25 * 1.414 / 2, about
// 0.177.
TEST_F(AudioTest, PlacedSourcesFadeWithDistanceAndPanToTheirSide) {
    dg::GameObject::Create("Ears")->AddComponent<dg::AudioListener>();
    AudioSource* s = Source(Dc(1.f, 48000, 0.25f));
    s->spatialBlend = 1.f;
    s->loop = true;
    struct Case { const char* name; dg::Vector3 at; float left, right; };
    const float c = 0.25f;
    const Case cases[] = {
        {"ahead, within minDistance", {0, 0, 1}, c, c},
        {"ahead, 4 m", {0, 0, 4}, c / 4, c / 4},
        {"right, 1 m", {1, 0, 0}, 0.f, c * std::sqrt(2.f)},
        {"left, 2 m", {-2, 0, 0}, c * std::sqrt(2.f) / 2, 0.f},
        {"beyond maxDistance", {0, 0, 1000}, c / 500, c / 500},
    };
    s->Play();
    for (const Case& k : cases) {
        s->transform()->set_position(k.at);
        std::vector<float> mixed;
        AudioMixer::Get().SetCapture(&mixed);
        dg::Engine::Step(1);
        AudioMixer::Get().SetCapture(nullptr);
        ASSERT_GE(mixed.size(), 2u) << k.name;
        // The capture is interleaved left and right, so its last two values are one frame. Reading
        // the end of the step leaves the gains time to settle after the move.
        EXPECT_NEAR(mixed[mixed.size() - 2], k.left, 1e-3f) << k.name;
        EXPECT_NEAR(mixed[mixed.size() - 1], k.right, 1e-3f) << k.name;
    }
}

TEST_F(AudioTest, TheLimiterKeepsALoudSumInRange) {
    // Twenty voices at 0.9 would add up to 18. The peak must stay at the 0.98 ceiling, and the
    // lower bound shows that the sum was held down and not silenced.
    for (int i = 0; i < 20; ++i) {
        AudioSource* s = Source(Dc(1.f, 48000, 0.9f));
        s->Play();
    }
    std::vector<float> mixed;
    AudioMixer::Get().SetCapture(&mixed);
    dg::Engine::Step(5);
    AudioMixer::Get().SetCapture(nullptr);
    float peak = 0.f;
    for (float v : mixed) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.98f + 1e-6f);
    EXPECT_GT(peak, 0.9f);
}

TEST_F(AudioTest, ATableFullOfVoicesDropsTheRestWithOneLine) {
    auto clip = Dc(1.f);
    AudioSource* s = Source(clip);
    // Ten more one-shots than the table has room for: the surplus is dropped, and the log gets one
    // line for the lot.
    for (int i = 0; i < AudioMixer::kMaxVoices + 10; ++i) s->PlayOneShot(clip, 0.01f);
    EXPECT_EQ(AudioMixer::Get().ActiveVoices(), AudioMixer::kMaxVoices);
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.find("voices are busy") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // Ended voices are free again once collected, every one of them; so are the voices of a stopped source.
    dg::Engine::Step(60);
    EXPECT_EQ(AudioMixer::Get().ActiveVoices(), 0);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) s->PlayOneShot(clip, 0.01f);
    EXPECT_EQ(AudioMixer::Get().ActiveVoices(), AudioMixer::kMaxVoices);
    s->Stop();
    // A stopped source's voices are collected by the next step; the count of 1 afterwards shows
    // that Stop ended its one-shots as well.
    dg::Engine::Step();
    s->PlayOneShot(clip, 0.01f);
    EXPECT_EQ(AudioMixer::Get().ActiveVoices(), 1);
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsIt) {
    AudioSource* a = Source(Dc(1.f));
    a->Play();
    AudioSource* b = Source(Dc(1.f));
    b->Play();
    // Deactivation silences the source at once, with no step between. Destroy is deferred, so the
    // other voice is counted after a step.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    dg::Destroy(b->gameObject());
    dg::Engine::Step(1);
    EXPECT_EQ(AudioMixer::Get().ActiveVoices(), 0);
}


// What the null device leaves behind when nobody listens must be what a full mix leaves: the same positions,
// the same ends, and a limiter at the same gain, which the first block heard afterwards shows to the last bit.
struct UnheardVoice {
    float seconds, level;
    int channels, rate;
    float gain, pitch;
    bool loop;
    std::int64_t delay;
};
struct UnheardCase {
    const char* name;
    std::vector<UnheardVoice> voices;
};

struct MixerState {
    std::vector<double> positions;
    std::vector<bool> active;
    std::vector<float> after; // one block heard at the end
    std::int64_t mixed = 0; // output frames
};

// Plays one case from a fresh engine, either with a capture attached, which forces a real mix, or
// without one, and returns what the mixer looks like afterwards. The two runs must differ in
// nothing else, or the comparison means nothing.
MixerState RunVoices(const UnheardCase& c, bool heard) {
    dg::Engine::Reset();
    AudioMixer& m = AudioMixer::Get();
    const std::int64_t start = m.FramesMixed(); // a count since the program began
    std::vector<dg::VoiceId> ids;
    for (const UnheardVoice& v : c.voices) {
        // Frames are truncated to a whole number before the channels are multiplied in, so a
        // stereo clip can't end on half a frame.
        std::vector<float> data(static_cast<std::size_t>(v.seconds * v.rate) * v.channels);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = v.level * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
        dg::VoiceParams p;
        p.gainLeft = v.gain;
        // Half the left gain, so that the two output channels carry different levels.
        p.gainRight = v.gain * 0.5f;
        p.pitch = v.pitch;
        p.loop = v.loop;
        ids.push_back(m.Start(AudioClip::Create("v", std::move(data), v.channels, v.rate), p, v.delay));
    }
    std::vector<float> sink;
    if (heard) m.SetCapture(&sink);
    // 0.0173 s is 830.4 frames at 48000 Hz, so the fraction left over has to be carried from call
    // to call. Sixty calls cover 1.038 s, enough for the short one-shots to end and the loops to
    // wrap.
    for (int frame = 0; frame < 60; ++frame) m.AdvanceNull(0.0173); // not a whole block a frame
    m.SetCapture(nullptr);
    MixerState s;
    for (dg::VoiceId id : ids) {
        s.positions.push_back(m.Position(id));
        s.active.push_back(m.IsActive(id));
    }
    std::vector<float> after;
    // Both runs are heard for this last stretch. The limiter's gain can't be read directly, but it
    // scales these samples, so a gain that drifted shows here.
    m.SetCapture(&after);
    m.AdvanceNull(0.01);
    m.SetCapture(nullptr);
    s.after = after;
    s.mixed = m.FramesMixed() - start;
    return s;
}

TEST_F(AudioTest, UnheardBlocksLeaveTheMixerAsAMixWould) {
    const std::vector<UnheardCase> cases = {
        {"quiet loops, one pitched", {{0.3f, 0.2f, 1, 22050, 0.5f, 1.37f, true, 0}, {0.25f, 0.2f, 2, 48000, 0.4f, 1.f, true, 0}}},
        {"a one-shot ends between blocks", {{0.27f, 0.3f, 1, 48000, 0.5f, 1.f, false, 0}, {1.f, 0.1f, 1, 48000, 0.5f, 1.f, true, 0}}},
        {"a delayed start", {{0.5f, 0.3f, 2, 44100, 0.6f, 0.9f, false, 12345}}},
        // Loud enough to hold the limiter down, then it ends and the gain releases while a quiet loop plays on.
        {"a loud burst, then a release", {{0.2f, 0.95f, 1, 48000, 1.f, 1.f, false, 0}, {0.2f, 0.95f, 1, 48000, 1.f, 1.f, false, 0},
                                          {0.5f, 0.2f, 1, 48000, 0.5f, 1.f, true, 0}}},
        {"loud throughout", {{2.f, 0.9f, 1, 48000, 1.f, 1.f, true, 0}, {2.f, 0.9f, 2, 48000, 1.f, 1.1f, true, 0}}},
    };
    for (const UnheardCase& c : cases) {
        SCOPED_TRACE(c.name);
        MixerState heard = RunVoices(c, true), unheard = RunVoices(c, false);
        // Exact comparison on purpose, for positions and samples alike: a tolerance would hide a
        // small drift that grows over a long unheard stretch.
        EXPECT_EQ(unheard.positions, heard.positions);
        EXPECT_EQ(unheard.active, heard.active);
        EXPECT_EQ(unheard.mixed, heard.mixed);
        ASSERT_EQ(unheard.after.size(), heard.after.size());
        for (std::size_t i = 0; i < heard.after.size(); ++i) ASSERT_EQ(unheard.after[i], heard.after[i]) << "sample " << i;
    }
}

} // namespace
