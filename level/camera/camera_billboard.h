#pragma once
// CameraBillboard: turns its object to face the same way as the level camera
// (Gameplay::Camera) and pushes it along its own forward by OffsetToCamera.
//
// Once before the first frame: without a level controller (or its camera) the object switches
// itself off; else it remembers its local position and takes the level camera.
// Every frame: look along the camera's forward with the camera's up; when any Billboard flag is
// off, the Euler angles of that rotation get 0 on each switched-off axis (BillboardY alone: a
// turn about the vertical axis only); the local position goes back to the remembered one, then
// the object moves by forward * OffsetToCamera (negative: nearer the camera).
// `cam` may be set before the first frame (tests, tools) to skip the level-controller lookup.
// Main thread only.
#include "platform/core/component.h"
#include "platform/core/handle.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace Tavik {

class CameraBillboard : public engine::Component {
 public:
  bool BillboardX = true;
  bool BillboardY = true;
  bool BillboardZ = true;
  float OffsetToCamera = 0.0f;
  engine::ComponentHandle<engine::Camera> cam;

  template <class V>
  void Describe(V& v) {
    v("BillboardX", BillboardX);
    v("BillboardY", BillboardY);
    v("BillboardZ", BillboardZ);
    v("OffsetToCamera", OffsetToCamera);
  }

  const glm::vec3& localStartPosition() const { return localStartPosition_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  glm::vec3 localStartPosition_{0.0f};
};

}  // namespace Tavik
