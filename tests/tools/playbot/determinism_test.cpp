// A level played twice with one seed plays the same frame for frame: the navigation rebuilds,
// which run on worker threads, land at a fixed frame whatever the machine's speed, so the same
// number of frames passes and the leader ends on the same spot, to the bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/playbot/playbot.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik::Playbot;

BotResult PlayOnce(int level, std::uint64_t seed) {
  std::string tmpl = (fs::temp_directory_path() / "playbot-det-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) return {};
  const fs::path dir = tmpl;
  BotResult r;
  std::string why;
  if (WriteStartLevel(dir, level, &why)) {
    SessionOptions o;
    o.dataDir = dir;
    o.seed = seed;
    GameSession game(o);
    if (game.ok()) r = PlayBot(game).PlayLevel(120.0);
    else r.error = game.error();
  } else {
    r.error = why;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

TEST(PlaybotDeterminism, TheSameSeedPlaysTheSameFrames) {
  const BotResult a = PlayOnce(2, 5);
  const BotResult b = PlayOnce(2, 5);
  ASSERT_TRUE(a.won) << a.outcome << ": " << a.error;
  ASSERT_TRUE(b.won) << b.outcome << ": " << b.error;
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.levelFrames, b.levelFrames);
  EXPECT_EQ(a.leaderPosition.x, b.leaderPosition.x);
  EXPECT_EQ(a.leaderPosition.y, b.leaderPosition.y);
  EXPECT_EQ(a.leaderPosition.z, b.leaderPosition.z);
  EXPECT_EQ(a.coins, b.coins);
}

}  // namespace
