// The scene's skin lookup (every "baby" skin becomes the configured character's), the intro's
// sound on boss fields only, and the exit popup's back key while an ad covers the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/audio/sound_manager.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/screens/scene_shield.h"
#include "level/camera/camera_controller.h"
#include "level/control/ui_exit.h"
#include "level_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/process_reset.h"
#include "platform/render/camera.h"
#include "platform/sdk/ad_network.h"
#include "platform/sequence/sequence.h"
#include "squad/units/gameplay_data.h"
#include "squad/weapons/weapon_list.h"

namespace {

namespace fs = std::filesystem;
using Tavik::LoadingShield;
using Tavik::SceneID;
using Tavik::SceneManager;
using Tavik::SceneShield;

// A scratch folder for the profile and the packaged content (only the skin records are read).
class ScratchProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six trailing X characters in place, so the template needs a writable
    // string, and root is assigned only once the folder exists.
    std::string tmpl = (fs::temp_directory_path() / "hud-skin-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::StorageConfig c;
    c.dataDir = root / "data";
    c.settingsFile = root / "settings.json";
    engine::SetStorageConfig(c);
    engine::ResetProcessState();
    // The record types go into the registry before Content is built over it; registry is also
    // declared above content, so it outlives it.
    Tavik::RegisterSkinAndWeaponData(registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry);
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    // The scratch storage settings stay in force until the process reset is done, and only then
    // give way to the defaults. GoogleTest calls this even when SetUp stops early, in which case
    // world and content are still null and resetting them does nothing.
    world.reset();
    content.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
};

// ---- The scene's current skin ------------------------------------------------------------------

struct SkinCase {
  const char* name;
  const char* profileSkin;
  const char* id;        // the id looked up
  const char* loaded;    // the loaded record's item name, "" for none
};

// ScratchProfile is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class SceneSkin : public ScratchProfile, public ::testing::WithParamInterface<SkinCase> {};

// The profile's skin is set before GameplayData is created. For "baby2" the id must come back as
// "baby5" and the loaded record must carry that name; "robot" keeps its own id and has no record,
// so CurrentSkin() is null.
TEST_P(SceneSkin, EveryBabySkinIsTheConfiguredCharacter) {
  const SkinCase& c = GetParam();
  Tavik::Profile* profile = Tavik::Profile::Instance();
  ASSERT_NE(profile, nullptr);
  profile->SetCurrentSkin(c.profileSkin);
  auto& data = world->CreateObject("Gameplay")->AddComponent<Tavik::GameplayData>();
  // CurrentSkinId() is called without an object, so this first makes sure the component just added
  // is the one Instance() returns.
  ASSERT_EQ(Tavik::GameplayData::Instance(), &data);
  EXPECT_EQ(Tavik::GameplayData::CurrentSkinId(), c.id);
  if (c.loaded[0] == '\0') {
    EXPECT_EQ(data.CurrentSkin(), nullptr);
  } else {
    ASSERT_NE(data.CurrentSkin(), nullptr);
    EXPECT_EQ(data.CurrentSkin()->ItemName, c.loaded);
    // Compares the returned records by identity, not by name: an equal copy would fail here.
    EXPECT_EQ(data.CurrentSkin(), Tavik::LoadSkinData(c.id)) << "the same record the skin lookup gives";
  }
}

// The lambda turns the name field into the test's suffix, as in
// Skins/SceneSkin.EveryBabySkinIsTheConfiguredCharacter/Baby2IsBaby5. Names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Skins, SceneSkin,
    ::testing::Values(SkinCase{"Baby2IsBaby5", "baby2", "baby5", "baby5"},
                      SkinCase{"PlainBabyIsBaby5", "baby", "baby5", "baby5"},
                      SkinCase{"Baby7IsBaby5", "baby7", "baby5", "baby5"},
                      SkinCase{"OtherSkinKeepsItsIdAndMayBeMissing", "robot", "robot", ""}),
    [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.name); });

// ---- The intro's sound -------------------------------------------------------------------------

struct IntroCase {
  const char* name;
  const char* level;
  int sounds;  // one-shots started by the turn toward the target
};

class IntroSound : public level_test::LevelFixture, public ::testing::WithParamInterface<IntroCase> {
 protected:
  // The base SetUp runs first because it creates root, where the clip is written. The resolver
  // captures this, so it must not outlive the fixture.
  void SetUp() override {
    LevelFixture::SetUp();
    // Every sound key is served by one 3 s clip, so a started one-shot is still counted below.
    clip = root / "clip.wav";
    WriteWav(clip, 3.0);
    engine::AudioClip::SetResourceResolver([this](std::string_view) { return clip.string(); });
  }
  // Drops the resolver while the fixture it captured is still alive, before the base class tears
  // down the world and deletes the folder.
  void TearDown() override {
    engine::AudioClip::SetResourceResolver(nullptr);
    LevelFixture::TearDown();
  }
  // Writes a silent 16-bit mono WAV file. For 3 s at 8000 Hz the data is 3 * 8000 * 2 = 48000
  // bytes, and the RIFF size field is 36 more, 48036. Integers go out in host byte order, which
  // matches the format on a little-endian machine.
  static void WriteWav(const fs::path& path, double seconds) {
    const std::uint32_t rate = 8000;
    const std::uint32_t bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVE", 4);
    // A 16-byte format block: PCM, one channel, 8000 samples per second, 16000 bytes per second, 2
    // bytes per sample frame, 16 bits per sample.
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    const std::vector<char> silence(bytes, 0);
    f.write(silence.data(), static_cast<std::streamsize>(silence.size()));
  }
  fs::path clip;
};

TEST_P(IntroSound, PlaysTheBossSoundOnlyOnABossField) {
  const IntroCase& c = GetParam();
  // Replaces the fixture's default list before the screen is made, so level 1 is this case's
  // field.
  WriteList(std::string("Level\n") + c.level + "\n");
  Tavik::Gameplay& gp = MakeScreen();
  ASSERT_NE(gp.Level(), nullptr);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  engine::AudioSource* sfx = sound->source(0);
  ASSERT_NE(sfx, nullptr);

  engine::GameObject* camObj = world->CreateObject("IntroCamera");
  camObj->transform().SetPosition({0, 7, -5});
  camObj->AddComponent<engine::Camera>();
  auto& camera = camObj->AddComponent<Tavik::CameraController>();
  Steps(1);
  // The callback writes to this local by reference, so the sequence may only be stepped while the
  // test body is running.
  bool done = false;
  engine::StartSequence(camera, camera.CameraEffectShow({0.5f, 0, 12}, [&] { done = true; }));
  // 0.9 s is 54 frames and the next 0.3 s adds 18, so the turn must begin between frames 54 and
  // 72. The 3 s clip is far longer than that gap, so a one-shot started in it is still playing
  // when counted.
  StepSeconds(0.9);  // still waiting before the turn
  EXPECT_EQ(sfx->oneShotsPlaying(), 0);
  StepSeconds(0.3);  // the turn has started
  EXPECT_EQ(sfx->oneShotsPlaying(), c.sounds);
  StepSeconds(2.5);
  EXPECT_TRUE(done) << "the intro ends with its callback either way";
}

INSTANTIATE_TEST_SUITE_P(Fields, IntroSound,
                         ::testing::Values(IntroCase{"BossField", "Test/TestBoss", 1},
                                           IntroCase{"PlainField", "Test/TestFinish", 0}),
                         [](const ::testing::TestParamInfo<IntroCase>& info) { return std::string(info.param.name); });

// ---- The exit popup's back key while an ad shows -------------------------------------------------

enum class AdState { NoAd, AdShowing };

// Builds its own small world with a scene manager and one popup, without the level fixture.
// Members are destroyed in reverse order, so the input hook goes before the script, input and
// world it works with.
class ExitBackKey : public ::testing::TestWithParam<AdState> {
 protected:
  void SetUp() override {
    engine::ResetProcessState();
    engine::AdNetwork& ads = engine::AdNetwork::Get();
    // Set after the process reset, so that the ad stays up until the test calls Close() itself.
    ads.settings().autoClose = false;
    input.SetSource(&script);
    // frame is raised as each input frame begins, so between steps it holds the number the next
    // input frame will get.
    inputHook = world.AddFrameHook(engine::FramePhase::Input, [this] { input.BeginFrame({frame++, 0.0}); });
    // Only "LosePopup" can be loaded, as a scene with a single UIExit object; any other name
    // reports an error and returns false.
    world.SetSceneLoader([](engine::Scene& s, std::string& err) {
      if (s.name() != "LosePopup") {
        err = "no such scene";
        return false;
      }
      s.CreateObject("Exit")->AddComponent<Tavik::UIExit>();
      return true;
    });
    engine::Scene& boot = world.CreateScene("GameManager");
    world.Instantiate(boot, "SceneManager", true, [this](engine::GameObject& r) {
      manager = &r.AddComponent<SceneManager>();
      engine::GameObject* shield = world.CreateObject("PopupShield", &r);
      shield->SetActive(false);
      manager->popupShield = engine::MakeHandle(&shield->AddComponent<SceneShield>());
      engine::GameObject* loading = world.CreateObject("LoadingShield", &r);
      loading->SetActive(false);
      manager->loadingShield = engine::MakeHandle(&loading->AddComponent<LoadingShield>());
    });
  }
  void TearDown() override {
    engine::ResetProcessState();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  // Schedules press and release on the same upcoming input frame, then runs four frames so that
  // the popup has time to react. After three steps frame is 3, so both events arrive on the fourth
  // step.
  void PressBack() {
    script.AtFrame(frame, engine::InputEvent::KeyPress(engine::KeyCode::Escape));
    script.AtFrame(frame, engine::InputEvent::KeyRelease(engine::KeyCode::Escape));
    Steps(4);
  }

  engine::World world;
  engine::InputState input;
  engine::ScriptedInput script;
  engine::Subscription inputHook;
  std::int64_t frame = 0;
  SceneManager* manager = nullptr;
};

// With an ad, back is pressed twice: the first press must leave the popup open, the second, after
// the ad closes, must close it. Without an ad only the second press happens.
TEST_P(ExitBackKey, ClosesThePopupOnlyWhenNoAdCoversTheScreen) {
  manager->OpenPopup(SceneID::LosePopup);
  Steps(3);
  ASSERT_EQ(manager->visiblePopups().size(), 1u);
  engine::AdNetwork& ads = engine::AdNetwork::Get();
  if (GetParam() == AdState::AdShowing) {
    // Each request is followed by two frames before its result is checked or the next one is made;
    // the assertions stop the test if the ad is not ready or not showing, since the back key check
    // would then prove nothing.
    ads.SetSdkKey("test-key");
    ads.Initialize();
    Steps(2);
    ads.LoadInterstitial("exit-test");
    Steps(2);
    ASSERT_TRUE(ads.IsInterstitialReady("exit-test"));
    ads.ShowInterstitial("exit-test");
    Steps(2);
    ASSERT_TRUE(ads.showing());
    PressBack();
    EXPECT_EQ(manager->visiblePopups().size(), 1u) << "the back key belongs to the ad";
    ads.Close();
    Steps(2);
    ASSERT_FALSE(ads.showing());
  }
  PressBack();
  EXPECT_TRUE(manager->visiblePopups().empty());
}

INSTANTIATE_TEST_SUITE_P(Ads, ExitBackKey, ::testing::Values(AdState::NoAd, AdState::AdShowing),
                         [](const ::testing::TestParamInfo<AdState>& info) {
                           return info.param == AdState::NoAd ? std::string("NoAd") : std::string("AdShowing");
                         });

}  // namespace
