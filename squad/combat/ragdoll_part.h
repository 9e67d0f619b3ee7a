#pragma once
// RagdollPart: one authored bone of a ragdoll corpse. When its object is first activated it
// builds its physics: a kinematic Rigidbody of `mass`, a capsule collider (radius, height,
// centre) and, when `connectedBody` names another part, a cone-twist joint to that part's body
// (anchor in this part's local space, twist about local y, swing limits in degrees). Parents
// are created before children, so a part joined to its parent finds the parent's body.
// DeadBody collects the parts' bodies in hierarchy order when its own list is empty.
// Content ("RagdollPart" fields): mass, radius, height, center, connectedBody, anchor,
// swing1Limit, swing2Limit, twistLimit.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace Tavik {

class RagdollPart : public engine::Component {
 public:
  static constexpr int kCreateOrder = -60;

  float mass = 1.0f;
  float radius = 0.1f;
  float height = 0.3f;
  glm::vec3 center{0.0f};
  engine::ObjectHandle connectedBody;
  glm::vec3 anchor{0.0f};
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;
  float twistLimit = 20.0f;

  template <class V>
  void Describe(V& v) {
    v("mass", mass);
    v("radius", radius);
    v("height", height);
    v("center", center);
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("swing1Limit", swing1Limit);
    v("swing2Limit", swing2Limit);
    v("twistLimit", twistLimit);
  }

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
