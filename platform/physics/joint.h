#pragma once
// Joints between the Rigidbody on the joint's object and a connected Rigidbody (or the world).
//
// Usage (a ragdoll limb):
//   auto& j = forearm->AddComponent<engine::CharacterJoint>();
//   j.SetConnectedBody(upperArm->GetComponent<engine::Rigidbody>());
//   j.SetAnchor({0, 0.2f, 0});                // in the forearm's local space
//   j.SetAxis({0, 1, 0}); j.SetSwingAxis({1, 0, 0});
//   j.SetSwing1Limit(30); j.SetSwing2Limit(30);   // degrees
//
// The connected side's frame is taken from the two bodies' poses when the joint enters the
// world; any setter re-reads the frames from the current poses at the next physics step.
// A joint whose own object has no enabled Rigidbody, or whose connected body is not in the
// world, stays out of the world (and joins when both are there).
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Joint : public Component {
 public:
  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  const glm::vec3& anchor() const { return desc_.anchor; }
  void SetAnchor(const glm::vec3& a) { desc_.anchor = a; MarkDirty(); }
  const glm::vec3& axis() const { return desc_.axis; }
  void SetAxis(const glm::vec3& a) { desc_.axis = a; MarkDirty(); }
  bool enableCollision() const { return desc_.enableCollision; }
  void SetEnableCollision(bool e) { desc_.enableCollision = e; MarkDirty(); }
  // Re-reads both frames from the bodies' current poses at the next step.
  void MarkDirty() { dirty_ = true; }
  JointId id() const { return id_; }

 protected:
  explicit Joint(JointType type) { desc_.type = type; }
  void OnEnable() override;
  void OnDisable() override;
  JointDesc desc_;

 private:
  friend class PhysicsSystem;
  ComponentHandle<Rigidbody> connected_;
  bool hasConnected_ = false;
  JointId id_;
  bool dirty_ = true;
};

// Cone-twist joint: twist about `axis`, swing about `swingAxis` (swing1) and about the axis
// perpendicular to both (swing2). The twist range is symmetric: the larger magnitude of the
// low and high twist limits is used.
class CharacterJoint final : public Joint {
 public:
  CharacterJoint() : Joint(JointType::Character) {}
  const glm::vec3& swingAxis() const { return desc_.swingAxis; }
  void SetSwingAxis(const glm::vec3& a) { desc_.swingAxis = a; MarkDirty(); }
  float lowTwistLimit() const { return desc_.lowTwistLimit; }
  void SetLowTwistLimit(float d) { desc_.lowTwistLimit = d; MarkDirty(); }
  float highTwistLimit() const { return desc_.highTwistLimit; }
  void SetHighTwistLimit(float d) { desc_.highTwistLimit = d; MarkDirty(); }
  float swing1Limit() const { return desc_.swing1Limit; }
  void SetSwing1Limit(float d) { desc_.swing1Limit = d; MarkDirty(); }
  float swing2Limit() const { return desc_.swing2Limit; }
  void SetSwing2Limit(float d) { desc_.swing2Limit = d; MarkDirty(); }
};

class HingeJoint final : public Joint {
 public:
  HingeJoint() : Joint(JointType::Hinge) {}
  bool useLimits() const { return desc_.useLimits; }
  void SetUseLimits(bool u) { desc_.useLimits = u; MarkDirty(); }
  float minLimit() const { return desc_.minLimit; }
  float maxLimit() const { return desc_.maxLimit; }
  void SetLimits(float minDegrees, float maxDegrees) {
    desc_.minLimit = minDegrees;
    desc_.maxLimit = maxDegrees;
    MarkDirty();
  }
};

class FixedJoint final : public Joint {
 public:
  FixedJoint() : Joint(JointType::Fixed) {}
};

}  // namespace engine
