#pragma once
// The least declarations of the power-ups that level play touches; the runes themselves come
// later and extend these classes.
//   Rune                 the in-level power-up pickup (the level counts the active ones; a
//                        pickup lowers Level::NumberPowerUp).
//   SpeedupRune::Reset() the speed-up's type back to none and its bonus speed to 0.
//   GiantRune::IsActive, InvisibleRune::IsActive   the giant and invisible states of the squad.
// A new gameplay controller clears all three, so no rune state carries into a new attempt.
#include "platform/core/component.h"

namespace Tavik {

class Rune : public engine::Component {};

class SpeedupRune {
 public:
  enum class SpeedupType { None = 0, Speed = 1 };
  static inline SpeedupType Type = SpeedupType::None;
  static inline float BonusSpeed = 0.0f;
  static void Reset() {
    Type = SpeedupType::None;
    BonusSpeed = 0.0f;
  }
};

class GiantRune {
 public:
  static inline bool IsActive = false;
};

class InvisibleRune {
 public:
  static inline bool IsActive = false;
};

}  // namespace Tavik
