#pragma once
// The reward screen's arithmetic, apart from its timing and widgets.
//
//   Tavik::RewardBarStep bar = Tavik::AdvanceRewardBar(/*stored*/ 3, /*gained*/ 5, /*target*/ 12);
//   // bar.value 8 (stored as the new progress), bar.shown 8, bar.remainder -4, bar.full false
//   Tavik::GemFlightPlan plan = Tavik::PlanGemFlight(20, 35);
//   // plan.icons 20, plan.share 1, plan.rest 15, plan.creditDelay 1.4 s
//
// Progress bar (one visit): value = stored + gained is what the profile keeps at once; the bar
// shows value clamped to [0, target] and fills to shown / target; remainder = value - target is
// what carries over once the bar is full (full = value >= target). A target of 0 or less reads
// as an already full bar with nothing to fill (fill 1), never as a division by zero.
//
// Gem flight: n = min(gemNumber, totalGem) icons, each worth share = totalGem / n (integer
// division); the last one also carries rest = totalGem - n * share. The wallet is credited
// 0.4 + 0.05 n seconds after the flight starts. No gems (or a negative count) make no icon and
// divide nothing: the credit of 0 comes after 0.4 s.
//
// Whole steps: a counting label shows n + "/" + target each time the truncated value of its
// number tween changes; WholeStepCount tells how many such changes a move from `from` to `to`
// makes at most (one per whole number crossed), the number of "gift_gain" sounds of a bar when
// every frame crosses at most one.
namespace Tavik {

struct RewardBarStep {
  int value = 0;      // stored + gained: the new stored progress before any fill
  int shown = 0;      // value clamped to [0, target]
  int remainder = 0;  // value - target (what a full bar carries over)
  bool full = false;  // value >= target
  float fill = 0.0f;  // shown / target, in [0, 1]
};

RewardBarStep AdvanceRewardBar(int stored, int gained, int target);

// The fill of a bar that shows `progress` of `target` (clamped to [0, 1]; 1 for a target <= 0).
float RewardBarFill(int progress, int target);

struct GemFlightPlan {
  int icons = 0;   // n
  int share = 0;   // gems per icon
  int rest = 0;    // extra gems of the last icon
  float creditDelay = 0.4f;  // seconds (scaled) from the start to the wallet credit
  // Gems counted once icon i (0-based) has landed: share * (i + 1), plus rest on the last.
  int CountedAfter(int i) const;
};

GemFlightPlan PlanGemFlight(int gemNumber, int totalGem);

// Truncated whole-number changes between from and to (either direction).
int WholeStepCount(float from, float to);

}  // namespace Tavik
