// SoundManager and SoundToggle: throttles on real time, the sound-off gate, volumes, music
// tracks, the clip cache, and the switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/audio/sound_manager.h"
#include "framework/audio/sound_toggle.h"
#include "framework/config/preference.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"

namespace {

namespace fs = std::filesystem;

// Every test works in a temp folder named after itself, and the clip resolver and toggle logger
// are set anew each time. The world member is built before SetUp runs, so it already exists when
// the process state is reset and SoundManager::Instance() is called.
class SoundTest : public ::testing::Test {
 protected:
  engine::World world;
  fs::path dir;
  SoundManager* sound = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("sound_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    // Creates dir and its parents too. Names of parameterized tests contain a slash, as in
    // "PauseThenResume/On", so dir can be nested more than one level deep.
    fs::create_directories(dir / "clips");
    engine::StorageConfig cfg;
    cfg.dataDir = dir;
    cfg.settingsFile = dir / "settings.json";
    engine::SetStorageConfig(cfg);
    engine::ResetProcessState();
    // "Sound/<key>" is served from the game's clips, or from the test's own folder for keys
    // starting with "test_".
    const fs::path clips = dir / "clips";
    // The lambda holds its own copy of the path, because it is called long after this local is
    // gone. "Sound/test_late" becomes <dir>/clips/test_late.wav, while "Sound/gem01" goes to the
    // game's content folder. For an id without a slash, npos + 1 wraps to 0 and the whole id is
    // the key.
    engine::AudioClip::SetResourceResolver([clips](std::string_view id) -> std::string {
      std::string key(id.substr(id.find('/') + 1));
      if (key.rfind("test_", 0) == 0) return (clips / (key + ".wav")).string();
      return std::string(GAME_CONTENT_DIR) + "/sound/" + key + ".wav";
    });
    // Logged names are collected in call order. The lambda points at this fixture object, so every
    // SetUp has to install its own logger.
    Tavik::SoundToggle::SetEventLogger([this](const std::string& e) { events.push_back(e); });
    sound = SoundManager::Instance();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(sound, nullptr);
  }
  void TearDown() override {
    engine::AudioClip::SetResourceResolver(nullptr);
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    fs::remove_all(dir);
  }
  void SetSfx(bool on) { Tavik::Preference::Instance()->SetSfxOn(on); }
  // Index 0 is the effects player and 1 to 4 are the music tracks. The expected vectors in the
  // tests below rely on this order.
  std::vector<float> Volumes() {
    std::vector<float> v;
    for (int i = 0; i < 5; ++i) v.push_back(sound->source(i)->volume);
    return v;
  }
  // Writes a mono 16-bit WAV by hand: 2205 samples at 22050 Hz last 0.1 s and take 4410 bytes. The
  // other header numbers follow from that: the RIFF size is 36 + 4410, the byte rate 22050 * 2 =
  // 44100 and the block size 2. Changing the sample count or the rate means changing them all.
  void WriteClip(const std::string& key) {
    auto clip = engine::AudioClip::FromSamples(key, std::vector<int16_t>(2205, 1000), 1, 22050);
    std::ofstream f(dir / "clips" / (key + ".wav"), std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4); u32(36 + 4410); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    f.write("data", 4); u32(4410);
    for (int16_t s : clip->pcm()) f.write(reinterpret_cast<const char*>(&s), 2);
  }
};

struct ThrottleCase {
  const char* name;
  float timeScale;
};
class SoundThrottle : public SoundTest, public ::testing::WithParamInterface<ThrottleCase> {};
// A play needs more than 0.3 s since the last one. With steps of 1/60 s that is 19 frames, so
// plays would fall on frames 19, 38 and 57. The bounds allow three or four instead of fixing the
// exact frames.
TEST_P(SoundThrottle, EveryFrameForASecondPlaysThreeOrFourOnRealTime) {
  // A throttle on scaled time would play far less often at 0.2 and not at all at 0, so the slow
  // and stopped rows fail if the code ever moves to game time.
  world.time().SetTimeScale(GetParam().timeScale);
  std::vector<float> runTimes, swimTimes;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    // Read after the step, so clips that end during the step don't disturb the before + 1
    // comparison below.
    const int before = sound->sfxPlayer->oneShotsPlaying();
    const float lastRun = sound->startRunTime, lastSwim = sound->startSwimTime;
    sound->DoRunSFX();
    // The stored start time moves when a call gets through the throttle, which makes its change
    // the signal for a play.
    if (sound->startRunTime != lastRun) {
      runTimes.push_back(sound->startRunTime);
      EXPECT_EQ(sound->sfxPlayer->oneShotsPlaying(), before + 1) << "a clip was played";
    }
    sound->DoSwimSFX();  // an independent throttle
    if (sound->startSwimTime != lastSwim) swimTimes.push_back(sound->startSwimTime);
  }
  EXPECT_GE(runTimes.size(), 3u);
  EXPECT_LE(runTimes.size(), 4u);
  // Exact float equality works because both throttles are asked in the same frame and read the
  // same clock. If they shared one timer, the run call would block the swim call and the lists
  // would differ.
  EXPECT_EQ(swimTimes, runTimes);
  EXPECT_GT(runTimes.front(), 0.3f) << "the throttle starts at 0";
  for (size_t i = 1; i < runTimes.size(); ++i) EXPECT_GT(runTimes[i] - runTimes[i - 1], 0.3f);
}
INSTANTIATE_TEST_SUITE_P(Table, SoundThrottle,
                         ::testing::Values(ThrottleCase{"Normal", 1.0f}, ThrottleCase{"SlowMotion", 0.2f},
                                           ThrottleCase{"Stopped", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, SoundOffPlaysAndLoadsNothingButTheThrottleMoves) {
  SetSfx(false);
  // Moves the clock past the 0.3 s throttle. Without these frames DoCuttingSFX would be held back
  // by the throttle, and cuttingTime would stay at its start value.
  for (int i = 0; i < 30; ++i) world.Step();
  sound->PlaySFX("gem03", 1.0f);
  sound->PlayHitSFX();
  sound->DoCuttingSFX();
  EXPECT_EQ(sound->sfxPlayer->oneShotsPlaying(), 0);
  // An empty cache shows that the sound setting is checked before the clip is looked up, not just
  // before it is played.
  EXPECT_TRUE(sound->dict.empty());
  EXPECT_GT(sound->cuttingTime, 0.3f);
  sound->PlayMusic1();
  // No frame has run since PlayMusic1, so a source that is still waiting to start counts as
  // started. The music does start with sound off, only at volume 0.
  EXPECT_TRUE(sound->source(1)->isPlaying() || sound->source(1)->isWaiting());
  EXPECT_FLOAT_EQ(sound->source(1)->volume, 0.0f) << "new music starts silent";
}

struct VolumeCase {
  const char* name;
  bool sfxOn;
  std::vector<float> afterResume;
};
class SoundVolumes : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};
// Pausing mutes the sources and leaves them running. The sound setting decides what resuming does:
// with sound off, the volumes stay at 0.
TEST_P(SoundVolumes, PauseThenResume) {
  sound->PlayMusic1();
  SetSfx(GetParam().sfxOn);
  sound->PauseAllAudio();
  EXPECT_EQ(Volumes(), std::vector<float>(5, 0.0f));
  EXPECT_TRUE(sound->source(1)->isPlaying() || sound->source(1)->isWaiting()) << "music goes on silently";
  sound->ResumeAllAudio();
  EXPECT_EQ(Volumes(), GetParam().afterResume);
}
// The volumes are listed by source index. Source 4 comes back at 1.0, although PlayMusic(4) starts
// it at 0.3, so the two values must not be assumed equal.
INSTANTIATE_TEST_SUITE_P(Table, SoundVolumes,
                         ::testing::Values(VolumeCase{"On", true, {1.0f, 0.3f, 0.3f, 0.3f, 1.0f}},
                                           VolumeCase{"Off", false, {0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, MusicTracksOnTheirSources) {
  // Started before any music, so that the end of the test can show that StopAllMusic leaves source
  // 0 alone.
  sound->PlaySFX("gem01", 1.0f);
  ASSERT_EQ(sound->sfxPlayer->oneShotsPlaying(), 1);
  const std::string keys[] = {"bgm01", "bgm02", "bgm03", "level fail"};
  for (int track = 1; track <= 4; ++track) {
    sound->PlayMusic(track);
    engine::AudioSource* s = sound->source(track);
    ASSERT_NE(s->clip, nullptr) << keys[track - 1];
    // Compares pointers: the source must hold the very clip that the cache hands out for this key.
    EXPECT_EQ(s->clip, sound->GetAudioClip(keys[track - 1]));
    // Tracks 1 to 3 loop, while track 4, "level fail", plays through once.
    EXPECT_EQ(s->loop, track != 4);
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
  }
  // After one frame the source must really be playing, so the waiting state is no longer accepted
  // here.
  world.Step();
  EXPECT_TRUE(sound->source(4)->isPlaying());
  sound->StopMusic4();
  EXPECT_FALSE(sound->source(4)->isPlaying());
  sound->StopAllMusic();
  for (int track = 1; track <= 4; ++track) EXPECT_FALSE(sound->source(track)->isPlaying());
  EXPECT_EQ(sound->sfxPlayer->oneShotsPlaying(), 1) << "the effect goes on";
  EXPECT_EQ(sound->sfxPlayer, sound->source(0));
}

// If the failed lookup were remembered, the lookup after WriteClip would still return null. The
// count on dict checks this directly, since a stored null would give the same result as a missing
// entry.
TEST_F(SoundTest, AMissingClipIsNotCachedAndIsFoundOnceAdded) {
  EXPECT_EQ(sound->GetAudioClip("test_late"), nullptr);
  EXPECT_EQ(sound->dict.count("test_late"), 0u);
  sound->PlaySFX("test_late", 1.0f);  // does nothing, says nothing
  EXPECT_EQ(sound->sfxPlayer->oneShotsPlaying(), 0);
  WriteClip("test_late");
  auto clip = sound->GetAudioClip("test_late");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(sound->GetAudioClip("test_late"), clip) << "cached from now on";
  EXPECT_EQ(sound->GetAudioClip("../settings"), nullptr) << "unsafe keys are refused";
}

// PlaySFX stays silent when a clip is missing, so a mistyped key in one of these groups would go
// unnoticed in play. The length check also catches files that load but hold next to no sound.
TEST_F(SoundTest, EveryGroupKeyHasARealClip) {
  for (const auto* group : {&sound->splashSounds, &sound->runSounds, &sound->swimSounds, &sound->cuttingSounds,
                            &sound->hitSounds, &sound->deadSounds}) {
    for (const std::string& key : *group) {
      auto clip = sound->GetAudioClip(key);
      ASSERT_NE(clip, nullptr) << key;
      EXPECT_GT(clip->length(), 0.02f) << key;
    }
  }
}

TEST_F(SoundTest, TheSwitchFlipsStoresSilencesAndLogs) {
  engine::GameObject* root = world.CreateObject("Switch");
  engine::GameObject* onFace = world.CreateObject("On", root);
  engine::GameObject* offFace = world.CreateObject("Off", root);
  Tavik::SoundToggle* toggle = nullptr;
  // The faces are assigned in the setup callback, so they are in place when Instantiate returns
  // and the first state is checked. The setting is still at its default, on, hence the visible On
  // face.
  world.Instantiate(root, "Toggle", true, [&](engine::GameObject& o) {
    toggle = &o.AddComponent<Tavik::SoundToggle>();
    toggle->on = onFace;
    toggle->off = offFace;
  });
  EXPECT_TRUE(onFace->activeSelf());
  EXPECT_FALSE(offFace->activeSelf());
  sound->PlayMusic1();
  toggle->OnToggle();
  EXPECT_FLOAT_EQ(sound->source(1)->volume, 0.0f);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("OPTION_SFX", -1), 0);
  EXPECT_FALSE(onFace->activeSelf());
  EXPECT_TRUE(offFace->activeSelf());
  toggle->OnToggle();
  // The second toggle has to restore the volumes of all five sources, not just the one that was
  // playing.
  EXPECT_EQ(Volumes(), (std::vector<float>{1.0f, 0.3f, 0.3f, 0.3f, 1.0f}));
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("OPTION_SFX", -1), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"sound_switch_off", "sound_switch_on"}));
}

}  // namespace
