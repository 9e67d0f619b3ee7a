/*
 * Sends the squad over a pad in layered coroutines: a contact starts one group sequence, which
 * starts one sequence per unit. Units are passed along as handles and looked up again after each
 * wait, because a unit can be destroyed meanwhile. The Jump state doubles as the lock that keeps a
 * second contact from starting another group jump.
 */
#include "squad/cage/jump_direction.h"

#include <glm/geometric.hpp>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

using Tavik::Baby;
using Tavik::BabyGroup;
using State = Baby::BabyState;

namespace {
// Turns only about the vertical axis. A point straight above or below leaves the facing alone,
// since normalizing a zero vector gives NaN.
void Face(engine::Transform& t, const glm::vec3& point) {
  glm::vec3 d = point - t.position();
  d.y = 0.0f;
  if (glm::length(d) > 1e-5f) t.SetForward(glm::normalize(d));
}
}  // namespace

void JumpDirection::OnCreate() {
  if (!ani) ani = engine::MakeHandle(GetComponent<engine::Animator>());
  if (!ani) ani = engine::MakeHandle(gameObject().GetComponentInChildren<engine::Animator>(true));
}

void JumpDirection::DoJumpAnimation() {
  if (engine::Animator* a = ani.get()) a->SetTrigger("Active");
}

bool JumpDirection::IsGroupJumping() {
  BabyGroup* group = BabyGroup::Instance();
  if (!group) return false;
  for (Baby* b : group->Babies())
    if (b->State() == State::Jump) return true;
  return false;
}

void JumpDirection::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().GetComponent<Baby>() || IsGroupJumping()) return;
  StartGroupJump();
}

void JumpDirection::StartGroupJump() {
  BabyGroup* group = BabyGroup::Instance();
  if (!group) return;
  std::vector<engine::ComponentHandle<Baby>> sent;
  for (Baby* b : group->Babies()) {
    if (b->State() != State::Jump) b->ChangeState(State::Jump, true);
    // The state is read back because ChangeState can refuse, so a dead unit never enters the list.
    if (b->State() == State::Jump) sent.push_back(engine::MakeHandle(b));
  }
  engine::StartSequence(*this, IE_GroupJump(std::move(sent)), "IE_GroupJump");
}

engine::Coroutine JumpDirection::IE_GroupJump(std::vector<engine::ComponentHandle<Baby>> units) {
  bool first = true;
  for (const auto& h : units) {
    Baby* b = h.get();
    // Tested before the wait, so a skipped unit costs no interval: with the second of three gone,
    // the third starts 0.2 s after the first.
    if (!b || b->State() != State::Jump) continue;
    if (!first) co_await engine::Seconds{kUnitInterval};
    first = false;
    if (!h.get()) continue;
    engine::StartSequence(*this, IE_Jump(h), "IE_Jump");
  }
}

engine::Coroutine JumpDirection::IE_Jump(engine::ComponentHandle<Baby> unit) {
  Baby* b = unit.get();
  if (!b) co_return;
  const glm::vec3 start = b->transform().position();
  // Without an endTransform the unit walks to the pad and jumps back to where it stood.
  glm::vec3 landing = start;
  if (engine::GameObject* end = endTransform.get()) {
    landing = end->transform().position();
    landing.y = start.y;
  }
  const glm::vec3 pad = transform().position();
  const glm::vec3 padPoint(pad.x, kPadHeight, pad.z);
  engine::tween::Kill(&b->transform());
  Face(b->transform(), padPoint);
  if (engine::NavAgent* agent = b->Agent()) agent->SetEnabled(false);
  const float d = glm::distance(b->transform().position(), padPoint);
  // The fallback of 1 prevents a division by zero. A distance of 3 at speed 6 takes 0.5 s.
  const float speed = b->RunSpeed() > 0.0f ? b->RunSpeed() : 1.0f;
  co_await engine::tween::Move(b->transform(), padPoint, d / speed);
  if (!(b = unit.get())) co_return;
  DoJumpAnimation();
  Face(b->transform(), landing);
  co_await engine::tween::Jump(b->transform(), landing, jumpPower, 1, jumpDuration).SetEase(jumpEase);
  if (!(b = unit.get())) co_return;
  // A unit that died during the jump is not moved again, and this sequence leaves its agent off.
  if (b->State() == State::Dead) co_return;
  b->transform().SetPosition(landing);
  if (engine::NavAgent* agent = b->Agent()) {
    agent->SetEnabled(true);
    agent->Warp(landing);
  }
  if (b->State() == State::Jump) b->ChangeState(State::Idle, true);
}
