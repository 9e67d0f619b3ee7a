#pragma once
// WhiteBabies: the rescue cage. Its children are caged white units (Baby with isWhite); the cage
// model (Prison) and a call-for-help sign stand beside them.
//
// The first collider on layer Baby carrying an enabled Baby that is not white opens it (once):
// the sign hides, the cage model blows apart, the cage's own trigger goes off; every caged unit
// among the cage's active descendants (hierarchy order) moves under the level's field, becomes a
// playable unit (Baby::BecomeBlueBaby with a delay of timeSpawn x max(d - 0.3, 0) / F, d its
// distance to the opener, F the farthest such distance), goes Running and joins the squad
// (counted on the HUD; the invisibility and giant runes apply); while the leader drives it is
// hidden; under a speed rune it gets that bonus. Then "level_{L}_save_mate", the sound "glass"
// and OnBabyRescure, also for a cage with no unit left in it.
// RescureEventTrigger relays every rescue to its editor-bound OnTrigger actions (subscribed each
// time it is enabled, unsubscribed when destroyed).
// Content ("WhiteBabies" fields): timeSpawn, helpGo; "RescureEventTrigger": OnTrigger.
// Main thread only.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/core/message.h"
#include "platform/data/fields.h"

class Prison;

namespace engine {
class Collider;
}

namespace Tavik {
class Baby;
}

class WhiteBabies : public engine::Component {
 public:
  static constexpr int kBabyLayer = 10;
  static constexpr float kNearDistance = 0.3f;
  static inline engine::Event<> OnBabyRescure;

  bool add = true;
  float timeSpawn = 0.5f;
  engine::ComponentHandle<Prison> prison;
  engine::ObjectHandle helpGo;

  template <class V>
  void Describe(V& v) {
    v("timeSpawn", timeSpawn);
    v("helpGo", helpGo);
  }

  // The largest straight distance from `posCollision` to any of `babies`; 0 for none.
  static float GetFarestBaby(const glm::vec3& posCollision, const std::vector<Tavik::Baby*>& babies);
  // The rescue by `opener` (the trigger calls it for a qualifying contact). False when refused.
  bool Rescue(Tavik::Baby& opener);
  // The caged units the rescue would free now (active descendants, hierarchy order).
  std::vector<Tavik::Baby*> CagedBabies() const;

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  static inline const engine::ProcessReset resetEvent_{[] { OnBabyRescure.Clear(); }};
};

class RescureEventTrigger : public engine::Component {
 public:
  engine::ActionList OnTrigger;
  template <class V>
  void Describe(V& v) {
    v("OnTrigger", OnTrigger);
  }
  void WhiteBabies_OnBabyRescure();

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Subscription> subs_;
};
