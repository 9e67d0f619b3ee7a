#pragma once
// Turning behaviours of level objects and effect templates.
//
//   Rotate          every frame the local Euler angles grow by speed x the smoothed frame time.
//   RotateX         every frame `angle` grows by speed x the smoothed frame time (less 360 once
//                   past 360); the local Euler angles become (angle, 0, 0).
//   RotateBehavior  when created: local Euler z = from (x, y kept), then an endless local turn
//                   to (x, y, to) over `duration` (beyond 360 allowed) with loopType and ease;
//                   killed with the component.
//   TikTokBehavior  when created: a looped sequence of segmentCount local turns, the i-th to
//                   (0, 0, 360 / segmentCount x i) over `duration` after `delay`, with `ease`
//                   (defaults: a 90 degree tick every 0.8 s); killed with the component.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

class Rotate : public engine::Component {
 public:
  glm::vec3 speed{0.0f, 90.0f, 0.0f};
  bool normal = false;
  template <class V>
  void Describe(V& v) {
    v("speed", speed);
    v("normal", normal);
  }

 protected:
  void OnUpdate() override;
};

class RotateX : public engine::Component {
 public:
  float speed = 90.0f;
  float angle = 0.0f;
  template <class V>
  void Describe(V& v) {
    v("speed", speed);
    v("angle", angle);
  }

 protected:
  void OnUpdate() override;
};

namespace Tavik {

class RotateBehavior : public engine::Component {
 public:
  float duration = 2.0f;
  float from = 0.0f;
  float to = 360.0f;
  engine::LoopType loopType = engine::LoopType::Incremental;
  engine::Ease ease = engine::Ease::Linear;
  engine::TweenHandle tween;
  template <class V>
  void Describe(V& v) {
    v("duration", duration);
    v("from", from);
    v("to", to);
  }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

class TikTokBehavior : public engine::Component {
 public:
  int segmentCount = 4;
  float duration = 0.3f;
  float delay = 0.5f;
  engine::Ease ease = engine::Ease::OutBack;
  engine::TweenHandle tween;
  template <class V>
  void Describe(V& v) {
    v("segmentCount", segmentCount);
    v("duration", duration);
    v("delay", delay);
  }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Tavik
