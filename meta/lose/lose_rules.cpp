/*
 * Works out revive prices, payments and chapter marks from plain integers, keeping no state and
 * touching no widget or profile. Pay relies on the same Affordable test that the popups use, so
 * the two cannot disagree. MarkerDot and ChapterDots both combine ChapterPlace with
 * ChapterBossLevel; with seven dots they pick the same dot.
 */
#include "meta/lose/lose_rules.h"

#include <algorithm>

namespace Tavik {

int LoseRules::RevivePrice(bool free, int reviveCount) {
  if (free) return 0;
  // Counts past the table keep the last price: count 3 gives index 2, 1400.
  const int i = std::clamp(reviveCount, 0, static_cast<int>(REVIVE_GEM_LIST.size()) - 1);
  return REVIVE_GEM_LIST[static_cast<std::size_t>(i)];
}

bool LoseRules::Affordable(int levelGems, int wallet, int price) {
  return static_cast<long long>(std::max(levelGems, 0)) + std::max(wallet, 0) >= price;
}

LoseRules::Payment LoseRules::Pay(int levelGems, int wallet, int price) {
  Payment p{false, levelGems, wallet};
  if (price <= 0) {
    p.paid = true;
    return p;
  }
  if (!Affordable(levelGems, wallet, price)) return p;
  // With 100 level gems, 500 in the wallet and a price of 300, the level pays 100 and the wallet
  // 200, leaving 0 and 300.
  const int fromLevel = std::min(std::max(levelGems, 0), price);
  p.levelGems = levelGems - fromLevel;
  p.wallet = wallet - (price - fromLevel);
  p.paid = true;
  return p;
}

int LoseRules::ChapterPlace(int level) {
  if (level <= 5) return ((std::max(level, 1) - 1) % 5);
  // Level 12 gives 6, the seventh place, and level 13 starts again at 0.
  return (level - 6) % 7;
}

int LoseRules::ChapterLength(int level) { return level < 6 ? 5 : 7; }

bool LoseRules::ChapterBossLevel(int level) { return level == 5 || (level >= 6 && (level - 5) % 7 == 0); }

int LoseRules::MarkerDot(int level, int dotCount) {
  const int last = std::max(dotCount - 1, 0);
  if (ChapterBossLevel(level)) return last;
  return std::min(ChapterPlace(level), last);
}

std::vector<LoseRules::Dot> LoseRules::ChapterDots(int level, int dotCount) {
  std::vector<Dot> dots(static_cast<std::size_t>(std::max(dotCount, 0)));
  if (dots.empty()) return dots;
  const int c = ChapterPlace(level);
  const int n = ChapterLength(level);
  const int last = dotCount - 1;
  // Level 3 with seven dots: c = 2 and n = 5, so dots 0 and 1 are passed, dot 2 is current, and
  // dots 4 and 5 are hidden.
  for (int i = 0; i < dotCount; ++i) {
    Dot& d = dots[static_cast<std::size_t>(i)];
    d.current = i == c;
    d.passed = i < c;
    d.marker = d.current;
    // Dot i - 1 is shown while i is inside the chapter; the last dot always stands.
    if (i >= 1) dots[static_cast<std::size_t>(i - 1)].shown = i < n;
  }
  dots[static_cast<std::size_t>(last)].shown = true;
  // The boss level is the last dot, also in the five-level first chapter.
  if (ChapterBossLevel(level)) {
    // Matters on level 5, where the loop above marked dot 4, a hidden one, as current. Copying
    // `shown` into `passed` leaves hidden dots 4 and 5 without a passed mark.
    for (int i = 0; i < last; ++i) {
      dots[static_cast<std::size_t>(i)].current = false;
      dots[static_cast<std::size_t>(i)].marker = false;
      dots[static_cast<std::size_t>(i)].passed = dots[static_cast<std::size_t>(i)].shown;
    }
    Dot& boss = dots[static_cast<std::size_t>(last)];
    boss.current = true;
    boss.passed = false;
    boss.marker = true;
  }
  return dots;
}

}  // namespace Tavik
