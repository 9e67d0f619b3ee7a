#pragma once
// Doors that open while something of chosen layers is near and close when it has gone.
//
// Both count, every frame, the colliders of `interactLayer` overlapping the sphere of
// interactRadius around `center` ((x, 0, z) of the object's position, taken when created) into a
// buffer of 10 made once (colliders beyond the tenth are not seen); `openness` rises by
// openSpeed x the frame time while the count is above 0 and falls by as much otherwise, within
// [0, 1] (with the defaults a door opens or closes fully in 0.2 s). Neither rebuilds the
// navigation mesh: their doorways stay walkable.
//
// AutoDoor2: two wings resting at local zero slide apart: leftDoor's local position is
// (-openDistance, 0, 0) x openness, rightDoor's (openDistance, 0, 0) x openness, openDistance being
// leftDoor's box collider size x times leftDoor's world scale x (taken when created).
// Content ("AutoDoor2" fields): leftDoor, rightDoor, interactLayer, openSpeed, interactRadius.
//
// InteractOpenClose: drives the float "Blend" of its animator with openness (the animated wing
// follows the parameter, see AnimatorPoseDriver).
// Content ("InteractOpenClose" fields): animator, interactLayer, openSpeed, interactRadius.
//
// AnimatorPoseDriver: poses `target` between two local poses (position and Euler angles) by an
// animator's parameter: a float parameter is used as it stands (clamped to [0, 1]); a bool
// parameter moves the blend toward 1 or 0 at `speed` per second. With `cycle` set it swings
// instead, blend = 0.5 - 0.5 cos(2 pi x the current state's normalised time), while the animator
// is enabled (a disabled animator holds the pose). Content ("AnimatorPoseDriver" fields):
// animator, parameter, target, fromPosition, toPosition, fromEuler, toEuler, speed, cycle.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

// The proximity test both doors share.
class ProximityOpenness {
 public:
  static constexpr int kBufferSize = 10;
  // Counts the colliders near `center` and moves `openness` by speed x dt toward 1 (some) or 0
  // (none). Returns the count.
  int Update(const glm::vec3& center, float radius, std::uint32_t layers, float speed, float dt, float& openness);

 private:
  std::array<engine::Collider*, kBufferSize> hitColliders_{};
};

class AutoDoor2 : public engine::Component {
 public:
  engine::ObjectHandle leftDoor;
  engine::ObjectHandle rightDoor;
  float openness = 0.0f;
  std::uint32_t interactLayer = 0;
  float openSpeed = 5.0f;
  float interactRadius = 1.0f;
  float openDistance = 0.0f;
  glm::vec3 leftLocalPos{0.0f};
  glm::vec3 rightLocalPos{0.0f};
  glm::vec3 center{0.0f};

  template <class V>
  void Describe(V& v) {
    v("leftDoor", leftDoor);
    v("rightDoor", rightDoor);
    v("interactLayer", interactLayer);
    v("openSpeed", openSpeed);
    v("interactRadius", interactRadius);
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  ProximityOpenness proximity_;
};

class InteractOpenClose : public engine::Component {
 public:
  engine::ComponentHandle<engine::Animator> animator;
  float openness = 0.0f;
  std::uint32_t interactLayer = 0;
  float openSpeed = 5.0f;
  float interactRadius = 1.0f;
  glm::vec3 center{0.0f};

  template <class V>
  void Describe(V& v) {
    v("animator", animator);
    v("interactLayer", interactLayer);
    v("openSpeed", openSpeed);
    v("interactRadius", interactRadius);
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  ProximityOpenness proximity_;
};

namespace Tavik {

class AnimatorPoseDriver : public engine::Component {
 public:
  engine::ComponentHandle<engine::Animator> animator;
  std::string parameter = "Blend";
  engine::ObjectHandle target;
  glm::vec3 fromPosition{0.0f};
  glm::vec3 toPosition{0.0f};
  glm::vec3 fromEuler{0.0f};
  glm::vec3 toEuler{0.0f};
  float speed = 4.0f;
  bool cycle = false;

  template <class V>
  void Describe(V& v) {
    v("animator", animator);
    v("parameter", parameter);
    v("target", target);
    v("fromPosition", fromPosition);
    v("toPosition", toPosition);
    v("fromEuler", fromEuler);
    v("toEuler", toEuler);
    v("speed", speed);
    v("cycle", cycle);
  }

  float Blend() const { return blend_; }

 protected:
  void OnLateUpdate() override;

 private:
  float blend_ = 0.0f;
};

}  // namespace Tavik
