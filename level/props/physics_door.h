#pragma once
// Physics doors.
//
// ForceDoor: a door on a rigid body that something tagged "Block" knocks open: at the first
// collision with such an object (and only the first) the body gets an impulse of the normalised
// forceDirection x forceAmount at the door's position + localForcePosition (a world offset from
// the door), and "Collision Door" is logged.
// Content ("ForceDoor" fields): forceDirection, localForcePosition, forceAmount.
//
// FixPhysicDoor: when created, the collider on its object ignores collisions with each of
// ignoreColliders (a door that swings through the frame it hangs in).
// Content ("FixPhysicDoor" fields): ignoreColliders.
// Main thread only.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

class ForceDoor : public engine::Component {
 public:
  glm::vec3 forceDirection{0.0f, 0.0f, 1.0f};
  glm::vec3 localForcePosition{0.0f};
  float forceAmount = 0.3f;
  bool triggered = false;
  engine::ComponentHandle<engine::Rigidbody> rib;

  template <class V>
  void Describe(V& v) {
    v("forceDirection", forceDirection);
    v("localForcePosition", localForcePosition);
    v("forceAmount", forceAmount);
  }

  // Where the push is applied: the door's position + localForcePosition.
  glm::vec3 ForcePoint() const;
  // The first push (what a "Block" collision does); later calls do nothing. Returns whether it
  // pushed.
  bool Push();

 protected:
  void OnCreate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

class FixPhysicDoor : public engine::Component {
 public:
  engine::ComponentHandle<engine::Collider> thisCollider;
  std::vector<engine::ComponentHandle<engine::Collider>> ignoreColliders;

  template <class V>
  void Describe(V& v) {
    v("ignoreColliders", ignoreColliders);
  }

 protected:
  void OnCreate() override;
};
