// The bot's start level goes into the data folder through the game's save codec.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/profile/profile_data.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_passphrase.h"
#include "tools/playbot/playbot.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik::Playbot;

class StartLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "playbot-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dataDir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  fs::path dataDir;
};

// The start level goes in through the save codec; what else the record holds stays.
TEST_F(StartLevel, KeepsTheRestOfTheRecord) {
  Tavik::ProfileUserData data;
  data.level = 1;
  data.nCoins = 345;
  data.keyCount = 2;
  ASSERT_TRUE(static_cast<bool>(Tavik::SaveFileStore(dataDir).Save(data, Tavik::SavePassphrase())));
  std::string why;
  ASSERT_TRUE(WriteStartLevel(dataDir, 4, &why)) << why;
  const StoredProfile p = ReadStoredProfile(dataDir);
  EXPECT_TRUE(p.present);
  EXPECT_EQ(p.level, 4);
  EXPECT_EQ(p.coins, 345);
  EXPECT_EQ(p.keys, 2);
}

// A save file that cannot be read is kept aside, not written over; the new record starts there.
TEST_F(StartLevel, UnreadableSaveIsKeptAside) {
  std::ofstream(dataDir / "save.dat") << "not a save file";
  std::string why;
  ASSERT_TRUE(WriteStartLevel(dataDir, 3, &why)) << why;
  EXPECT_TRUE(fs::exists(dataDir / "save.dat.bad-1"));
  EXPECT_EQ(ReadStoredProfile(dataDir).level, 3);
}

}  // namespace
