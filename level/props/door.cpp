/*
 * Moves two kinds of door and has the navigation mesh rebuilt to match. Door runs one endless
 * coroutine, started in OnStart, which records the current phase and its end time so that callers
 * can ask about them without touching the tween. CardDoor goes from its trigger through Open to a
 * completion callback. Handles are resolved again after a wait, because the object may be gone by
 * then.
 */
#include "level/props/door.h"

#include "level/props/prop_services.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/units/baby.h"

// ---- Door ---------------------------------------------------------------------------------------

void Door::OnStart() {
  engine::GameObject* w = wing.get();
  if (w == nullptr) return;  // nothing to move
  startPos = w->transform().position();
  // Without an endWing both ends are the same point: the wing stays put while the phases, the
  // blocker and the rebuilds still cycle.
  endPos = endWing ? endWing->transform().position() : startPos;
  engine::StartSequence(*this, IE_Cycle(), "IE_Cycle");
}

float Door::PhaseTimeLeft() const {
  // The subtraction is done in double and narrowed afterwards, so a large clock value does not
  // blur a short remainder.
  const double left = phaseEnd_ - world().time().timeAsDouble();
  return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

void Door::Rebuild() {
  if (engine::GameObject* w = wing.get()) Tavik::PropServices::RebuildAround(w->transform().position(), kRebuildRadius);
}

engine::Coroutine Door::IE_Cycle() {
  for (;;) {
    engine::GameObject* w = wing.get();
    if (w == nullptr) co_return;
    // Open.
    phase_ = Phase::Opening;
    phaseEnd_ = world().time().timeAsDouble() + time_animation;
    // The blocker changes before Rebuild so that the mesh is built from the new state.
    if (engine::GameObject* blocker = navObject.get()) blocker->SetActive(false);
    Rebuild();
    co_await engine::tween::Move(w->transform(), endPos, time_animation);
    phase_ = Phase::Open;
    phaseEnd_ = world().time().timeAsDouble() + time_period;
    co_await engine::Seconds{time_period};
    // Close.
    w = wing.get();
    if (w == nullptr) co_return;
    phase_ = Phase::Closing;
    phaseEnd_ = world().time().timeAsDouble() + time_animation;
    co_await engine::tween::Move(w->transform(), startPos, time_animation);
    phase_ = Phase::Closed;
    phaseEnd_ = world().time().timeAsDouble() + time_period;
    if (engine::GameObject* blocker = navObject.get()) blocker->SetActive(true);
    Rebuild();
    co_await engine::Seconds{time_period};
  }
}

// ---- CardDoor -----------------------------------------------------------------------------------

namespace Tavik {

void CardDoor::OnTriggerEnter(engine::Collider& other) {
  if (opening_) return;
  engine::GameObject& o = other.gameObject();
  if (!o.CompareTag("Baby")) return;
  Baby* baby = o.GetComponent<Baby>();
  if (baby == nullptr || !baby->HasCardOpenDoor()) return;
  Open();
  baby->SpendOpenDoorCard();
}

void CardDoor::Open() {
  if (opening_) return;
  opening_ = true;
  // With no box collider on the door itself the height stays 0 and the model is hidden without
  // sinking. A size y of 2 at world scale 1.5 sinks it by 3.
  float height = 0.0f;
  if (auto* own = GetComponent<engine::BoxCollider>()) height = own->size().y * transform().lossyScale().y;
  // The callback holds a handle, not this, because the door may be destroyed before the tween
  // ends.
  engine::ComponentHandle<CardDoor> self = engine::MakeHandle(this);
  auto done = [self] {
    CardDoor* door = self.get();
    if (door == nullptr) return;
    door->opened_ = true;
    if (engine::GameObject* m = door->model.get()) m->SetActive(false);
    if (engine::GameObject* b = door->block.get()) b->SetActive(false);
    PropServices::RebuildAround(door->transform().position(), kRebuildRadius);
    if (engine::BoxCollider* box = door->boxCollider.get()) box->SetEnabled(false);
  };
  engine::GameObject* m = model.get();
  if (m == nullptr) {
    // With no model to move, a plain delay of the same length still opens the way.
    engine::tween::DelayedCall(*this, moveDuration, done);
    return;
  }
  engine::Transform& t = m->transform();
  engine::tween::MoveY(t, t.position().y - height, moveDuration).OnComplete(done);
}

}  // namespace Tavik
