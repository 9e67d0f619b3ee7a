/*
 * Turns the presence of nearby colliders into an opening between 0 and 1, then into wing positions
 * or an animator parameter. Each door passes its own `openness` to ProximityOpenness, which
 * changes it in place, and applies the result in the same update. AnimatorPoseDriver works in the
 * late update, so it can use a parameter that InteractOpenClose wrote earlier in the same frame.
 */
#include "level/props/proximity_door.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/gtc/constants.hpp>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace {

// Height is dropped, so the test sphere is centred at world height 0 whatever the height of the
// door.
glm::vec3 GroundCenter(const engine::Transform& t) {
  const glm::vec3 p = t.position();
  return {p.x, 0.0f, p.z};
}

}  // namespace

int ProximityOpenness::Update(const glm::vec3& center, float radius, std::uint32_t layers, float speed, float dt,
                              float& openness) {
  // Only zero or not zero matters to the opening, so the buffer limit cannot change which way a
  // door moves.
  const int count = engine::Physics::OverlapSphereNonAlloc(center, radius, std::span<engine::Collider*>(hitColliders_),
                                                           layers);
  // With speed 5 and dt 0.02 a frame moves it by 0.1, so 0.95 becomes 1, not 1.05. No excess
  // builds up, and a full door starts closing on the first empty frame.
  openness = std::clamp(openness + (count > 0 ? speed : -speed) * dt, 0.0f, 1.0f);
  return count;
}

// ---- AutoDoor2 ----------------------------------------------------------------------------------

void AutoDoor2::OnCreate() {
  center = GroundCenter(transform());
  openDistance = 0.0f;
  // Without a left wing or its box collider the distance stays 0 and both wings are held at local
  // zero. A box 1.5 wide at scale 2 gives 3.
  if (engine::GameObject* left = leftDoor.get()) {
    if (auto* box = left->GetComponent<engine::BoxCollider>())
      openDistance = box->size().x * left->transform().lossyScale().x;
  }
  leftLocalPos = glm::vec3(-openDistance, 0.0f, 0.0f);
  rightLocalPos = glm::vec3(openDistance, 0.0f, 0.0f);
}

void AutoDoor2::OnUpdate() {
  proximity_.Update(center, interactRadius, interactLayer, openSpeed, world().time().deltaTime(), openness);
  if (engine::GameObject* left = leftDoor.get()) left->transform().SetLocalPosition(leftLocalPos * openness);
  if (engine::GameObject* right = rightDoor.get()) right->transform().SetLocalPosition(rightLocalPos * openness);
}

// ---- InteractOpenClose --------------------------------------------------------------------------

void InteractOpenClose::OnCreate() { center = GroundCenter(transform()); }

void InteractOpenClose::OnUpdate() {
  proximity_.Update(center, interactRadius, interactLayer, openSpeed, world().time().deltaTime(), openness);
  if (engine::Animator* a = animator.get()) a->SetFloat("Blend", openness);
}

// ---- AnimatorPoseDriver -------------------------------------------------------------------------

namespace Tavik {

void AnimatorPoseDriver::OnLateUpdate() {
  engine::Animator* a = animator.get();
  engine::GameObject* t = target.get();
  if (a == nullptr || t == nullptr) return;
  if (cycle) {
    if (!a->isActiveAndEnabled()) return;
    const float n = a->GetCurrentAnimatorStateInfo().normalizedTime;
    // Whole loops drop out because the cosine repeats: time 0 gives 0, 0.25 gives 0.5, 0.5 gives
    // 1, and 1 gives 0 again.
    blend_ = 0.5f - 0.5f * std::cos(glm::two_pi<float>() * n);
  } else {
    const auto& controller = a->runtimeAnimatorController();
    const int index = controller ? controller->FindParameter(parameter) : -1;
    // With no controller or no such parameter the target's pose is left untouched.
    if (index < 0) return;
    const engine::AnimatorParameter& p = controller->parameters()[static_cast<std::size_t>(index)];
    if (p.type == engine::AnimatorParameterType::Bool) {
      const float goal = a->GetBool(parameter) ? 1.0f : 0.0f;
      const float step = speed * world().time().deltaTime();
      // The goal caps the step, so the blend never overshoots: with a step of 0.4, 0.8 goes to 1
      // and then, once the bool clears, to 0.6.
      blend_ = goal > blend_ ? std::min(goal, blend_ + step) : std::max(goal, blend_ - step);
    } else {
      blend_ = std::clamp(a->GetFloat(parameter), 0.0f, 1.0f);
    }
  }
  engine::Transform& tr = t->transform();
  tr.SetLocalPosition(fromPosition + (toPosition - fromPosition) * blend_);
  // Angles blend as plain numbers, not along the shortest turn: halfway from 350 to 10 is 180.
  tr.SetLocalEulerAngles(fromEuler + (toEuler - fromEuler) * blend_);
}

}  // namespace Tavik
