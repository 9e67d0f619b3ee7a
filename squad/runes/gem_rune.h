#pragma once
// GemRune: the gem cache, an environment pickup (not a Rune). A heap of gems (gemGroup, ordinary
// gem pickups of the level) lies hidden, shrunk to nothing, until a unit touches the cache.
//
// When created it remembers the heap's local scale x, shrinks the heap to zero and is ready to
// open canTakeDuration (scaled) later. A collider tagged "Baby" touching it while it is ready:
// "level_{L}_enviroment_gemrune", the trigger off, the heap grows back in scaleDuration, and the
// grass within radius (world scale x x the sphere's radius) is cut (Field::Carve, which shows the
// grass effect and rebuilds the navigation where it cut). It opens once.
// Content ("GemRune" fields): collider, gemGroup, scaleDuration, canTakeDuration.
// Main thread only.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

namespace Tavik {

class GemRune : public engine::Component {
 public:
  engine::ComponentHandle<engine::SphereCollider> collider;
  engine::ObjectHandle gemGroup;
  float scaleDuration = 0.5f;
  float canTakeDuration = 1.0f;
  float scale = 1.0f;
  bool canTake = false;

  template <class V>
  void Describe(V& v) {
    v("collider", collider);
    v("gemGroup", gemGroup);
    v("scaleDuration", scaleDuration);
    v("canTakeDuration", canTakeDuration);
  }

  float radius() const;
  bool Opened() const { return opened_; }
  // The opening (the trigger calls it for a unit). False when not ready or opened already.
  bool Open();

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool opened_ = false;
};

}  // namespace Tavik
