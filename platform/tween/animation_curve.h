#pragma once
// A keyframed curve: keys with time, value and in/out tangents, evaluated as cubic Hermite
// segments between neighbouring keys. Used for custom tween eases and any designer-authored
// response curve.
//
// Usage:
//   engine::AnimationCurve curve({{0, 0, 0, 2}, {1, 1, 0, 0}});
//   float v = curve.Evaluate(0.25f);
//
// Semantics:
// - Keys are kept sorted by time (AddKey inserts in order; the constructor sorts).
// - Before the first key the curve holds the first value, after the last key the last value.
// - An empty curve evaluates to 0; a single key evaluates to its value everywhere.
// - Tangents are slopes (value per unit of time). An infinite tangent on either side of a
//   segment makes that segment a step (holds the left key's value).
// - As a tween ease the curve is read over normalised time [0, 1]; a curve whose keys span
//   another range is rescaled onto [0, 1] (see EvaluateNormalised).

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth S from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Inserts a key keeping time order; returns its index. A key at an existing time replaces it.
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  float Evaluate(float time) const;
  // Reads the curve with t in [0, 1] mapped onto [first key time, last key time].
  float EvaluateNormalised(float t) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
