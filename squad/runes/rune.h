#pragma once
// Rune: an in-level power-up pickup (a trigger collider on its object). A running squad unit
// that touches it collects it; each kind applies its effect (Active) and, for the kinds that
// last, undoes it when its time is up (Deactive, called by the PowerupManager).
//
//   class SpeedupRune : public Rune { void Active(Baby*) override; void Deactive(Baby*) override; };
//   engine::Subscription s = Tavik::Rune::OnRuneCollected.Subscribe([](Tavik::Rune& r) { ... });
//
// Pickup (a collider tagged "Baby" enters the trigger, or TryCollect):
//   1. its Baby becomes the rune's Baby; only a unit in Running collects (any other state leaves
//      the rune where it is, for a later pass);
//   2. "level_{L}_pick_rune_{object name}" (L the profile level); Level::NumberPowerUp - 1;
//   3. Active(Baby); PowerupManager::AddRune (the manager counts LifeTime in scaled time and
//      calls Deactive once it reaches Duration);
//   4. the object is hidden; the collect effect at its position; FloatText 0.7 above it;
//   5. OnRuneCollected(rune); sound soundFxName.
// A rune is collected once (a second unit in the same physics step finds it taken).
//
// Timed steps of a kind (the freeze's warning, the shoes' blink) wait on scaled time through
// DelayScaled: they run on the power-up manager (else the level controller), which stays active
// while the rune's own object is hidden. They end with the level.
//
// Effects that go to the leader go to BabyGroup::LeaderBaby() at that moment, not to the unit
// that touched the rune.
//
// Content ("<Kind>Rune" fields): FloatText, Duration, soundFxName, plus the kind's own.
// Main thread only.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"

namespace engine {
class Collider;
}

namespace Tavik {

class Baby;

class Rune : public engine::Component {
 public:
  static inline engine::Event<Rune&> OnRuneCollected;

  std::string FloatText = "WTF";
  float Duration = 10.0f;
  std::string soundFxName = "power_up";
  float LifeTime = 0.0f;

  template <class V>
  void DescribeRune(V& v) {
    v("FloatText", FloatText);
    v("Duration", Duration);
    v("soundFxName", soundFxName);
  }
  template <class V>
  void Describe(V& v) {
    DescribeRune(v);
  }

  // The unit that last touched the rune (null once it is gone).
  Baby* GetBaby() const { return baby_.get(); }
  bool Collected() const { return collected_; }

  virtual void Active(Baby* baby) = 0;
  virtual void Deactive(Baby* baby) = 0;
  virtual void DisAppearFx() {}

  // The pickup (see the note on top). True when the rune was collected by this call.
  bool TryCollect(Baby& baby);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  // Runs `action` after `seconds` of scaled time on an owner that stays active while the rune's
  // object is hidden: the power-up manager, else the level controller. Nothing without either.
  void DelayScaled(float seconds, std::function<void()> action);

 private:
  engine::ComponentHandle<Baby> baby_;
  bool collected_ = false;
  static inline const engine::ProcessReset resetEvents_{[] { OnRuneCollected.Clear(); }};
};

}  // namespace Tavik
