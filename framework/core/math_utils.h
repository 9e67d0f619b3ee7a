#pragma once
// Tavik::MathUtils: small angle helpers.
//
//   float a = Tavik::MathUtils::Clamp360(-30.0f);   // 330
//
// Clamp360 brings an angle into [0, 360] the way repeated +360 / -360 steps would, but in
// constant time: negative angles go to [0, 360) (-30 -> 330, -360 -> 0), angles above 360 go to
// (0, 360] (370 -> 10, 720 -> 360), and angles already in [0, 360] are returned unchanged.
// Infinite and NaN angles give 0 (there is no meaningful turn to keep).
namespace Tavik {

struct MathUtils {
  static float Clamp360(float angle);
};

}  // namespace Tavik
