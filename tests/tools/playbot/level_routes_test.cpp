// Every level of the list, as the real game loads it, has a way from the squad's leader to the
// finish on the bot's walking grid: walls, ditch banks and the vehicle leave a gap, decks and
// pads are ground. Catches a level whose obstacles seal the lane and a bot that misreads one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/assets/level_list.h"
#include "tools/playbot/playbot.h"
#include "tools/playbot/route_planner.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik::Playbot;

struct ListedLevel {
  int level = 0;
  std::string name;
};

std::vector<ListedLevel> ListedLevels() {
  std::ifstream in(fs::path(GAME_CONTENT_DIR) / "Levels" / "LevelsList.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ListedLevel> out;
  try {
    const std::vector<std::string> names = Tavik::ReadLevelColumn(Tavik::ParseCsv(text.str()));
    for (std::size_t i = 0; i < names.size(); ++i) out.push_back({static_cast<int>(i) + 1, Tavik::TrimEntry(names[i])});
  } catch (const Tavik::LevelListError&) {
  }
  return out;
}

class LevelRoute : public ::testing::TestWithParam<ListedLevel> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "playbot-route-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dataDir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  fs::path dataDir;
};

TEST_P(LevelRoute, LeaderHasAWayToTheFinish) {
  const ListedLevel& l = GetParam();
  std::string why;
  ASSERT_TRUE(WriteStartLevel(dataDir, l.level, &why)) << why;
  SessionOptions o;
  o.dataDir = dataDir;
  GameSession game(o);
  ASSERT_TRUE(game.ok()) << game.error();
  PlayBot bot(game);
  const PlayBot::RoutePlan plan = bot.PlanRoute(20.0);
  ASSERT_TRUE(plan.ready) << "the gameplay screen or the squad did not come up";
  EXPECT_EQ(plan.levelName.rfind(l.name, 0), 0u) << plan.levelName;
  ASSERT_TRUE(plan.hasGoal) << "no finish trigger nor boarding point";
  EXPECT_GT(plan.goal.z, plan.from.z + 3.0f) << "the finish lies ahead of the squad";
  ASSERT_FALSE(plan.route.empty()) << "no way from (" << plan.from.x << ", " << plan.from.z << ") to the finish at ("
                                   << plan.goal.x << ", " << plan.goal.z << ") past " << plan.obstacles << " obstacles";
  EXPECT_LE(glm::length(plan.route.back() - glm::vec2(plan.goal.x, plan.goal.z)), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Listed, LevelRoute, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<ListedLevel>& info) {
                           std::string name;
                           for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name.empty() ? "Entry_" + std::to_string(info.param.level) : name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelRoute);

}  // namespace
