#pragma once
// RotateCharacterUI: drag to turn the shop's 3D preview character about its up axis.
//
// Every frame: a pointer press whose ray from `camera` (at most 100 units, against hitLayer,
// triggers included) hits `rotateBox` starts a drag; while dragging, the preview's local yaw is
// its yaw at the press plus moveSpeed x (the press point's x - the pointer ray's x) on the plane
// through the preview facing the world forward axis; the release ends the drag. A press outside
// the box does nothing. Main thread only.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace Tavik {

class RotateCharacterUI : public engine::Component {
 public:
  engine::ComponentHandle<engine::Camera> camera;
  std::uint32_t hitLayer = 1u << 12;  // Result
  float moveSpeed = 10.0f;
  engine::ObjectHandle babyPreview;
  engine::ComponentHandle<engine::Collider> rotateBox;
  glm::vec3 startHitPosition{0.0f};
  glm::vec3 startEulerAngle{0.0f};
  bool rotating = false;
  glm::vec3 planePoint{0.0f};   // the drag plane: through the preview,
  glm::vec3 planeNormal{0.0f, 0.0f, 1.0f};  // facing the world forward axis

  template <class V>
  void Describe(V& v) {
    v("camera", camera);
    v("hitLayer", hitLayer);
    v("moveSpeed", moveSpeed);
    v("babyPreview", babyPreview);
    v("rotateBox", rotateBox);
  }

 protected:
  void OnUpdate() override;

 private:
  // Where the pointer's ray meets the drag plane, if it does.
  bool PointerOnPlane(glm::vec3& outPoint) const;
};

}  // namespace Tavik
