/*
 * Maps normalised time to eased progress and converts eases to and from their names. EaseValue
 * first pins both ends to exactly 0 and 1, so the formulas in its switch see only 0 < t < 1;
 * several variants are built from a sibling by mirroring or halving. One table, indexed by the
 * enum's value, serves both EaseName and ParseEase.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that reach 1 where they join, since n equals d squared. The dips between touch
// 0.75, 0.9375 and 0.984375: at t = 1.5 / 2.75 the second arc is at its low point, 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Elastic(float t, float amplitude, float period) {
  // Out-elastic: a decaying sine that starts at 0 and settles on 1.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // asin needs an argument of at most 1, so smaller amplitudes are raised to 1.
  const float a = std::max(1.0f, amplitude);
  // This phase makes the sine term -1 at t = 0, so the curve starts at 0. With a = 1 and period
  // 0.3, s is 0.075, and t = 0.15 gives 2^-1.5 + 1, about 1.354.
  const float s = period / (2.0f * kPi) * std::asin(1.0f / a);
  return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// The order must follow the enum's values, with Custom last, because both lookups treat the
// position as the value.
constexpr std::array<std::string_view, static_cast<int>(Ease::Custom) + 1> kNames = {
    "Unset",      "Linear",    "InSine",     "OutSine",     "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo", "InCirc",     "OutCirc",     "InOutCirc",  "InBack",
    "OutBack",    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce", "InElastic",
    "OutElastic", "InOutElastic", "Custom"};

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
  if (!(t > 0.0f)) return 0.0f;  // also maps NaN to 0
  if (t >= 1.0f) return 1.0f;
  const float s = overshoot;
  switch (ease) {
    case Ease::Unset:
      // kDefaultEase must be a concrete ease, or this call would never return.
      return EaseValue(kDefaultEase, t, overshoot, period);
    case Ease::Linear:
    case Ease::Custom:
      return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = 1.0f - t; return 1.0f - u * u * u; }
    // The factor 4 makes both halves meet at 0.5: 4 * 0.5^3 = 0.5. The quart and quint versions
    // use 8 and 16 for the same reason.
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { const float u = 1.0f - t; return 1.0f - u * u * u * u; }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { const float u = 1.0f - t; return 1.0f - u * u * u * u * u; }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 16.0f * u * u * u * u * u;
    }
    // The expo family is rescaled so that it meets 0 and 1 exactly instead of 2^-10.
    case Ease::InExpo: return (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.0009765625f) / 0.9990234375f;
    case Ease::OutExpo: return 1.0f - EaseValue(Ease::InExpo, 1.0f - t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * EaseValue(Ease::InExpo, 2.0f * t)
                      : 0.5f + 0.5f * EaseValue(Ease::OutExpo, 2.0f * t - 1.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: { const float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * EaseValue(Ease::InCirc, 2.0f * t)
                      : 0.5f + 0.5f * EaseValue(Ease::OutCirc, 2.0f * t - 1.0f);
    // For a positive s this dips below 0 while t < s / (s + 1): with s = 1, t = 0.25 gives 0.0625
    // * (0.5 - 1) = -0.03125.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: { const float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would also halve the overshoot; the larger s2 offsets
      // that.
      const float s2 = s * 1.525f;
      if (t < 0.5f) { const float u = 2.0f * t; return 0.5f * (u * u * ((s2 + 1.0f) * u - s2)); }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
    // The overshoot argument serves as the amplitude here, and a zero or negative period falls
    // back to a default, which also keeps Elastic from dividing by zero.
    case Ease::InElastic: return 1.0f - Elastic(1.0f - t, s, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic: return Elastic(t, s, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
      const float p = period > 0.0f ? period : 0.45f;
      return t < 0.5f ? 0.5f * (1.0f - Elastic(1.0f - 2.0f * t, s, p)) : 0.5f + 0.5f * Elastic(2.0f * t - 1.0f, s, p);
    }
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

// The match is exact and case-sensitive; on false, out keeps its old value.
bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
