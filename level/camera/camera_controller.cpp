/*
 * Moves the level camera: a smoothed follow in the late update, plus an intro, a shake and a win
 * zoom that run as tweens or coroutines. Creation applies the config and records the offset and
 * field of view that the follow and the shake later depend on. The follow owns the position while
 * a target is set, and the win flag switches it off; the shake and the zoom touch only the field
 * of view.
 */
#include "level/camera/camera_controller.h"

#include <algorithm>

#include "framework/audio/sound_manager.h"
#include "framework/core/game_configs.h"
#include "level/camera/camera_config_apply.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "enemies/boss/boss.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

CameraController::~CameraController() {
  // Cleared only by the controller that holds it, so destroying an older one leaves a newer
  // instance in place.
  if (instance_ == this) instance_ = nullptr;
}

engine::Camera* CameraController::Camera() const { return gameObject().GetComponent<engine::Camera>(); }

engine::Transform* CameraController::Target() const { return target_ ? &target_->transform() : nullptr; }

void CameraController::OnCreate() {
  // A config that does not load, or holds unusable values, falls back to the defaults (logged).
  engine::GameObject* sky = skyTransform.get();
  const CameraConfigResult applied =
      ApplyCameraConfig(LoadCameraConfig(originCameraConfig), Camera(), sky != nullptr ? &sky->transform() : nullptr);
  // The config wins over an xRange read from content.
  xRange = applied.xRange;
  // The placed position serves as the offset, so a target at the world origin brings the camera
  // back to where it was placed.
  offset_ = transform().position();
  instance_ = this;
  fieldOfViewOrigin_ = applied.fieldOfView;
  fieldOfViewShake_ = fieldOfViewOrigin_ - 1.0f;
}

void CameraController::OnStart() { maxX_ = maxXOrigin; }

void CameraController::OnDestroy() {
  shakeTween_.Kill();
  if (instance_ == this) instance_ = nullptr;
}

void CameraController::Follow(engine::Transform* target) {
  // A handle to the object is kept, not the raw transform, so a destroyed target reads as null and
  // the follow simply stops.
  target_ = target != nullptr ? engine::MakeHandle(&target->gameObject()) : engine::ObjectHandle();
}

void CameraController::OnLateUpdate() {
  if (win_) return;
  engine::GameObject* target = target_.get();
  if (target == nullptr) return;
  const glm::vec3 tp = target->transform().position();
  const glm::vec3 wanted{std::clamp(tp.x + offset_.x, -xRange, xRange), offset_.y, tp.z + offset_.z};
  // A frame longer than 0.2 s would carry the camera past the wanted point: never more than all
  // of the way there.
  const float k = std::min(world().time().smoothDeltaTime() * 5.0f, 1.0f);
  glm::vec3 p = transform().position();
  p += (wanted - p) * k;
  // This limit acts on the camera itself, after xRange has limited the goal. With the defaults, a
  // goal of x = 5 and a camera at 1.4, a step of k = 0.1 gives 1.76, which is cut back to 1.4.
  p.x = std::clamp(p.x, -maxX_, maxX_);
  transform().SetPosition(p);
}

// Both parameters are taken by value because they must outlive the suspensions. The late update
// keeps running meanwhile, so the intro has the position to itself only while no target is set.
engine::Coroutine CameraController::CameraEffectShow(glm::vec3 target, std::function<void()> callback) {
  engine::Transform& t = transform();
  const glm::vec3 start = t.position();
  const glm::vec3 view{target.x, target.y + 2.0f, target.z - 4.0f};
  co_await engine::Seconds{1.0f};
  engine::tween::LocalRotate(t, {25.0f, 0.0f, 0.0f}, 0.8f).SetEase(engine::Ease::OutQuad);
  engine::TweenHandle there = engine::tween::Move(t, view, 0.8f);
  there.SetEase(engine::Ease::OutQuad);
  if (Gameplay* gp = Gameplay::Instance()) {
    Level* level = gp->Level();
    Field* field = level ? level->Field() : nullptr;
    if (field != nullptr && field->IsBoss() && field->Boss() != nullptr) {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(field->Boss()->AppearSound(), 1.0f);
    }
  }
  // Waiting on the move alone is enough, as the rotation has the same duration.
  co_await there;
  co_await engine::Seconds{1.0f};
  engine::tween::LocalRotate(t, {36.0f, 0.0f, 0.0f}, 0.6f);
  engine::TweenHandle back = engine::tween::Move(t, start, 0.6f);
  back.SetEase(engine::Ease::InQuad);
  co_await back;
  if (callback) callback();
}

void CameraController::Shake() {
  shakeTween_.Kill();
  engine::Camera* cam = Camera();
  if (cam == nullptr) return;
  // A killed shake can stop part-way, say at 32.4. Restoring the origin first makes the new tween
  // start from 33, so repeated shakes do not drift.
  cam->fieldOfView = fieldOfViewOrigin_;
  engine::ComponentHandle<engine::Camera> camHandle = engine::MakeHandle(cam);
  shakeTween_ = engine::tween::To<float>(
      [camHandle] { return camHandle ? camHandle->fieldOfView : 0.0f; },
      [camHandle](const float& v) {
        if (camHandle) camHandle->fieldOfView = v;
      },
      fieldOfViewShake_, 0.1f);
  // Four yoyo loops of 0.1 s run 33, 32, 33, 32, 33 with the default config; an odd count would
  // end on the shaken value.
  shakeTween_.SetEase(engine::Ease::InOutSine)
      .SetLoops(4, engine::LoopType::Yoyo)
      .SetLink(engine::tween::LinkTo(*this))
      .OnComplete([this] { shakeTween_ = {}; });
}

engine::Coroutine CameraController::IE_ZoomIn() {
  // Set before the camera check, so following ends even when there is nothing to zoom.
  win_ = true;
  engine::Camera* cam = Camera();
  if (cam == nullptr) co_return;
  engine::ComponentHandle<engine::Camera> camHandle = engine::MakeHandle(cam);
  engine::TweenHandle zoom = engine::tween::To<float>(
      [camHandle] { return camHandle ? camHandle->fieldOfView : 0.0f; },
      [camHandle](const float& v) {
        if (camHandle) camHandle->fieldOfView = v;
      },
      newFieldOfView, zoomDuration);
  zoom.SetEase(engine::Ease::Linear).SetLink(engine::tween::LinkTo(*this));
  co_await zoom;
}

}  // namespace Tavik
