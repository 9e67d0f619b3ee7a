// The lose popups' arithmetic: the revive price, the payment and the chapter dots.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "meta/lose/lose_rules.h"

namespace Tavik {
namespace {

// Checks the lose rules as plain functions, with no world or popup: tables of inputs go in, and
// prices, payments and chapter dots are compared with expected values. Each failure prints its
// case, and the loops carry on to the remaining rows.
struct PriceCase {
  bool free;
  int reviveCount;
  int price;
};

TEST(LoseRules, PriceIsFreeOrClimbsThroughTheTableAndStaysAtItsEnd) {
  // Counts 0, 1 and 2 give 300, 600 and 1400. Counts outside the table take its nearest end: -1
  // costs 300 and INT_MAX costs 1400.
  const PriceCase cases[] = {{true, 0, 0},      {true, 5, 0},       {false, 0, 300},     {false, 1, 600},
                             {false, 2, 1400},  {false, 3, 1400},   {false, 50, 1400},   {false, -1, 300},
                             {false, INT_MAX, 1400}};
  for (const PriceCase& c : cases)
    EXPECT_EQ(LoseRules::RevivePrice(c.free, c.reviveCount), c.price) << "free " << c.free << ", count " << c.reviveCount;
}

struct PayCase {
  const char* name;
  int levelGems, wallet, price;
  bool paid;
  int levelAfter, walletAfter;
};

TEST(LoseRules, TheLevelsGemsPayFirstTheWalletTheRestAndNothingGoesBelowZero) {
  // In the first row the level's 250 gems go first and the wallet adds 50, leaving 450. A refused
  // payment changes neither purse: 100 + 199 is one short of 300. In the last row a plain int sum
  // would overflow.
  const PayCase cases[] = {
      {"LevelAndWallet", 250, 500, 300, true, 0, 450},
      {"WalletExactly", 0, 300, 300, true, 0, 0},
      {"LevelAlone", 400, 10, 300, true, 100, 10},
      {"ShortByOne", 100, 199, 300, false, 100, 199},
      {"NotEnough", 100, 150, 300, false, 100, 150},
      {"Free", 0, 0, 0, true, 0, 0},
      {"HugeWallet", 0, INT_MAX, 1400, true, 0, INT_MAX - 1400},
      {"BothHugeNoOverflow", INT_MAX, INT_MAX, 1400, true, INT_MAX - 1400, INT_MAX},
  };
  for (const PayCase& c : cases) {
    EXPECT_EQ(LoseRules::Affordable(c.levelGems, c.wallet, c.price), c.paid) << c.name;
    const LoseRules::Payment p = LoseRules::Pay(c.levelGems, c.wallet, c.price);
    EXPECT_EQ(p.paid, c.paid) << c.name;
    EXPECT_EQ(p.levelGems, c.levelAfter) << c.name;
    EXPECT_EQ(p.wallet, c.walletAfter) << c.name;
    EXPECT_GE(p.levelGems, 0) << c.name;
    EXPECT_GE(p.wallet, 0) << c.name;
  }
}

// Dots as a string of seven: '-' hidden, 'p' passed, 'C' current (with its marker), 'o' plain.
std::string Dots(int level) {
  std::string out;
  // No expected string holds 'c' or 'm', so a marker parted from the current dot fails the
  // comparison.
  for (const LoseRules::Dot& d : LoseRules::ChapterDots(level, 7)) {
    if (!d.shown) out += '-';
    else if (d.current) out += d.marker ? 'C' : 'c';
    else if (d.passed) out += 'p';
    else out += d.marker ? 'm' : 'o';
  }
  return out;
}

TEST(LoseRules, ChapterDotsMarkThePlaceInTheChapterAndTheBossLevelAsTheLastDot) {
  // Level 9 is the fourth of the chapter from 6 to 12: three passed, then the current one.
  const std::pair<int, const char*> cases[] = {
      {1, "Cooo--o"},   {3, "ppCo--o"},   {5, "pppp--C"},   {6, "Coooooo"},   {9, "pppCooo"},
      {12, "ppppppC"},  {13, "Coooooo"},  {18, "pppppCo"},  {19, "ppppppC"},  {26, "ppppppC"},
  };
  for (const auto& [level, expected] : cases) EXPECT_EQ(Dots(level), expected) << "level " << level;
}

TEST(LoseRules, TheMarkerMovesFromTheLevelsDotOrTheBossDot) {
  // Dots count from 0. Level 5 gives 6, not 4, because a boss level takes the last dot.
  const std::pair<int, int> cases[] = {{1, 0}, {3, 2}, {5, 6}, {6, 0}, {9, 3}, {12, 6}, {19, 6}, {18, 5}};
  for (const auto& [level, dot] : cases) EXPECT_EQ(LoseRules::MarkerDot(level, 7), dot) << "level " << level;
  // Boss levels are 5 and every seventh level after it.
  for (int level : {5, 12, 19, 26}) EXPECT_TRUE(LoseRules::ChapterBossLevel(level)) << level;
  for (int level : {1, 4, 6, 11, 13, 20}) EXPECT_FALSE(LoseRules::ChapterBossLevel(level)) << level;
}

}  // namespace
}  // namespace Tavik
