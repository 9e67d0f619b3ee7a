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
//
// Content fields: every joint reads "connectedBody" (the path of an object with a Rigidbody in
// the same file; null or missing: the world), "anchor", "axis", "enableCollision";
// CharacterJoint adds "swingAxis", "lowTwistLimit", "highTwistLimit", "swing1Limit",
// "swing2Limit"; HingeJoint "useLimits", "minLimit", "maxLimit" (degrees). Changed settings mark
// the joint dirty; unchanged ones leave it alone (saving does not rebuild the joint).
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
  // True when the joint was given a connected body (even one that is gone since).
  bool hasConnectedBody() const { return !(connected_.id() == HandleId{}); }

  template <class V>
  void Describe(V& v) {
    DescribeJoint(v, [](V&, JointDesc&) {});
  }

 protected:
  explicit Joint(JointType type) { desc_.type = type; }
  // The common fields, then `more(v, desc_)` for the subclass's own; marks the joint dirty when
  // anything changed. The connected body is read straight into the handle (resolved once the
  // whole file exists).
  template <class V, class More>
  void DescribeJoint(V& v, More&& more) {
    const JointDesc before = desc_;
    const HandleId connectedBefore = connected_.id();
    v("connectedBody", connected_);
    v("anchor", desc_.anchor);
    v("axis", desc_.axis);
    v("enableCollision", desc_.enableCollision);
    more(v, desc_);
    const JointDesc& d = desc_;
    if (!(connected_.id() == connectedBefore) || d.anchor != before.anchor || d.axis != before.axis ||
        d.enableCollision != before.enableCollision || d.swingAxis != before.swingAxis ||
        d.lowTwistLimit != before.lowTwistLimit || d.highTwistLimit != before.highTwistLimit ||
        d.swing1Limit != before.swing1Limit || d.swing2Limit != before.swing2Limit ||
        d.useLimits != before.useLimits || d.minLimit != before.minLimit || d.maxLimit != before.maxLimit)
      MarkDirty();
  }
  void OnEnable() override;
  void OnDisable() override;
  JointDesc desc_;

 private:
  friend class PhysicsSystem;
  ComponentHandle<Rigidbody> connected_;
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
  template <class V>
  void Describe(V& v) {
    DescribeJoint(v, [](V& w, JointDesc& d) {
      w("swingAxis", d.swingAxis);
      w("lowTwistLimit", d.lowTwistLimit);
      w("highTwistLimit", d.highTwistLimit);
      w("swing1Limit", d.swing1Limit);
      w("swing2Limit", d.swing2Limit);
    });
  }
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
  template <class V>
  void Describe(V& v) {
    DescribeJoint(v, [](V& w, JointDesc& d) {
      w("useLimits", d.useLimits);
      w("minLimit", d.minLimit);
      w("maxLimit", d.maxLimit);
    });
  }
};

class FixedJoint final : public Joint {
 public:
  FixedJoint() : Joint(JointType::Fixed) {}
};

}  // namespace engine
