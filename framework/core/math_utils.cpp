/*
 * Wraps an angle with at most one fmod, whose result keeps the dividend's sign, hence the separate
 * negative branch.
 */
#include "framework/core/math_utils.h"

#include <cmath>

namespace Tavik {

float MathUtils::Clamp360(float angle) {
  // Without this, NaN would fail both comparisons below and come back unchanged.
  if (!std::isfinite(angle)) return 0.0f;
  if (angle < 0.0f) {
    float r = std::fmod(angle, 360.0f);  // (-360, 0]
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;           // a tiny negative remainder rounds up to 360
    return r == 0.0f ? 0.0f : r;         // no -0
  }
  if (angle > 360.0f) {
    const float r = std::fmod(angle, 360.0f);  // [0, 360)
    return r == 0.0f ? 360.0f : r;
  }
  return angle;
}

}  // namespace Tavik
