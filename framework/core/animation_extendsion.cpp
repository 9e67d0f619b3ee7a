/*
 * Wraps animator calls so that a null animator or an absent controller gives no effect or a zero
 * length.
 */
#include "framework/core/animation_extendsion.h"

#include "platform/anim/animator.h"

void AnimationExtendsion::TryTrigger(engine::Animator* animator, const std::string& name) {
  if (animator) animator->SetTrigger(name);
}

float AnimationExtendsion::GetClipLength(const engine::Animator& animator, const std::string& clipName, int layer) {
  const auto& controller = animator.runtimeAnimatorController();
  if (!controller) return 0.0f;
  // The states only confirm that the clip is in use; the length itself comes from the animator.
  for (const engine::AnimatorStateDesc& state : controller->states())
    if (state.clip.name == clipName) return animator.GetClipLength(clipName);
  return 0.0f;
}
