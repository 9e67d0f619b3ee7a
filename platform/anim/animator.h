#pragma once
// The Animator component and the system that advances every animator each frame.
//
// Usage:
//   auto& anim = unit.AddComponent<engine::Animator>();
//   anim.SetController(engine::AnimatorController::FromJsonText(text, &err));
//   anim.SetBool("Run", true); anim.SetTrigger("Attack");
//   anim.SetPoseTarget(&modelRoot.transform());   // optional: the model root bobs / swings / breathes
//   if (anim.GetCurrentAnimatorStateInfo().IsName("Attack")) ...
//
// Animators advance in the frame's animation step (World step 7, before the late updates) by the
// scaled frame time x speed, through the AnimatorSystem (added to the world on first use). A
// disabled animator, or one on an inactive object, does not advance (its state is kept).
// Messages from the controller (animation events, the SendMessage state behaviour) go to the
// object through engine::SendMessage: an event's argument is its string parameter when set, else
// its int parameter when non-zero, else its float parameter when non-zero, else none; a state
// behaviour's enter / exit notice (OnAnimatorStateMessage) carries true on enter, false on exit. Unknown
// parameter names log a warning.
// Pose: each advance writes the blended procedural pose of the playing clips (AnimatorPose) on top
// of the pose target's local position / rotation / scale as they were when it was set.
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator_state_machine.h"
#include "platform/core/game_object.h"
#include "platform/core/world_system.h"

namespace engine {

class Animator : public Component, public AnimatorHost {
 public:
  Animator();
  float speed = 1;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  void SetOverrideController(std::shared_ptr<const AnimatorOverrideController> overrides);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return machine_.controller(); }

  void SetTrigger(const std::string& name) { machine_.SetTrigger(name); }
  void ResetTrigger(const std::string& name) { machine_.ResetTrigger(name); }
  void SetBool(const std::string& name, bool v) { machine_.SetBool(name, v); }
  void SetInteger(const std::string& name, int v) { machine_.SetInteger(name, v); }
  void SetFloat(const std::string& name, float v) { machine_.SetFloat(name, v); }
  bool GetBool(const std::string& name) const { return machine_.GetBool(name); }
  int GetInteger(const std::string& name) const { return machine_.GetInteger(name); }
  float GetFloat(const std::string& name) const { return machine_.GetFloat(name); }
  void Play(const std::string& state, float normalizedTime = 0) { machine_.Play(state, normalizedTime); }
  void CrossFade(const std::string& state, float seconds) { machine_.CrossFade(state, seconds); }
  void Rebind() { machine_.Rebind(); }

  AnimatorStateInfo GetCurrentAnimatorStateInfo() const { return machine_.GetCurrentStateInfo(); }
  AnimatorStateInfo GetNextAnimatorStateInfo() const { return machine_.GetNextStateInfo(); }
  bool IsInTransition() const { return machine_.IsInTransition(); }
  float GetClipLength(const std::string& clipName) const { return machine_.GetClipLength(clipName); }
  AnimatorPose pose() const { return machine_.pose(); }

  void SetPoseTarget(Transform* target);
  // Advances by dt (the system calls it with the scaled frame time).
  void Advance(float dt);
  AnimatorStateMachine& machine() { return machine_; }

  void OnAnimatorMessage(const std::string& method, const AnimationEvent* event) override;
  void OnAnimatorStateMessage(const std::string& method, bool entered) override;
  void OnAnimatorWarning(const std::string& message) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  AnimatorStateMachine machine_;
  Transform* poseTarget_ = nullptr;
  ObjectHandle poseTargetObject_;
  glm::vec3 basePosition_{0.0f}, baseScale_{1.0f};
  glm::quat baseRotation_{1, 0, 0, 0};
};

class AnimatorSystem final : public WorldSystem {
 public:
  static AnimatorSystem& Of(World& world);  // the world's, added on first use
  void Register(Animator& a);
  void Unregister(Animator& a);
  void OnAnimate(float dt) override;
  size_t count() const { return animators_.size(); }

 private:
  std::vector<ComponentHandle<Animator>> animators_;
};

}  // namespace engine
