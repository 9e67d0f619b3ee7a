#pragma once
// SpeedupRune: the speed bonus for every squad unit, with the footwear of its kind (speed shoes
// or skis). The statics Type and BonusSpeed hold the bonus in force (None and 0 without one): the
// rescue cage gives freed units the same. See squad/runes/rune_kinds.h for all the kinds.
// Content ("SpeedupRune" fields): the Rune fields, fadeLoop, fadeDuration, fadeAlpha, speedType
// ("Shoes", "Skiing", "None"), bonusSpeed.
#include <array>
#include <cstdint>

#include "squad/runes/rune.h"

namespace Tavik {

class SpeedupRune : public Rune {
 public:
  enum class SpeedUpType : std::int32_t { Shoes = 0, Skiing = 1, None = 2 };
  static inline SpeedUpType Type = SpeedUpType::None;
  static inline float BonusSpeed = 0.0f;
  static void Reset() {
    Type = SpeedUpType::None;
    BonusSpeed = 0.0f;
  }

  int fadeLoop = 5;
  float fadeDuration = 0.2f;
  float fadeAlpha = 0.2f;
  SpeedUpType type = SpeedUpType::Shoes;
  float bonusSpeed = 0.3f;
  template <class V>
  void Describe(V& v) {
    DescribeRune(v);
    v("fadeLoop", fadeLoop);
    v("fadeDuration", fadeDuration);
    v("fadeAlpha", fadeAlpha);
    v("speedType", type);
    v("bonusSpeed", bonusSpeed);
  }
  void Active(Baby* baby) override;
  void Deactive(Baby* baby) override;
};

constexpr std::array<const char*, 3> EnumNames(SpeedupRune::SpeedUpType) { return {"Shoes", "Skiing", "None"}; }

}  // namespace Tavik
