// The options both modes apply before their world exists: the data folder, the content folder's
// icons, the seed (from the clock unless given, and printed), the scripted input and --dev.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/core/dev_build.h"
#include "platform/core/process_reset.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/sprite.h"
#include "tests/support/scratch_storage.h"

namespace {

namespace fs = std::filesystem;

Tavik::AppOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "game");
  Tavik::AppOptions o;
  std::string error;
  EXPECT_TRUE(Tavik::ParseArgs(static_cast<int>(args.size()), args.data(), o, error)) << error;
  return o;
}

class RunOptions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.ok()); }
  test_support::ScratchStorage scratch{"app-options"};
};

TEST_F(RunOptions, DataDirHoldsTheDataFolderAndTheSettings) {
  const fs::path dir = scratch.root() / "elsewhere";
  Tavik::AppOptions o = Parse({"--data-dir", dir.c_str(), "--seed", "5"});
  Tavik::RunSetup setup;
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(Tavik::PrepareRun(o, setup, out, error)) << error;
  EXPECT_EQ(setup.dataDir, dir);
  EXPECT_EQ(engine::PersistentDataPath(), dir);
  EXPECT_EQ(engine::SettingsFilePath(), dir / "settings.json");
  engine::KeyValueStore::Shared().SetInt("probe", 1);
  ASSERT_TRUE(engine::KeyValueStore::Shared().Flush());
  EXPECT_TRUE(fs::exists(dir / "settings.json"));
  EXPECT_EQ(setup.contentRoot, fs::path(GAME_CONTENT_DIR));
  EXPECT_EQ(engine::ui::SpriteLibrary::root(), (fs::path(GAME_CONTENT_DIR) / "ui" / "icons").string());
}

// A given seed is used and printed as given; without one each run draws its own from the clock
// and prints it, so that the run can be repeated.
TEST_F(RunOptions, SeedFromTheClockUnlessGivenAndAlwaysPrinted) {
  struct Case {
    std::vector<const char*> args;
    bool fromClock;
  };
  for (const Case& c : {Case{{"--seed", "1234"}, false}, Case{{}, true}}) {
    Tavik::AppOptions o = Parse(c.args);
    EXPECT_EQ(o.seed.has_value(), !c.fromClock);
    Tavik::RunSetup first, second;
    std::ostringstream out1, out2;
    std::string error;
    ASSERT_TRUE(Tavik::PrepareRun(o, first, out1, error)) << error;
    ASSERT_TRUE(Tavik::PrepareRun(o, second, out2, error)) << error;
    EXPECT_NE(out1.str().find("game: seed " + std::to_string(first.seed)), std::string::npos) << out1.str();
    if (c.fromClock) {
      EXPECT_NE(first.seed, second.seed);
      EXPECT_NE(out1.str().find("--seed"), std::string::npos) << out1.str();
    } else {
      EXPECT_EQ(first.seed, 1234u);
      EXPECT_EQ(second.seed, 1234u);
    }
  }
}

// The development switch starts at the build's default (GAME_DEVELOPMENT); --dev turns it on in
// any build, a run without it leaves the default, and a reset for a new game restores it.
TEST_F(RunOptions, DevFlagTurnsTheDevelopmentSwitchOn) {
  for (bool dev : {false, true}) {
    Tavik::DevBuild::SetEnabled(false);
    Tavik::AppOptions o = Parse(dev ? std::vector<const char*>{"--dev", "--seed", "1"} : std::vector<const char*>{"--seed", "1"});
    EXPECT_EQ(o.dev, dev);
    Tavik::RunSetup setup;
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(Tavik::PrepareRun(o, setup, out, error)) << error;
    EXPECT_EQ(Tavik::DevBuild::Enabled(), dev);
  }
  engine::ResetProcessState();
#ifdef GAME_DEVELOPMENT
  EXPECT_TRUE(Tavik::DevBuild::Enabled());
#else
  EXPECT_FALSE(Tavik::DevBuild::Enabled());
#endif
}

TEST_F(RunOptions, BadScriptIsRefusedBeforeTheRun) {
  const fs::path script = scratch.root() / "bad.json";
  std::ofstream(script) << "{not a list";
  Tavik::AppOptions o = Parse({"--script", script.c_str(), "--seed", "1"});
  Tavik::RunSetup setup;
  std::ostringstream out;
  std::string error;
  EXPECT_FALSE(Tavik::PrepareRun(o, setup, out, error));
  EXPECT_NE(error.find("bad --script"), std::string::npos) << error;
}

}  // namespace
