/*
 * Holds the non-template helpers: a depth-first layer walk, a curve key edit and a percentage
 * draw.
 */
#include "framework/core/tavik_utils.h"

void TavikUtils::SetLayerRecursively(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (engine::GameObject* child = object.GetChild(i)) SetLayerRecursively(*child, layer);
  }
}

int TavikUtils::AddOrEditKeyFrame(engine::AnimationCurve& curve, const engine::Keyframe& key) {
  bool replaced = false;
  // Must run before AddKey, after which the key would be found either way.
  for (const engine::Keyframe& k : curve.keys()) {
    if (k.time == key.time) {
      replaced = true;
      break;
    }
  }
  curve.AddKey(key);  // replaces the key at an existing time
  return replaced ? 1 : 0;
}

bool TavikUtils::RandomPercentage(float percent) {
  // Drawing at most 99.99 makes 100 always succeed; the strict comparison makes 0 always fail.
  return engine::Random::Shared().Range(0.0f, 99.99f) < percent;
}
