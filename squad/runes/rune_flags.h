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

// The kind of the last freeze: guards show the matching frozen look (a snow crust or an
// electric shock). Only chooses a look, so a new level keeps it.
struct FreezeRune {
  enum class FreezeType : std::int32_t { Snow = 0, Electric = 1 };
  static inline FreezeType CurrentType = FreezeType::Snow;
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

// Clears the three run-wide flags (a new level or attempt); the freeze type stays.
inline void ClearRuneFlags() {
  GiantRune::IsActive = false;
  InvisibleRune::IsActive = false;
  SpeedupRune::Reset();
}

}  // namespace Tavik
