/*
 * Saves, restores, freezes and releases the jointed bones of an antenna, using two pose arrays
 * that run parallel to the joint list. Creation fills the arrays and enabling writes them back to
 * the bones. Freezing overwrites them with the pose of that moment, so a later release starts from
 * there. Release runs as a coroutine and takes effect only at the end of the frame.
 */
#include "squad/units/baby_antenna.h"

#include "platform/core/game_object.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace Tavik {

void BabyAntenna::OnCreate() {
  myParent = transform().parent();
  rotations.clear();
  positions.clear();
  for (const auto& h : joints) {
    engine::CharacterJoint* j = h.get();
    // A missing joint still gets an entry (identity rotation, zero position), so index i means the
    // same joint in all three lists.
    rotations.push_back(j ? j->transform().localRotation() : glm::quat(1, 0, 0, 0));
    positions.push_back(j ? j->transform().localPosition() : glm::vec3(0.0f));
  }
}

void BabyAntenna::RestorePoses() {
  for (std::size_t i = 0; i < joints.size() && i < rotations.size() && i < positions.size(); ++i) {
    engine::CharacterJoint* j = joints[i].get();
    if (!j) continue;
    j->transform().SetLocalRotation(rotations[i]);
    j->transform().SetLocalPosition(positions[i]);
    // The joint re-reads its frame from the pose it is given.
    j->SetAxis(j->axis());
    j->SetSwingAxis(j->swingAxis());
  }
}

void BabyAntenna::OnEnable() { RestorePoses(); }

void BabyAntenna::DisablePhysics() {
  physics_ = false;
  for (std::size_t i = 0; i < joints.size() && i < rotations.size() && i < positions.size(); ++i)
    if (engine::CharacterJoint* j = joints[i].get()) {
      rotations[i] = j->transform().localRotation();
      positions[i] = j->transform().localPosition();
    }
  for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetIsKinematic(true);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->Sleep();
  }
}

void BabyAntenna::EnablePhysics() {
  if (!gameObject().activeInHierarchy()) return;
  engine::StartSequence(*this, IE_EnablePhysics(), "IE_EnablePhysics");
}

engine::Coroutine BabyAntenna::IE_EnablePhysics() {
  co_await engine::EndOfFrame{};
  // After DisablePhysics the bodies are still kinematic here, so the joints take their frames from
  // the stored pose before the simulation moves anything.
  RestorePoses();
  // The root bone stays carried by the head; the bones hanging from it swing again.
  for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
    if (body->GetComponent<engine::CharacterJoint>()) body->SetIsKinematic(false);
  // Set only now, so PhysicsEnabled() keeps answering false while the coroutine waits.
  physics_ = true;
}

}  // namespace Tavik
