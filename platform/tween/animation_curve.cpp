/*
 * Evaluates keyframes as cubic Hermite segments. Both the constructor and AddKey keep keys_ sorted
 * by time, and Evaluate relies on that order for its binary search; EvaluateNormalised only
 * rescales its argument and delegates.
 */
#include "platform/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable, so keys given at the same time keep their order and form a jump; unlike in
  // AddKey, nothing is replaced here.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  const float slope = dt != 0.0f ? (v1 - v0) / dt : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys_.insert(it, key);
  }
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both range tests below, and upper_bound would then return end(), which must not be
  // dereferenced.
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; the segment is [it - 1, it].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. With keys {0, 0, 0, 2}
  // and {1, 1, 0, 0} at time 0.25, h10 is 0.140625 and h01 is 0.15625, giving 0.28125 + 0.15625 =
  // 0.4375.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateNormalised(float t) const {
  if (keys_.empty()) return 0.0f;
  const float t0 = keys_.front().time;
  const float t1 = keys_.back().time;
  // With keys from time 2 to 6, t = 0.25 reads the curve at 3.
  return Evaluate(t0 + std::clamp(t, 0.0f, 1.0f) * (t1 - t0));
}

}  // namespace engine
