/*
 * Gathers static helpers over engine objects: a coroutine delay, transform edits, path lengths and
 * clip replacement. They keep nothing between calls except the path object that CanFindWayTo
 * reuses.
 */
#include "framework/core/extension_methods.h"

#include <glm/geometric.hpp>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/render/renderers.h"

// The action is taken by value so that the coroutine owns it during the wait; a reference could
// dangle once DelayRoutine has returned.
engine::Coroutine ExtensionMethods::IE_Delay(float seconds, std::function<void()> action) {
  co_await engine::Seconds{seconds};
  if (action) action();
}

engine::SequenceHandle ExtensionMethods::DelayRoutine(engine::Component& owner, float seconds,
                                                      std::function<void()> action) {
  return engine::StartSequence(owner, IE_Delay(seconds, std::move(action)));
}

int ExtensionMethods::KillAllDelayRoutine(engine::Component& owner) { return engine::StopSequence(owner, "IE_Delay"); }

void ExtensionMethods::SetAlpha(engine::SpriteRenderer& sprite, float alpha) { sprite.color.a = alpha; }

void ExtensionMethods::ClearChilds(engine::Transform& transform) {
  // Walks from the last child to the first, so the remaining indices stay valid even if a
  // destroyed child leaves the list at once.
  for (std::size_t i = transform.childCount(); i-- > 0;) {
    if (engine::Transform* child = transform.GetChild(i)) engine::Destroy(child->gameObject());
  }
}

void ExtensionMethods::ResetLocalRotateAndPosition(engine::Transform& transform) {
  transform.SetLocalPosition(glm::vec3(0.0f));
  // The first argument is w, so this is the identity rotation. The local scale is left as it was.
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void ExtensionMethods::SetLocalY(engine::Transform& transform, float y) {
  glm::vec3 p = transform.localPosition();
  p.y = y;
  transform.SetLocalPosition(p);
}

float ExtensionMethods::GetDistance(const std::vector<glm::vec3>* points) {
  if (points == nullptr || points->size() < 2) return 0.0f;
  float sum = 0.0f;
  // Sums neighbouring pairs: (0,0,0), (3,0,4), (3,2,4) gives 5 + 2 = 7.
  for (std::size_t i = 1; i < points->size(); ++i) sum += glm::distance((*points)[i - 1], (*points)[i]);
  return sum;
}

bool ExtensionMethods::CanFindWayTo(engine::NavAgent& agent, const glm::vec3& destination,
                                    float& ioRemainingDistance) {
  static engine::NavPath path;  // one reused path (main thread only)
  if (!agent.isActiveAndEnabled()) return false;
  engine::NavSystem& nav = engine::NavSystem::Ensure(agent.world());
  // Empties what the previous call left in the shared path, so the checks below do not meet old
  // corners.
  path.Clear();
  nav.CalculatePath(agent.transform().position(), destination, agent.areaMask, path, agent.agentTypeID);
  if (path.status != engine::NavPathStatus::Complete || path.corners.size() < 2) return false;
  float sum = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) sum += glm::distance(path.corners[i - 1], path.corners[i]);
  // Adds instead of assigning: a caller that passes 2 with a path of length 5 gets 7 back, so pass
  // 0 to get the path length alone.
  ioRemainingDistance += sum;
  return true;
}

void ExtensionMethods::ReplaceClip(engine::Animator& animator, const std::string& stateName,
                                   const engine::AnimationClip* clip) {
  if (clip == nullptr) return;
  const auto& controller = animator.runtimeAnimatorController();
  if (!controller) return;
  auto overrides = engine::AnimatorOverrideController::Make(controller);
  for (const engine::AnimatorStateDesc& state : controller->states()) {
    // The text is sought in the clip's name, not the state's, and case matters. "Run" matches both
    // "Run" and "FastRun", and an empty stateName matches every clip.
    if (state.clip.name.find(stateName) != std::string::npos) overrides->SetClip(state.clip.name, *clip);
  }
  animator.SetOverrideController(overrides);
}
