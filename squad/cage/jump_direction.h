#pragma once
// JumpDirection: a jump pad (a trigger collider and an animator) that sends the whole squad, one
// unit after the other, over a jump arc to its landing point.
//
// When a collider carrying a Baby enters the trigger and no unit of the squad is in Jump, the
// pad's group jump runs (scaled time): every unit of BabyGroup::Babies that is not in Jump goes
// Jump at once (a dead or winning unit refuses); then, for each of the units that went, in list
// order, the unit's jump starts, 0.2 s apart. The squad is taken as it is at the contact: units
// that join later are not sent, units that die or are destroyed meanwhile are skipped, and every
// unit that went into Jump gets its jump and leaves Jump.
// One unit's jump: landing = endTransform's x and z at the unit's current height; the unit's
// tweens stop, it faces the pad point (the pad's x and z, height 0.1) and its agent is off; it
// walks straight to the pad point in d / RunSpeed s (default ease); the pad animator fires
// "Active"; it faces the landing point and jumps there (one hop of jumpPower in jumpDuration,
// jumpEase); its agent is back on and warped to the landing point; still in Jump, it goes Idle.
// The pad's own sequences carry the jumps, so a unit hidden meanwhile still lands.
// Content ("JumpDirection" fields): endTransform, jumpDuration, jumpPower, jumpEase.
// Main thread only.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/ease.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace Tavik {
class Baby;
}

class JumpDirection : public engine::Component {
 public:
  static constexpr float kUnitInterval = 0.2f;
  static constexpr float kPadHeight = 0.1f;

  engine::ObjectHandle endTransform;
  float jumpDuration = 1.0f;
  float jumpPower = 1.0f;
  engine::Ease jumpEase = engine::Ease::Linear;
  engine::ComponentHandle<engine::Animator> ani;
  std::vector<engine::ComponentHandle<Tavik::Baby>> jumpingBabies;

  template <class V>
  void Describe(V& v) {
    v("endTransform", endTransform);
    v("jumpDuration", jumpDuration);
    v("jumpPower", jumpPower);
    v("jumpEase", jumpEase);
  }

  void DoJumpAnimation();
  // Any existing unit of the squad in Jump.
  static bool IsGroupJumping();
  // The group jump of the contact (public for tests and tools; the trigger calls it).
  void StartGroupJump();

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Coroutine IE_GroupJump(std::vector<engine::ComponentHandle<Tavik::Baby>> units);
  engine::Coroutine IE_Jump(engine::ComponentHandle<Tavik::Baby> unit);
};
