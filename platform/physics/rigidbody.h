#pragma once
// Rigidbody: makes its object (and the colliders on it and below, down to the next Rigidbody)
// a simulated body.
//
// Usage:
//   auto& rb = obj->AddComponent<engine::Rigidbody>();
//   rb.SetIsKinematic(true);                   // follows its transform before each step
//   ...
//   rb.SetIsKinematic(false);                  // now simulated
//   rb.AddForce({0, 5, 0}, engine::ForceMode::Impulse);
//
// Dynamic bodies write their pose back to the transform after every physics step; setting the
// transform of a dynamic body teleports it at the next step. Kinematic bodies follow their
// transform before each step (their velocity follows from the move) and push dynamic bodies.
// Settings made while the body is not in the world (object inactive, component disabled) are
// kept and applied when it enters. Forces on a kinematic body or a body not in the world are
// ignored. The centre of mass is the object's origin.
//
// Content fields: "mass", "isKinematic", "useGravity", "drag", "angularDrag", "constraints" (the
// kFreeze* bits as an integer), through the setters (a bad mass is refused there, with a warning).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_world.h"

namespace engine {

class PhysicsSystem;

class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& w);
  glm::vec3 position() const;  // the body's pose (the transform's until it enters the world)
  glm::quat rotation() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Falls off linearly to 0 at `radius`; `upwardsModifier` lifts the push (see PhysicsWorld).
  void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  void Sleep();
  bool IsSleeping() const;
  void WakeUp();

  BodyId id() const { return id_; }

  template <class V>
  void Describe(V& v) {
    float m = mass_, d = drag_, ad = angularDrag_;
    bool k = isKinematic_, g = useGravity_;
    uint32_t c = constraints_;
    v("mass", m);
    v("isKinematic", k);
    v("useGravity", g);
    v("drag", d);
    v("angularDrag", ad);
    v("constraints", c);
    if (m != mass_) SetMass(m);
    if (k != isKinematic_) SetIsKinematic(k);
    if (g != useGravity_) SetUseGravity(g);
    if (d != drag_) SetDrag(d);
    if (ad != angularDrag_) SetAngularDrag(ad);
    if (c != constraints_) SetConstraints(c);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  BodyDesc Desc() const;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  uint32_t constraints_ = kFreezeNone;
  BodyId id_;
  uint64_t syncedVersion_ = 0;
};

}  // namespace engine
