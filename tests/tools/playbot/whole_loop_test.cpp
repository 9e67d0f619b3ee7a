// The whole road of the game, headless, as a player walks it: level 1 is won by steering the
// joystick, the reward screen shows, its continue button is pressed, the next level loads and
// the save file holds it; a second boot from the same data folder resumes there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/assets/level_list.h"
#include "framework/profile/profile.h"
#include "level/control/gameplay.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "tools/playbot/playbot.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik::Playbot;

std::vector<std::string> LevelNames() {
  std::ifstream in(fs::path(GAME_CONTENT_DIR) / "Levels" / "LevelsList.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return Tavik::ReadLevelColumn(Tavik::ParseCsv(text.str()));
}

// The level copy's name starts with the template's name (a copy may carry a suffix).
bool Plays(const std::string& levelName) {
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  return gp && gp->LevelObject() && gp->LevelObject()->name().rfind(levelName, 0) == 0;
}

class WholeLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "playbot-loop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dataDir = tmpl;
    options.dataDir = dataDir;
    options.seed = 7;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  fs::path dataDir;
  SessionOptions options;
};

TEST_F(WholeLoop, WinRewardContinueSaveAndResume) {
  const std::vector<std::string> names = LevelNames();
  ASSERT_GE(names.size(), 2u) << "the level list needs two levels for this road";
  std::string why;
  ASSERT_TRUE(WriteStartLevel(dataDir, 1, &why)) << why;
  {
    GameSession game(options);
    ASSERT_TRUE(game.ok()) << game.error();
    PlayBot bot(game);
    const BotResult r = bot.PlayLevel(120.0);
    ASSERT_TRUE(r.won) << ToText(r);
    EXPECT_EQ(r.levelName.rfind(names[0], 0), 0u) << r.levelName;
    ASSERT_TRUE(bot.WaitForReward(30.0)) << bot.lastError();
    // The boot scene's event system outlives the gameplay screen: the reward screen takes presses.
    ASSERT_FALSE(game.world().FindObjectsOfType<engine::ui::EventSystem>().empty());
    ASSERT_TRUE(bot.ContinueFromReward(15.0)) << bot.lastError();
    EXPECT_TRUE(Plays(names[1])) << "continue must load " << names[1];
    ASSERT_NE(Tavik::Profile::CachedInstance(), nullptr);
    EXPECT_EQ(Tavik::Profile::CachedInstance()->Level(), 2);
    // The raised level is already on disk while the game runs (the profile writes every frame).
    game.Step();
    EXPECT_EQ(ReadStoredProfile(dataDir).level, 2);
  }
  // After the game has gone, the save file holds level 2 ...
  const StoredProfile stored = ReadStoredProfile(dataDir);
  ASSERT_TRUE(stored.present);
  EXPECT_EQ(stored.level, 2);
  // ... and a second boot from the same folder opens level 2.
  GameSession again(options);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_TRUE(again.StepUntil([&] { return Plays(names[1]); }, 600)) << "the second boot did not resume at " << names[1];
  ASSERT_NE(Tavik::Profile::CachedInstance(), nullptr);
  EXPECT_EQ(Tavik::Profile::CachedInstance()->Level(), 2);
}

}  // namespace
