/*
 * Moves a spike up and down in an endless coroutine and damages what enters a trigger. OnStart
 * fixes the two end points before starting IE_Cycle, which calls Enter ahead of each wait so that
 * PhaseTimeLeft can count down. SpikeDamage does not look at the phase.
 */
#include "level/props/spike_trap.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/combat/damage.h"

void SpikeTrap::OnStart() {
  engine::GameObject* s = spike.get();
  if (s == nullptr) return;
  startPos = s->transform().position();
  // Both ends are world positions taken once, so moving the trap later does not shift them.
  endPos = startPos + glm::vec3(0.0f, 1.0f, 0.0f) * high;
  engine::StartSequence(*this, IE_Cycle(), "IE_Cycle");
}

void SpikeTrap::Enter(Phase phase, float seconds) {
  phase_ = phase;
  // Stored as an end time: entering at 100 for 1.5 s gives 101.5, so at 101 there is 0.5 left.
  phaseEnd_ = world().time().timeAsDouble() + seconds;
}

float SpikeTrap::PhaseTimeLeft() const {
  const double left = phaseEnd_ - world().time().timeAsDouble();
  return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

engine::Coroutine SpikeTrap::IE_Cycle() {
  for (;;) {
    engine::GameObject* s = spike.get();
    if (s == nullptr) co_return;
    Enter(Phase::Rising, moveDuration);
    co_await engine::tween::Move(s->transform(), endPos, moveDuration);
    Enter(Phase::Up, activeDuration);
    co_await engine::Seconds{activeDuration};
    // The spike may have been destroyed during the wait; the cycle then ends for good.
    s = spike.get();
    if (s == nullptr) co_return;
    Enter(Phase::Sinking, moveDuration);
    co_await engine::tween::Move(s->transform(), startPos, moveDuration);
    Enter(Phase::Down, hideDuration);
    co_await engine::Seconds{hideDuration};
  }
}

// Acts on entry only, so staying inside brings no further hit from here.
void SpikeDamage::OnTriggerEnter(engine::Collider& other) {
  if (Tavik::IDamage* target = other.gameObject().GetComponent<Tavik::IDamage>())
    target->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, glm::vec3(0.0f, 1.0f, 0.0f), kDamage));
}
