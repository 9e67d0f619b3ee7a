#pragma once
// BabyAntenna: the jointed bones of a unit's antenna (character joints on rigid bodies).
//
// When created it remembers its parent and each joint's local rotation and position. When
// enabled it puts the joints back there and has each joint re-read its frame (axis and swing
// axis assigned again). DisablePhysics (the giant form) stores the joints' current local poses
// and makes every rigid body below the antenna kinematic, asleep and still. EnablePhysics waits
// for the end of the frame (when the antenna is active) and then lets the bodies swing again
// from the stored poses.
// Content ("BabyAntenna" fields): joints.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sequence/sequence.h"

namespace engine {
class CharacterJoint;
class Transform;
}  // namespace engine

namespace Tavik {

class BabyAntenna : public engine::Component {
 public:
  std::vector<engine::ComponentHandle<engine::CharacterJoint>> joints;
  std::vector<glm::quat> rotations;
  std::vector<glm::vec3> positions;
  engine::Transform* myParent = nullptr;

  template <class V>
  void Describe(V& v) {
    v("joints", joints);
  }

  void DisablePhysics();
  void EnablePhysics();
  bool PhysicsEnabled() const { return physics_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void RestorePoses();
  engine::Coroutine IE_EnablePhysics();
  bool physics_ = true;
};

}  // namespace Tavik
