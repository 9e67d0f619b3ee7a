#pragma once
// CameraController: the follow camera of the gameplay scene (on the camera object).
//
//   CameraController::Instance()->Follow(&leader.transform());
//   engine::StartSequence(squad, CameraController::Instance()->CameraEffectShow(bossPos, [..]{}));
//   CameraController::Instance()->Shake();
//
// Follow step (each late frame, nothing with no target or after the win zoom): wanted x =
// target.x + offset.x clamped to [-xRange, xRange], y = offset.y, z = target.z + offset.z;
// position += (wanted - position) * min(smoothed dt * 5, 1); x clamped to [-maxX, maxX]. Rotation
// untouched.
// CameraEffectShow(target, callback): the intro (scaled time): 1 s; 0.8 s to 2 above and 4
// toward -z of target while pitching to 25 deg (the boss's appear sound on a boss field); 1 s;
// 0.6 s back while pitching to 36 deg; callback. The caller starts it on its own component.
// Shake(): field of view to origin - 1 and back twice (0.4 s in all); restarts a running shake.
// IE_ZoomIn(): stops following for good and tweens the field of view to newFieldOfView.
//
// Content ("CameraController" fields): newFieldOfView, zoomDuration, maxXOrigin,
// originCameraConfig (a CameraConfig asset: fieldOfView 33, skyBackGrounScale 31, xRange 10 by
// default), skyTransform. At creation the configuration (read by LoadCameraConfig: a config that
// does not load, or an unusable value, gives the defaults with a log line) sets the sky's scale,
// the camera's field of view and xRange.
// Threads: main thread only.
#include <functional>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tavik {

class CameraController : public engine::Component {
 public:
  float xRange = 10.0f;
  float newFieldOfView = 20.0f;
  float zoomDuration = 1.0f;
  float maxXOrigin = 1.4f;
  engine::ResourceRef originCameraConfig;  // a CameraConfig asset; code defaults when unset
  engine::ObjectHandle skyTransform;

  template <class V>
  void Describe(V& v) {
    v("xRange", xRange);
    v("newFieldOfView", newFieldOfView);
    v("zoomDuration", zoomDuration);
    v("maxXOrigin", maxXOrigin);
    v("originCameraConfig", originCameraConfig);
    v("skyTransform", skyTransform);
  }

  static CameraController* Instance() { return instance_; }
  engine::Camera* Camera() const;
  engine::Transform* Target() const;
  bool Won() const { return win_; }
  float FieldOfViewOrigin() const { return fieldOfViewOrigin_; }

  void Follow(engine::Transform* target);
  engine::Coroutine CameraEffectShow(glm::vec3 target, std::function<void()> callback);
  void Shake();
  engine::Coroutine IE_ZoomIn();

  ~CameraController() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  static inline CameraController* instance_ = nullptr;
  engine::ObjectHandle target_;
  engine::TweenHandle shakeTween_;
  glm::vec3 offset_{0.0f};
  float maxX_ = 1.4f;
  float fieldOfViewOrigin_ = 33.0f;
  float fieldOfViewShake_ = 32.0f;
  bool win_ = false;
};

}  // namespace Tavik
