#pragma once
// Easing functions for tweens.
//
// Usage:
//   float k = engine::EaseValue(engine::Ease::OutQuad, t);   // t in [0, 1]
//
// Every ease maps 0 to 0 and 1 to 1. Back and elastic overshoot the [0, 1] range on the way;
// bounce stays inside it. `Ease::Unset` means "use the default", which is `kDefaultEase`
// (out-quad) everywhere in the engine. `Ease::Custom` is evaluated through an AnimationCurve
// (see animation_curve.h); EaseValue alone treats it as linear.
//
// Parameters: `overshoot` is the back ease's overshoot (1.70158 gives the classic 10% swing) and
// the elastic ease's amplitude (values below 1 are raised to 1); `period` is the elastic period
// as a fraction of the duration (0 picks 0.3, or 0.45 for in-out).

#include <string_view>

namespace engine {

enum class Ease {
  Unset,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
  Custom,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased value for a normalised time t. t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

// "OutQuad", "InOutSine", ... (for logs and content); "Unset" for Unset.
std::string_view EaseName(Ease ease);
// Parses a name as EaseName writes it; returns false (and leaves out untouched) when unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
