/*
 * Advances the animators of a world and applies their poses. Each Animator joins its world's
 * AnimatorSystem when enabled and leaves when destroyed; OnAnimate then calls Advance on the
 * active ones. The state machine reports back through the OnAnimator methods, which pass events on
 * as messages to the animator's own object.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/world.h"

namespace engine {

Animator::Animator() : machine_(this) {}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  machine_.SetController(std::move(controller));
}
void Animator::SetOverrideController(std::shared_ptr<const AnimatorOverrideController> overrides) {
  machine_.SetOverrideController(std::move(overrides));
}

void Animator::SetPoseTarget(Transform* target) {
  poseTarget_ = target;
  poseTargetObject_ = target ? MakeHandle(target->gameObject()) : ObjectHandle();
  if (target) {
    // The pose is applied relative to these values, so after moving the target by other means,
    // call this again or the next step puts it back.
    basePosition_ = target->localPosition();
    baseRotation_ = target->localRotation();
    baseScale_ = target->localScale();
  }
}

void Animator::Advance(float dt) {
  machine_.speed = speed;
  machine_.Update(dt);
  // The raw pointer is used only while the object's handle still resolves, since the target may be
  // destroyed first.
  if (poseTarget_ && poseTargetObject_) {
    const AnimatorPose p = machine_.pose();
    // Worked out from the fixed base each time, so nothing adds up over frames: base x 2 with pose
    // x 1 gives 3 on every step.
    poseTarget_->SetLocalPosition(basePosition_ + p.position);
    poseTarget_->SetLocalRotation(baseRotation_ * glm::quat(glm::radians(p.euler)));
    poseTarget_->SetLocalScale(baseScale_ * p.scale);
  }
}

void Animator::OnAnimatorMessage(const std::string& method, const AnimationEvent* e) {
  MessageArg arg;
  if (e) {
    // The first set parameter wins, in the order string, int, float. An int of 0 counts as unset,
    // so an event with all defaults sends an empty argument.
    if (!e->stringParameter.empty()) arg = e->stringParameter;
    else if (e->intParameter != 0) arg = e->intParameter;
    else if (e->floatParameter != 0) arg = e->floatParameter;
  }
  SendMessage(gameObject(), method, arg);
}

void Animator::OnAnimatorStateMessage(const std::string& method, bool entered) {
  SendMessage(gameObject(), method, MessageArg(entered));
}

void Animator::OnAnimatorWarning(const std::string& message) {
  Log::Warning("Animator on " + gameObject().path() + ": " + message);
}

void Animator::OnEnable() { AnimatorSystem::Of(world()).Register(*this); }
void Animator::OnDestroy() {
  // Looks the system up without creating it, as Of would during teardown.
  if (AnimatorSystem* s = world().GetSystem<AnimatorSystem>()) s->Unregister(*this);
}

AnimatorSystem& AnimatorSystem::Of(World& world) {
  if (AnimatorSystem* s = world.GetSystem<AnimatorSystem>()) return *s;
  return world.AddSystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Register(Animator& a) {
  // OnEnable can run many times for one animator; a second entry would advance it twice per frame.
  for (auto& h : animators_)
    if (h.get() == &a) return;
  animators_.push_back(MakeHandle(&a));
}

void AnimatorSystem::Unregister(Animator& a) {
  std::erase_if(animators_, [&](const ComponentHandle<Animator>& h) { return h.get() == &a || !h; });
}

void AnimatorSystem::OnAnimate(float dt) {
  std::erase_if(animators_, [](const ComponentHandle<Animator>& h) { return !h; });
  // Iterates a copy, because messages sent during Advance may add or remove animators. Each handle
  // is resolved again, as an earlier animator may have destroyed a later one.
  auto snapshot = animators_;
  for (auto& h : snapshot) {
    Animator* a = h.get();
    if (!a || !a->isActiveAndEnabled()) continue;
    Guarded("animator", [&] { a->Advance(dt); });
  }
}

}  // namespace engine
