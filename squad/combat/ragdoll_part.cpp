/*
 * Builds one bone's body, collider and joint from authored values when its object is created,
 * reusing a body or collider already there.
 */
#include "squad/combat/ragdoll_part.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace Tavik {

void RagdollPart::OnCreate() {
  engine::GameObject& o = gameObject();
  engine::Rigidbody* body = o.GetComponent<engine::Rigidbody>();
  if (!body) body = &o.AddComponent<engine::Rigidbody>();
  body->SetMass(mass);
  // Staying kinematic holds the authored pose until DeadBody::Hit releases it.
  body->SetIsKinematic(true);
  if (!o.GetComponent<engine::Collider>()) {
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    capsule.SetCenter(center);
  }
  engine::GameObject* other = connectedBody.get();
  engine::Rigidbody* otherBody = other ? other->GetComponent<engine::Rigidbody>() : nullptr;
  // No joint is made if the other object has no body yet, so that part must be created first. A
  // body is never joined to itself.
  if (otherBody && otherBody != body) {
    auto& joint = o.AddComponent<engine::CharacterJoint>();
    joint.SetConnectedBody(otherBody);
    joint.SetAnchor(anchor);
    joint.SetAxis({0.0f, 1.0f, 0.0f});
    joint.SetSwingAxis({1.0f, 0.0f, 0.0f});
    // A twistLimit of 20 allows -20 to 20.
    joint.SetLowTwistLimit(-twistLimit);
    joint.SetHighTwistLimit(twistLimit);
    joint.SetSwing1Limit(swing1Limit);
    joint.SetSwing2Limit(swing2Limit);
  }
}

}  // namespace Tavik
