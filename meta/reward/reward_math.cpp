/*
 * Plain arithmetic without engine state: AdvanceRewardBar turns progress into a bar's value, fill
 * (through RewardBarFill) and carry-over, while PlanGemFlight splits a gem total into a plan that
 * CountedAfter then reads.
 */
#include "meta/reward/reward_math.h"

#include <algorithm>
#include <cmath>

namespace Tavik {

float RewardBarFill(int progress, int target) {
  if (target <= 0) return 1.0f;
  return std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f);
}

RewardBarStep AdvanceRewardBar(int stored, int gained, int target) {
  RewardBarStep s;
  // Saturate instead of overflowing: stored values come from a save file.
  const long long sum = static_cast<long long>(stored) + static_cast<long long>(gained);
  s.value = static_cast<int>(std::clamp<long long>(sum, -2147483647LL, 2147483647LL));
  const int top = std::max(target, 0);
  // Stored 10, gained 5, target 12 give value 15, shown 12, remainder 3 and fill 1.
  s.shown = std::clamp(s.value, 0, top);
  const long long rem = static_cast<long long>(s.value) - static_cast<long long>(target);
  s.remainder = static_cast<int>(std::clamp<long long>(rem, -2147483647LL, 2147483647LL));
  s.full = s.value >= target;
  s.fill = RewardBarFill(s.shown, target);
  return s;
}

GemFlightPlan PlanGemFlight(int gemNumber, int totalGem) {
  GemFlightPlan p;
  // Capping at the total keeps share at 1 or more: 7 gems for 20 icons make 7 icons of 1, rest 0.
  const int n = std::min(gemNumber, totalGem);
  if (n <= 0) return p;
  p.icons = n;
  p.share = totalGem / n;
  p.rest = totalGem - n * p.share;
  p.creditDelay = 0.4f + 0.05f * static_cast<float>(n);
  return p;
}

int GemFlightPlan::CountedAfter(int i) const {
  if (icons <= 0 || i < 0) return 0;
  const int landed = std::min(i + 1, icons);
  return share * landed + (landed == icons ? rest : 0);
}

int WholeStepCount(float from, float to) {
  // Truncation goes toward zero: 2.9 to 5.1 gives 3 steps, -0.5 to 0.5 gives none.
  const long long a = static_cast<long long>(std::trunc(from));
  const long long b = static_cast<long long>(std::trunc(to));
  return static_cast<int>(a > b ? a - b : b - a);
}

}  // namespace Tavik
