#pragma once
// Doors that open and close the squad's way.
//
// Door: a sliding wing on a fixed cycle for as long as it lives, from its first frame (waits on
// scaled time):
//   open    navObject hidden; the navigation mesh rebuilt around the wing (radius 2); the wing
//           slides to endWing's position over time_animation (default ease)
//   wait    time_period
//   close   the wing slides back over time_animation; navObject shown; rebuilt around the wing
//   wait    time_period; again
// With the defaults (3, 0.2) the door is open from 0.2 s to 3.2 s, closed from 3.4 s to 6.4 s, ...
// Content ("Door" fields): wing, endWing, navObject (the blocker shown while closed: a
// navigation volume that takes the doorway off the mesh), time_period, time_animation.
//
// CardDoor: a door that sinks into the ground when a squad unit carrying a door card walks into
// its trigger (the entering object tagged "Baby" with a Baby that HasCardOpenDoor): the card is
// spent (Baby.SpendOpenDoorCard), `model` sinks by the height of the door's own box collider (its
// size y x world scale y) over moveDuration; then model and block are hidden, the mesh is rebuilt
// around the door (radius 2) and boxCollider (if any) is switched off. It opens once: a second
// card carrier walking in while it sinks keeps its card.
// Content ("CardDoor" fields): model, block, moveDuration, boxCollider.
// Main thread only.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/sequence/sequence.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

class Door : public engine::Component {
 public:
  static constexpr float kRebuildRadius = 2.0f;
  enum class Phase { Opening, Open, Closing, Closed };

  engine::ObjectHandle wing;
  engine::ObjectHandle endWing;
  engine::ObjectHandle navObject;
  float time_period = 3.0f;
  float time_animation = 0.2f;
  glm::vec3 startPos{0.0f};
  glm::vec3 endPos{0.0f};

  template <class V>
  void Describe(V& v) {
    v("wing", wing);
    v("endWing", endWing);
    v("navObject", navObject);
    v("time_period", time_period);
    v("time_animation", time_animation);
  }

  Phase CurrentPhase() const { return phase_; }
  // Open: the wing has arrived at endPos and stays there for the rest of the wait.
  bool IsOpen() const { return phase_ == Phase::Open; }
  // Scaled seconds until the current phase ends (the open wait's end: the wing starts closing).
  float PhaseTimeLeft() const;

 protected:
  void OnStart() override;

 private:
  engine::Coroutine IE_Cycle();
  void Rebuild();
  Phase phase_ = Phase::Closed;
  double phaseEnd_ = 0.0;
};

namespace Tavik {

class CardDoor : public engine::Component {
 public:
  static constexpr float kRebuildRadius = 2.0f;

  engine::ObjectHandle model;
  engine::ObjectHandle block;
  float moveDuration = 1.0f;
  engine::ComponentHandle<engine::BoxCollider> boxCollider;

  template <class V>
  void Describe(V& v) {
    v("model", model);
    v("block", block);
    v("moveDuration", moveDuration);
    v("boxCollider", boxCollider);
  }

  // Sinks the door (once); the trigger calls it for a card carrier.
  void Open();
  bool Opening() const { return opening_; }
  bool Opened() const { return opened_; }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool opening_ = false;
  bool opened_ = false;
};

}  // namespace Tavik
