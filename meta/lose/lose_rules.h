#pragma once
// The arithmetic of the lose popups, apart from their widgets: the revive price, whether the
// player can pay it, the payment itself, and the chapter dots.
//
//   int price = Tavik::LoseRules::RevivePrice(free, UILose::ReviveCount);   // 0, 300, 600, 1400
//   Tavik::LoseRules::Payment p = Tavik::LoseRules::Pay(levelGems, wallet, price);
//   if (p.paid) { levelGems = p.levelGems; wallet = p.wallet; }
//   std::vector<Tavik::LoseRules::Dot> dots = Tavik::LoseRules::ChapterDots(level, 7);
//
// Chapters: levels 1..5 are the first chapter (five dots shown: 0 to 3 and the last), then
// chapters of seven levels from level 6 on (6..12, 13..19, ...). The last level of each chapter
// (5, 12, 19, ...) is its boss level; the last dot stands for it and is the current dot on every
// boss level.
#include <array>
#include <vector>

namespace Tavik {

struct LoseRules {
  static constexpr std::array<int, 3> REVIVE_GEM_LIST{300, 600, 1400};

  // 0 when free; else the price for the revive count, clamped to the table.
  static int RevivePrice(bool free, int reviveCount);
  // The level's gems and the wallet together cover the price (computed without overflow).
  static bool Affordable(int levelGems, int wallet, int price);

  struct Payment {
    bool paid = false;  // false: not affordable, nothing changes
    int levelGems = 0;
    int wallet = 0;
  };
  // The level's gems pay first, the wallet the rest; refused (paid false, values unchanged) when
  // the two together do not cover the price. Never leaves either below 0.
  static Payment Pay(int levelGems, int wallet, int price);

  // A level's place in its chapter, from 0: (L - 1) mod 5 up to level 5, else (L - 6) mod 7.
  static int ChapterPlace(int level);
  // The chapter's length for the dots: 5 below level 6, else 7.
  static int ChapterLength(int level);
  // Level 5, or level 6 and above with (L - 5) mod 7 = 0.
  static bool ChapterBossLevel(int level);
  // The dot whose marker moves to dot 0: the level's place, or the last dot on a boss level.
  static int MarkerDot(int level, int dotCount);

  struct Dot {
    bool shown = true;
    bool passed = false;
    bool current = false;
    bool marker = false;
  };
  // The marks of `dotCount` dots (seven in the popups; the last one is the boss level).
  static std::vector<Dot> ChapterDots(int level, int dotCount);
};

}  // namespace Tavik
