#pragma once
// Spike traps.
//
// SpikeTrap: from its first frame, for as long as it lives (scaled time, default ease): the spike
// rises `high` along world up over moveDuration, stays up activeDuration, sinks back over
// moveDuration, stays down hideDuration, again (0.2 s up, 2 s raised, 0.2 s down, 2 s lowered by
// default). Content ("SpikeTrap" fields): spike, moveDuration, activeDuration, hideDuration, high.
//
// SpikeDamage: the spike's damage trigger: anything with an IDamage entering it takes (Normal,
// world up, 10000), squad units and enemies alike.
// Main thread only.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/sequence/sequence.h"

namespace engine {
class Collider;
}

class SpikeTrap : public engine::Component {
 public:
  enum class Phase { Rising, Up, Sinking, Down };

  engine::ObjectHandle spike;
  float moveDuration = 0.2f;
  float activeDuration = 2.0f;
  float hideDuration = 2.0f;
  float high = 1.0f;
  glm::vec3 startPos{0.0f};
  glm::vec3 endPos{0.0f};

  template <class V>
  void Describe(V& v) {
    v("spike", spike);
    v("moveDuration", moveDuration);
    v("activeDuration", activeDuration);
    v("hideDuration", hideDuration);
    v("high", high);
  }

  Phase CurrentPhase() const { return phase_; }
  // Scaled seconds until the current phase ends.
  float PhaseTimeLeft() const;

 protected:
  void OnStart() override;

 private:
  engine::Coroutine IE_Cycle();
  void Enter(Phase phase, float seconds);
  Phase phase_ = Phase::Down;
  double phaseEnd_ = 0.0;
};

class SpikeDamage : public engine::Component {
 public:
  static constexpr int kDamage = 10000;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};
