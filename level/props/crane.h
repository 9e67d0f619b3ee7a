#pragma once
// Crane: a crane whose animation a squad unit sets going.
//
// Crane keeps its animation controller off from creation until EnableAnimator(true); the moving
// parts follow the animation (AnimatorPoseDriver). Propeller is the crane's trigger: a squad unit
// (an object on layer Baby) entering it starts the crane; nothing stops it again.
// Content ("Crane" fields): anim; ("Propeller" fields): crane.
// Main thread only.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class Crane : public engine::Component {
 public:
  engine::ComponentHandle<engine::Animator> anim;

  template <class V>
  void Describe(V& v) {
    v("anim", anim);
  }

  void EnableAnimator(bool active);

 protected:
  void OnCreate() override;
};

class Propeller : public engine::Component {
 public:
  engine::ComponentHandle<Crane> crane;

  template <class V>
  void Describe(V& v) {
    v("crane", crane);
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};
