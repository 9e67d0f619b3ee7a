#pragma once
// Run-wide flags of the power-ups, read by the squad, the enemies and the level. The runes
// themselves (pickups and their effects) are a later piece; these are their statics.
//
//   if (Tavik::GiantRune::IsActive) ...
//   Tavik::SpeedupRune::Reset();     // the level does this (with the two flags) when it loads
#include <cstdint>

namespace Tavik {

struct GiantRune {
  static inline bool IsActive = false;
};

struct InvisibleRune {
  static inline bool IsActive = false;
};

struct SpeedupRune {
  enum class SpeedUpType : std::int32_t { Shoes = 0, Skiing = 1, None = 2 };
  static inline SpeedUpType Type = SpeedUpType::None;
  static inline float BonusSpeed = 0.0f;
  static void Reset() {
    Type = SpeedUpType::None;
    BonusSpeed = 0.0f;
  }
};

// Clears the three run-wide flags (a new level or attempt).
inline void ClearRuneFlags() {
  GiantRune::IsActive = false;
  InvisibleRune::IsActive = false;
  SpeedupRune::Reset();
}

}  // namespace Tavik
