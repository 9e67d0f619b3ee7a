/*
 * Opens the two vent covers while squad units are near and runs the squad's trip between the
 * openings. OnCreate hooks the relays of both openings to the two trigger handlers, which meet in
 * TryTravel; once its tests pass, it starts the coroutine IE_Travel. The trip moves the units by
 * tweens with their agents off, so it holds BabyGroup's Teleporting flag for as long as it runs.
 * Units are kept as handles throughout, because they may die during a wait.
 */
#include "level/props/vents.h"

#include <cmath>
#include <span>
#include <vector>

#include <glm/geometric.hpp>

#include "level/control/gameplay.h"
#include "level/effects/trigger_event.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace {

using Tavik::Baby;
using Tavik::BabyGroup;

// A missing object reads as the world origin, so TryTravel checks both handles before it uses the
// points.
glm::vec3 PointOf(const engine::ObjectHandle& h) {
  engine::GameObject* o = h.get();
  return o != nullptr ? o->transform().position() : glm::vec3(0.0f);
}

void ShowOutlines(bool show) {
  if (Tavik::Gameplay* gp = Tavik::Gameplay::Instance()) gp->ShowOutlineWall(show);
}

// The squad's steering comes back whatever ends the travel (its end, or the vents going).
struct TravelHold {
  // Points into the Vents that runs the coroutine; the destructor writes through it, so the flag
  // must outlive the hold.
  bool* travelling;
  explicit TravelHold(bool* flag) : travelling(flag) {
    *travelling = true;
    if (BabyGroup* g = BabyGroup::Instance()) g->Teleporting = true;
  }
  ~TravelHold() {
    *travelling = false;
    if (BabyGroup* g = BabyGroup::Instance()) g->Teleporting = false;
  }
  // A copy would clear both flags when it went, while the travel was still running.
  TravelHold(const TravelHold&) = delete;
  TravelHold& operator=(const TravelHold&) = delete;
};

}  // namespace

void Vents::OnCreate() {
  engine::ComponentHandle<Vents> self = engine::MakeHandle(this);
  auto wire = [&](const engine::ObjectHandle& point, void (Vents::*handler)(engine::Collider&)) {
    engine::GameObject* o = point.get();
    auto* relay = o != nullptr ? o->GetComponent<TriggerComponent>() : nullptr;
    // Only this opening stays unwired; the other one still starts travels.
    if (relay == nullptr) {
      engine::Log::Warning("Vents " + gameObject().path() + ": an opening has no TriggerComponent relay");
      return;
    }
    // The relay sits on another object and may fire after the vents are gone, hence the handle.
    relay->TriggerEvent.AddListener([self, handler](engine::Collider& c) {
      if (Vents* v = self.get()) (v->*handler)(c);
    });
  };
  wire(pointA, &Vents::OnTriggerPointA);
  wire(pointB, &Vents::OnTriggerPointB);
}

bool Vents::AnyUnitNear(const engine::ObjectHandle& point) {
  const glm::vec3 p = PointOf(point);
  // The sphere is centred at height 0 whatever the height of the opening object.
  const int n = engine::Physics::OverlapSphereNonAlloc(glm::vec3(p.x, 0.0f, p.z), OpenRadius,
                                                       std::span<engine::Collider*>(babyColliders), LayerMask);
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = babyColliders[static_cast<std::size_t>(i)];
    Baby* b = c != nullptr ? c->gameObject().GetComponent<Baby>() : nullptr;
    if (b == nullptr || b->State() == Baby::BabyState::Dead || b->IsWhite()) continue;
    // Units sunk to -1 at the entry no longer hold it open, while units waiting at the exit at
    // -0.48 do open that one.
    if (b->transform().position().y > -0.5f) return true;
  }
  return false;
}

bool Vents::OpeningOpen(const engine::ObjectHandle& point) const {
  // Any handle other than pointA is answered from aniB.
  const engine::ComponentHandle<engine::Animator>& ani = point == pointA ? aniA : aniB;
  const engine::Animator* a = ani.get();
  return a != nullptr && a->GetBool("Open");
}

void Vents::OnUpdate() {
  if (engine::Animator* a = aniA.get()) a->SetBool("Open", AnyUnitNear(pointA));
  if (engine::Animator* a = aniB.get()) a->SetBool("Open", AnyUnitNear(pointB));
}

void Vents::OnTriggerPointA(engine::Collider& other) { TryTravel(other, pointA, pointB); }
void Vents::OnTriggerPointB(engine::Collider& other) { TryTravel(other, pointB, pointA); }

void Vents::TryTravel(engine::Collider& other, const engine::ObjectHandle& from, const engine::ObjectHandle& to) {
  BabyGroup* group = BabyGroup::Instance();
  // Teleporting belongs to the whole squad, so a trip through one pair of vents also blocks every
  // other pair.
  if (group == nullptr || group->Teleporting || travelling_) return;
  Baby* leader = group->LeaderBaby();
  // The null test comes first: a collider without a Baby also gives null and would otherwise match
  // a missing leader.
  if (leader == nullptr || other.gameObject().GetComponent<Baby>() != leader) return;
  if (!from || !to) return;
  const glm::vec3 s = PointOf(from);
  const glm::vec3 here = leader->transform().position();
  const glm::vec3 f = leader->transform().forward();
  const glm::vec2 facing(f.x, f.z);
  const glm::vec2 way(s.x - here.x, s.z - here.z);
  // Normalizing a zero vector gives no usable direction, so a leader standing right on the point
  // skips the facing test and travels.
  if (glm::length(facing) > 1e-6f && glm::length(way) > 1e-6f) {
    // Facing (0, 1) with the way (1, 1) gives about 0.71 and passes; with the way (0, -2) it gives
    // -1 and is refused.
    const float cosine = glm::dot(glm::normalize(facing), glm::normalize(way));
    if (cosine < 0.0f) return;  // more than 90 degrees off: walking away from the opening
  }
  engine::StartSequence(*this, IE_Travel(s, PointOf(to)), "IE_Travel");
}

engine::Coroutine Vents::IE_Travel(glm::vec3 start, glm::vec3 end) {
  // Kept in the coroutine's frame, so the flags are cleared when the body ends and also when the
  // frame is destroyed during a wait.
  TravelHold hold(&travelling_);
  const glm::vec3 jumpStart(start.x, -1.0f, start.z);
  glm::vec3 jumpEnd(end.x, -1.0f, end.z);
  ShowOutlines(false);

  // The units of this travel; any that die or go on the way are skipped.
  std::vector<engine::ComponentHandle<Baby>> units;
  if (BabyGroup* g = BabyGroup::Instance())
    for (Baby* b : g->Babies()) units.push_back(engine::MakeHandle(b));
  auto live = [&units] {
    std::vector<Baby*> out;
    for (const auto& h : units)
      if (Baby* b = h.get(); b != nullptr && b->State() != Baby::BabyState::Dead) out.push_back(b);
    return out;
  };

  float height = 0.0f;
  for (const auto& h : units) {
    Baby* b = h.get();
    if (b == nullptr || b->State() == Baby::BabyState::Dead) continue;
    b->ChangeState(Baby::BabyState::Running, true);
    // Read before the jump pulls the unit down. The last unit sent sets the height used for the
    // landings.
    height = b->transform().position().y;
    if (engine::NavAgent* agent = b->Agent()) agent->SetEnabled(false);
    engine::tween::Jump(b->transform(), jumpStart, 1.0f, 1, 1.0f);
    co_await engine::Seconds{0.2f};
  }
  const int n = static_cast<int>(live().size());
  // An empty list still gives a positive wait: 1 - 0.2 = 0.8 s.
  co_await engine::Seconds{1.0f + static_cast<float>(n - 1) * 0.2f};

  // Just above the -0.5 limit in AnyUnitNear, so the exit starts to open during the pause, before
  // the first unit jumps out.
  jumpEnd.y = -0.48f;
  for (Baby* b : live()) b->transform().SetPosition(jumpEnd);
  co_await engine::Seconds{0.5f};

  for (const auto& h : units) {
    Baby* b = h.get();
    if (b == nullptr || b->State() == Baby::BabyState::Dead) continue;
    b->transform().SetPosition(jumpEnd);
    engine::ComponentHandle<Baby> landing = h;
    engine::tween::Jump(b->transform(), glm::vec3(end.x, height, end.z), 0.7f, 1, 1.0f).OnComplete([landing] {
      if (Baby* u = landing.get()) u->ChangeState(Baby::BabyState::Idle, true);
    });
    co_await engine::Seconds{0.2f};
  }
  // With the 0.2 s after the last jump this makes 1 s, the length of that jump, so agents come on
  // only after the last landing.
  co_await engine::Seconds{0.8f};

  for (Baby* b : live()) {
    b->EnableAgent();
    const glm::vec3 p = b->transform().position();
    b->Teleport(glm::vec3(p.x, height, p.z));
  }
  ShowOutlines(true);
  engine::Log::Info("End Teleporting");
}
