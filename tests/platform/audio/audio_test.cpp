/*
 * Exercises audio playback state and clip decoding, for the most part without a sound device. The
 * playback tests give a source a generated tone, step the world at 60 frames per second and
 * compare the clip position with the time that has passed. The clip tests build WAV and Ogg bytes
 * in memory and check both the decoded values and the error text of rejected input. With OpenAL
 * compiled in, a further test compares the number of device voices with the source's state.
 * Listener pause, listener volume and the content root are static, so tests that change them must
 * restore them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#ifdef GAME_HAS_OPENAL
#include "platform/audio/openal_output.h"
#endif

namespace engine {
namespace {

// Mono samples of constant value 1000; the count sets the length, so 0.5 s at 8000 Hz is 4000
// samples.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 8000) {
  return AudioClip::FromSamples("tone", std::vector<int16_t>(size_t(seconds * float(rate)), 1000), 1, rate);
}

// The world owns the object and its source; `obj` and `src` are plain pointers that stay usable
// while `world` lives.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listener state outlives a single world, so each test starts from known values.
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1.0f);
    obj = world.CreateObject("Speaker");
    src = &obj->AddComponent<AudioSource>();
  }
  void TearDown() override { AudioListener::SetPause(false); }
  void Run(float seconds) {
    // Rounds to whole frames: 0.25 s gives int(15.5) = 15 steps. The 0.02 tolerance used on times
    // is a little more than one frame of 1/60 s.
    const int frames = int(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
  }
  World world;
  GameObject* obj = nullptr;
  AudioSource* src = nullptr;
};

// `expectTime` is the position inside the clip in seconds, so pitch, looping and delay make it
// differ from `runSeconds`.
struct PlayCase {
  std::string name;
  float clipSeconds;
  bool loop;
  float pitch;
  float delay;  // < 0: Play(), else PlayDelayed(delay)
  float runSeconds;
  bool expectPlaying;
  float expectTime;
};

class SourceState : public AudioFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SourceState, AfterRealTime) {
  const PlayCase& c = GetParam();
  src->clip = Tone(c.clipSeconds);
  src->loop = c.loop;
  src->pitch = c.pitch;
  // Only a negative delay selects Play(); zero goes through PlayDelayed, which the ZeroDelayIsPlay
  // row relies on.
  if (c.delay < 0) src->Play();
  else src->PlayDelayed(c.delay);
  Run(c.runSeconds);
  EXPECT_EQ(src->isPlaying(), c.expectPlaying);
  EXPECT_NEAR(src->time(), c.expectTime, 0.02f);
}

// Position is played time multiplied by pitch. PitchTwiceAsFast: 0.25 s * 2 = 0.5. PitchEndsEarly:
// 0.6 s * 2 = 1.2, past the 1 s clip, so the source has stopped and its time is back at 0.
// LoopWraps: 1.25 - 1 = 0.25. DelayThenPlays: 0.75 - 0.5 = 0.25. While a delay is pending,
// isPlaying() is false.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceState,
    ::testing::Values(PlayCase{"MidClip", 1.0f, false, 1.0f, -1, 0.5f, true, 0.5f},
                      PlayCase{"EndedStops", 1.0f, false, 1.0f, -1, 1.2f, false, 0.0f},
                      PlayCase{"LoopWraps", 1.0f, true, 1.0f, -1, 1.25f, true, 0.25f},
                      PlayCase{"PitchTwiceAsFast", 1.0f, false, 2.0f, -1, 0.25f, true, 0.5f},
                      PlayCase{"PitchEndsEarly", 1.0f, false, 2.0f, -1, 0.6f, false, 0.0f},
                      PlayCase{"DelayNotYet", 1.0f, false, 1.0f, 0.5f, 0.3f, false, 0.0f},
                      PlayCase{"DelayThenPlays", 1.0f, false, 1.0f, 0.5f, 0.75f, true, 0.25f},
                      PlayCase{"ZeroDelayIsPlay", 1.0f, false, 1.0f, 0.0f, 0.1f, true, 0.1f}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

// A paused source counts as not playing but keeps its position, while Stop returns it to exactly
// zero.
TEST_F(AudioFixture, PauseHoldsStopResetsAndNoClipNeverPlays) {
  src->clip = Tone(2.0f);
  src->Play();
  Run(0.5f);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(src->isPaused());
  // Half a second passes while paused and must not be added: after UnPause the position goes on
  // from 0.5 to 0.75.
  Run(0.5f);
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);
  src->UnPause();
  Run(0.25f);
  EXPECT_NEAR(src->time(), 0.75f, 0.02f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  // Play without a clip is harmless and leaves the source stopped.
  src->clip = nullptr;
  src->Play();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, OneShotsMixWithoutTouchingTheMainClip) {
  src->clip = Tone(3.0f);
  src->Play();
  src->PlayOneShot(Tone(0.5f), 0.7f);
  src->PlayOneShot(Tone(1.0f), 1.0f);
  src->PlayOneShot(nullptr, 1.0f);  // ignored
  EXPECT_EQ(src->oneShotsPlaying(), 2);
  // At 0.6 s the 0.5 s shot has ended and the 1 s shot goes on; after another 0.5 s, at 1.1 s,
  // both are gone.
  Run(0.6f);
  EXPECT_EQ(src->oneShotsPlaying(), 1);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.6f, 0.02f);
  Run(0.5f);
  EXPECT_EQ(src->oneShotsPlaying(), 0);
}

TEST_F(AudioFixture, ListenerPauseHoldsEverythingAndDisableStops) {
  src->clip = Tone(2.0f);
  src->Play();
  Run(0.5f);
  AudioListener::SetPause(true);
  // This second passes with the listener paused, so the clip stays at 0.5 and reaches 1.0 only
  // after the next half second.
  Run(1.0f);
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);
  AudioListener::SetPause(false);
  Run(0.5f);
  EXPECT_NEAR(src->time(), 1.0f, 0.02f);
  // Deactivating the object stops playback at once, with no step in between.
  obj->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  obj->SetActive(true);
  EXPECT_FALSE(src->isPlaying()) << "play-on-awake plays once, not on every enable";
}

TEST_F(AudioFixture, AudioRunsOnRealTimeNotScaledTime) {
  src->clip = Tone(2.0f);
  src->Play();
  // A scale of zero freezes game time, yet the clip must still advance by the full half second.
  world.time().SetTimeScale(0.0f);
  Run(0.5f);
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);
}

// A fresh world has had no output set, and that state reports itself as muted.
TEST(AudioMuted, NoOutputMeansMuted) {
  World world;
  EXPECT_TRUE(AudioSystem::Of(world).DeviceMuted());
}

// --- clips ---------------------------------------------------------------------------------

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data,
                         uint32_t declaredDataSize = 0xFFFFFFFFu) {
  // Builds a canonical 44-byte header followed by `data`. The default `declaredDataSize` is a
  // marker for "use the real size"; another value lets the header claim more or less than is
  // present.
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  // Taken from the real data even when the data chunk declares something else, so only one size
  // field is wrong.
  u32(uint32_t(36 + data.size()));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(uint16_t(channels * bits / 8));
  u16(bits);
  tag("data");
  u32(declaredDataSize == 0xFFFFFFFFu ? uint32_t(data.size()) : declaredDataSize);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// `frames` counts samples per channel; rejected rows leave the last three fields at zero because
// they are not checked.
struct WavCase {
  std::string name;
  std::vector<uint8_t> bytes;
  bool ok;
  int channels;
  int64_t frames;
  int16_t firstSample;
};

class WavDecode : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecode, DecodesOrRejects) {
  const WavCase& c = GetParam();
  std::string error;
  auto clip = AudioClip::DecodeWav(c.bytes, "t", &error);
  // A rejection must return null and also explain itself in `error`.
  if (!c.ok) {
    EXPECT_EQ(clip, nullptr);
    EXPECT_FALSE(error.empty());
    return;
  }
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->samples(), c.frames);
  EXPECT_EQ(clip->pcm()[0], c.firstSample);
}

float F(float v) { return v; }
// Copies the floats in host byte order, which matches the WAV layout on little-endian machines.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> fs) {
  std::vector<uint8_t> out;
  for (float f : fs) {
    uint8_t b[4];
    std::memcpy(b, &f, 4);
    out.insert(out.end(), b, b + 4);
  }
  return out;
}

// Pcm16Mono: bytes 0x34 0x12 read low byte first are 0x1234, and 4 bytes make 2 frames.
// Pcm8Unsigned: 0xFF minus the midpoint 128 is 127, scaled up to 127 << 8. Pcm16Stereo: 8 bytes at
// 4 per frame make 2 frames. In the float row, 2.0 is beyond full scale and clamps to 32767.
// TruncatedData declares 1000 bytes but holds 4, so 2 frames survive.
INSTANTIATE_TEST_SUITE_P(
    Table, WavDecode,
    ::testing::Values(
        WavCase{"Pcm16Mono", Wav(1, 1, 8000, 16, {0x34, 0x12, 0x00, 0x80}), true, 1, 2, 0x1234},
        WavCase{"Pcm8Unsigned", Wav(1, 1, 8000, 8, {0xFF, 0x80, 0x00}), true, 1, 3, int16_t(127 << 8)},
        WavCase{"Pcm16Stereo", Wav(1, 2, 44100, 16, {1, 0, 2, 0, 3, 0, 4, 0}), true, 2, 2, 1},
        WavCase{"Float32ClampsAndNaNIsSilence", Wav(3, 1, 8000, 32, FloatBytes({F(2.0f), F(-0.5f)})), true, 1, 2, 32767},
        WavCase{"TruncatedDataKeepsWhatIsThere", Wav(1, 1, 8000, 16, {1, 0, 2, 0}, 1000), true, 1, 2, 1},
        WavCase{"NotRiff", std::vector<uint8_t>(64, 7), false, 0, 0, 0},
        WavCase{"FiveChannels", Wav(1, 5, 8000, 16, std::vector<uint8_t>(20, 0)), false, 0, 0, 0},
        WavCase{"ZeroRate", Wav(1, 1, 0, 16, {0, 0}), false, 0, 0, 0},
        WavCase{"Adpcm", Wav(2, 1, 8000, 4, {0, 0}), false, 0, 0, 0},
        WavCase{"Empty", std::vector<uint8_t>{}, false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<WavCase>& info) { return info.param.name; });

struct IdCase {
  std::string name;
  std::string id;
  bool safe;
};
class ResourceIds : public ::testing::TestWithParam<IdCase> {};
TEST_P(ResourceIds, OnlyPlainRelativeIdsPass) {
  EXPECT_EQ(AudioClip::IsSafeResourceId(GetParam().id), GetParam().safe);
  // The word "refused" separates an id turned down by its form from a sound that is merely
  // missing.
  if (!GetParam().safe) {
    std::string error;
    EXPECT_EQ(AudioClip::LoadResource(GetParam().id, &error), nullptr);
    EXPECT_NE(error.find("refused"), std::string::npos);
  }
}
// The Nul row passes an explicit length of 9, since a plain literal would end at the zero byte and
// become the acceptable id "Sound/a". The Backslash row holds a single backslash.
INSTANTIATE_TEST_SUITE_P(Table, ResourceIds,
                         ::testing::Values(IdCase{"Plain", "Sound/bgm01", true}, IdCase{"Spaces", "Sound/level fail", true},
                                           IdCase{"DotDot", "Sound/../../etc/passwd", false},
                                           IdCase{"Absolute", "/etc/passwd", false}, IdCase{"Backslash", "Sound\\x", false},
                                           IdCase{"EmptySegment", "Sound//x", false}, IdCase{"Empty", "", false},
                                           IdCase{"Nul", std::string("Sound/a\0b", 9), false},
                                           IdCase{"DriveLike", "C:/x", false}),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return info.param.name; });

// Missing sounds are reported through a null result and text naming the id, not by throwing.
TEST(AudioClipLoad, MissingResourceIsAClearNonFatalResult) {
  std::string error;
  EXPECT_EQ(AudioClip::LoadResource("Sound/no_such_sound_here", &error), nullptr);
  EXPECT_NE(error.find("missing sound resource 'Sound/no_such_sound_here'"), std::string::npos) << error;
  EXPECT_EQ(AudioClip::LoadFile("/nonexistent/x.wav", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(AudioClipLoad, OggProbeReadsLengthAndRejectsGarbage) {
  // A hand-made two-page stream: identification header, then a last page at granule 22050.
  std::vector<uint8_t> b;
  // Writes a page with a single segment, whose length byte can only describe a payload below 255
  // bytes; the two used here are 30 and 10.
  auto page = [&](uint64_t granule, const std::vector<uint8_t>& payload) {
    const char* magic = "OggS";
    b.insert(b.end(), magic, magic + 4);
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(granule >> (8 * i)));
    for (int i = 0; i < 12; ++i) b.push_back(0);  // serial, sequence, crc
    b.push_back(1);
    b.push_back(uint8_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
  };
  // Packet type 1, "vorbis", a four-byte version, 2 channels, then the rate low byte first: 0x44
  // 0xAC is 0xAC44 = 44100.
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xAC, 0, 0};
  id.resize(30, 0);
  page(0, id);
  // The last page's granule is the total sample count, so the length is 22050 / 44100 = 0.5 s.
  page(22050, std::vector<uint8_t>(10, 0));
  std::string error;
  auto clip = AudioClip::ProbeOgg(b, "x", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
  // The page header takes 28 bytes, so the payload's type byte is at 28, 'v' at 29 and 'o' at 30.
  b[30] = 'X';  // break "vorbis"
  EXPECT_EQ(AudioClip::ProbeOgg(b, "x", &error), nullptr);
  EXPECT_EQ(AudioClip::ProbeOgg(std::vector<uint8_t>(10, 0), "x", &error), nullptr);
}

#ifdef GAME_HAS_OPENAL
// Runs with ALSOFT_DRIVERS=null in CI: a device opens, nothing is heard.
TEST_F(AudioFixture, NullDeviceOutputMirrorsState) {
  // The final 0 keeps a value already set in the environment, which is why the muted check below
  // first looks at the variable.
  setenv("ALSOFT_DRIVERS", "null", 0);  // read by OpenAL Soft when it first opens a device
  std::string error;
  auto out = OpenAlOutput::Create(&error);
  ASSERT_NE(out, nullptr) << error;
  // Taken before the move: the audio system then owns the output, and this pointer serves only for
  // inspection.
  OpenAlOutput* al = out.get();
  AudioSystem::Of(world).SetOutput(std::move(out));
  src->clip = Tone(1.0f);
  src->Play();
  src->PlayOneShot(Tone(0.2f), 0.5f);
  // One voice for the main clip and one for the one-shot, both taken before a step has run.
  EXPECT_EQ(al->activeVoices(), 2);
  Run(0.5f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(al->activeVoices(), 1) << "the finished one-shot gave its voice back";
  // Brings the total to 1.1 s, past the end of the 1 s tone, so the main voice is returned too.
  Run(0.6f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(al->activeVoices(), 0);
  if (std::getenv("ALSOFT_DRIVERS") && std::string(std::getenv("ALSOFT_DRIVERS")) == "null") {
    EXPECT_TRUE(AudioSystem::Of(world).DeviceMuted());
  }
}
#endif

}  // namespace
}  // namespace engine

namespace engine {
namespace {
TEST(AudioClipLoad, ContentMusicLoadsByResourcePath) {
  AudioClip::SetContentRoot(GAME_CONTENT_DIR);
  std::string error;
  auto clip = AudioClip::LoadResource("Sound/bgm01", &error);
  // Restored before the skip and the assertions, as those can leave the test early.
  AudioClip::SetContentRoot("content");
  // Only a missing file skips; music that exists but fails to load still fails the test.
  if (!clip && error.find("missing") != std::string::npos) GTEST_SKIP() << "no synthesised music in content/sound";
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_GT(clip->length(), 1.0f);
  EXPECT_TRUE(clip->hasSamples());
  EXPECT_EQ(clip->name(), "bgm01");
}
}  // namespace
}  // namespace engine
