// Vibration levels through the phone bridge: the setting, the build-version rule and a failed
// plug-in set-up; the trigger-entry vibration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/config/preference.h"
#include "framework/device/utils.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/storage/storage_paths.h"

namespace {

using Level = Tavik::Utils::VibrationLevel;
using Kind = engine::PhoneBridge::Record::Kind;

// One row holds the setting, the device and the level asked for, together with the outcome that
// the phone bridge should record.
struct VibrationCase {
  const char* name;
  bool settingOn;
  int buildVersion;
  bool pluginAvailable;
  Level level;
  // Expected: nothing (-1), the default vibration (0), or the plug-in with this duration.
  int expectedMs;
};

class VibrationTest : public ::testing::TestWithParam<VibrationCase> {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's settings.
    dir = std::filesystem::temp_directory_path() / ("fwcore_vib_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::StorageConfig cfg;
    cfg.dataDir = dir;
    cfg.settingsFile = dir / "settings.json";
    // The storage paths are set before the test makes Preference, so the settings go to the
    // temporary folder and not to the user's own.
    engine::SetStorageConfig(cfg);
    engine::ResetProcessState();
  }
  void TearDown() override {
    // Process state goes first and the folder second, so nothing that is still alive works on
    // files already removed.
    engine::ResetProcessState();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  engine::World world;
};

TEST_P(VibrationTest, FollowsTheSettingAndTheDevice) {
  const VibrationCase& c = GetParam();
  engine::PhoneBridge& phone = engine::PhoneBridge::Get();
  // The device is described before Utils is created, so a plug-in set-up made at creation meets
  // the conditions of this row.
  phone.SetBuildVersion(c.buildVersion);
  phone.SetPluginAvailable(c.pluginAvailable);
  Tavik::Preference::Instance()->SetVibrationOn(c.settingOn);
  Tavik::Utils* utils = Tavik::Utils::Instance();
  ASSERT_NE(utils, nullptr);
  // Drops whatever creation and set-up may have recorded, so the history holds only the vibration
  // made below.
  phone.ClearHistory();
  switch (c.level) {
    case Level::Flash: utils->VibrateFlash(); break;
    case Level::Light: utils->VibrateLight(); break;
    case Level::Medium: utils->VibrateMedium(); break;
    case Level::Heavy: utils->VibrateHeavy(); break;
  }
  const auto& h = phone.history();
  if (c.expectedMs < 0) {
    EXPECT_TRUE(h.empty());
  } else if (c.expectedMs == 0) {
    // A fatal check, because the next line reads the first record and must not do so on an empty
    // history.
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, Kind::VibrateDefault);
  } else {
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, Kind::Vibrate);
    EXPECT_EQ(h[0].durationMs, c.expectedMs);
    // The expected amplitude comes from the helper's own table, so this proves that the level's
    // own pair was sent, while the duration is checked against a number in the row.
    EXPECT_EQ(h[0].amplitude, Tavik::Utils::PairOf(c.level).amplitude);
  }
}

// The rows meet on both sides of the version limit: 26 uses the plug-in and 25 does not. Without
// the plug-in, Flash and Medium stay silent while Heavy falls back to the default vibration. A
// setting that is off silences Heavy too, so the setting comes before the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, VibrationTest,
    ::testing::Values(VibrationCase{"FlashOnNewDevice", true, 26, true, Level::Flash, 6},
                      VibrationCase{"LightOnNewDevice", true, 30, true, Level::Light, 20},
                      VibrationCase{"MediumOnNewDevice", true, 30, true, Level::Medium, 40},
                      VibrationCase{"HeavyOnNewDevice", true, 30, true, Level::Heavy, 80},
                      VibrationCase{"FlashOnOldDevice", true, 25, true, Level::Flash, -1},
                      VibrationCase{"MediumOnOldDevice", true, 25, true, Level::Medium, -1},
                      VibrationCase{"HeavyOnOldDeviceIsDefault", true, 25, true, Level::Heavy, 0},
                      VibrationCase{"MediumSettingOff", false, 30, true, Level::Medium, -1},
                      VibrationCase{"HeavySettingOff", false, 30, true, Level::Heavy, -1},
                      VibrationCase{"MediumNoPlugin", true, 30, false, Level::Medium, -1},
                      VibrationCase{"HeavyNoPluginIsDefault", true, 30, false, Level::Heavy, 0}),
    [](const ::testing::TestParamInfo<VibrationCase>& i) { return std::string(i.param.name); });

TEST_F(VibrationTest, TheSettingIsReadAtEachCallAndTriggerEntryAlwaysVibrates) {
  engine::PhoneBridge& phone = engine::PhoneBridge::Get();
  phone.SetBuildVersion(30);
  Tavik::Utils* utils = Tavik::Utils::Instance();
  Tavik::Preference::Instance()->SetVibrationOn(false);
  // With the setting off this call leaves no record. The single 40 ms record checked below comes
  // from the second call on the same object, which shows that the setting is not remembered from
  // creation.
  utils->VibrateMedium();
  Tavik::Preference::Instance()->SetVibrationOn(true);
  utils->VibrateMedium();
  ASSERT_EQ(phone.history().size(), 1u);
  EXPECT_EQ(phone.history()[0].durationMs, 40);

  // The setting is off again for the trigger, yet a default vibration is expected: trigger entry
  // does not ask for the setting.
  Tavik::Preference::Instance()->SetVibrationOn(false);
  engine::GameObject* other = world.CreateObject("Other");
  engine::Collider& collider = other->AddComponent<engine::BoxCollider>();
  phone.ClearHistory();
  // The event goes to the object that carries Utils, and the collider of the other object is
  // passed as the one that entered.
  engine::SendTriggerEnter(utils->gameObject(), collider);
  ASSERT_EQ(phone.history().size(), 1u);
  EXPECT_EQ(phone.history()[0].kind, Kind::VibrateDefault);
}

TEST(PhoneBridge, RefusesBadVibrationsAndLinksAndAnswersNotInstalled) {
  engine::PhoneBridge& phone = engine::PhoneBridge::Get();
  // The bridge is shared by the whole process, so records and settings from earlier tests are
  // cleared first.
  phone.Reset();
  // A duration of 0 is refused and leaves no record. An amplitude of 999 is accepted but cut to
  // 255, so the two calls give one record.
  phone.Vibrate(0, 100);
  phone.Vibrate(10, 999);
  ASSERT_EQ(phone.history().size(), 1u);
  EXPECT_EQ(phone.history()[0].amplitude, 255);
  EXPECT_FALSE(phone.OpenLink("file:///etc/passwd"));
  EXPECT_FALSE(phone.OpenLink("https://example.org/")) << "no browser headless";
  std::string opened;
  // With an opener installed, a link with an app scheme goes through, and the opener receives the
  // address unchanged.
  phone.SetLinkOpener([&](const std::string& url) { opened = url; return true; });
  EXPECT_TRUE(phone.OpenLink("fb://page/1"));
  EXPECT_EQ(opened, "fb://page/1");
  EXPECT_FALSE(Tavik::Utils::IsAppInstalled("com.example.app"));
  EXPECT_FALSE(Tavik::Utils::IsAppInstalled(""));
  // The opener refers to a local variable of this test, so the shared bridge is reset before that
  // variable goes out of scope.
  phone.Reset();
}

}  // namespace
