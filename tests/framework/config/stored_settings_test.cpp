// Stored settings: defaults on a fresh install, stored values, the write-only music setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/config/preference.h"
#include "framework/config/statistics.h"
#include "framework/config/test_config.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"

namespace {

// The folder name holds the process id, which keeps parallel runs apart. Tests within one process
// share the name, so SetUp empties the folder before each of them.
class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("fwcore_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::StorageConfig cfg;
    cfg.dataDir = dir;
    cfg.settingsFile = dir / "settings.json";
    engine::SetStorageConfig(cfg);
    // Follows the new storage configuration, so that a store opened by the test reads from the
    // emptied folder and not from an earlier location.
    engine::ResetProcessState();
  }
  void TearDown() override {
    engine::ResetProcessState();
    std::filesystem::remove_all(dir);
  }
  engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }
  std::filesystem::path dir;
  engine::World world;
};

TEST_F(StoredSettingsTest, AFreshInstallHasEverythingOnAndNothingShown) {
  auto* p = Tavik::Preference::Instance();
  EXPECT_TRUE(p->SfxOn());
  EXPECT_TRUE(p->VibrationOn());
  EXPECT_TRUE(p->MusicOn());
  EXPECT_FALSE(Tavik::Statistics::Instance()->RatingRequestShown());
  EXPECT_EQ(Tavik::TestConfig::TestLevelName(), "");
  // Falling back to a default must not store that default, or merely reading the settings would
  // mark the store as changed.
  EXPECT_FALSE(store().dirty()) << "reading writes nothing";
}

TEST_F(StoredSettingsTest, StoredValuesAreReadWhenCreatedAndMusicIsAlwaysOn) {
  // Preference reads its values when it is created, so they have to be stored before the first
  // Instance() call.
  store().SetInt("OPTION_SFX", 0);
  store().SetInt("OPTION_VIBRATION", 0);
  store().SetInt("OPTION_MUSIC", 0);
  store().SetString("RatingRequestShown", "yes");  // wrong kind: the default
  auto* p = Tavik::Preference::Instance();
  EXPECT_FALSE(p->SfxOn());
  EXPECT_FALSE(p->VibrationOn());
  // The stored 0 for music is ignored, in contrast to the two settings above.
  EXPECT_TRUE(p->MusicOn());
  EXPECT_FALSE(Tavik::Statistics::Instance()->RatingRequestShown());
}

// Music is stored as 0 like any other setting, even though reading it back through MusicOn gives
// true. The -1 fallback would expose a key that was not written.
TEST_F(StoredSettingsTest, SettersStoreOneOrZeroUnderTheirKeys) {
  auto* p = Tavik::Preference::Instance();
  p->SetSfxOn(false);
  p->SetMusicOn(false);
  p->SetVibrationOn(true);
  EXPECT_EQ(store().GetInt("OPTION_SFX", -1), 0);
  EXPECT_EQ(store().GetInt("OPTION_MUSIC", -1), 0);
  EXPECT_EQ(store().GetInt("OPTION_VIBRATION", -1), 1);
  Tavik::Statistics::Instance()->SetRatingRequestShown(true);
  EXPECT_EQ(store().GetInt("RatingRequestShown", -1), 1);
  Tavik::TestConfig::SetTestLevelName("Level12");
  EXPECT_EQ(store().GetString("PlayFromEditorLevel"), "Level12");
  EXPECT_EQ(Tavik::TestConfig::TestLevelName(), "Level12");
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json")) << "setters do not flush";
}

}  // namespace
