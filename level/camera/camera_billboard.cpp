/*
 * The object takes over the camera's orientation instead of aiming at the camera's position, so
 * billboards sharing a camera stay parallel to one another. OnStart settles the camera and the
 * rest position that OnUpdate then works from.
 */
#include "level/camera/camera_billboard.h"

#include "level/control/gameplay.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace Tavik {

void CameraBillboard::OnStart() {
  if (!cam) {
    Gameplay* gameplay = Gameplay::Instance();
    engine::Camera* levelCamera = gameplay != nullptr ? gameplay->Camera() : nullptr;
    if (levelCamera == nullptr) {
      gameObject().SetActive(false);
      return;
    }
    cam = engine::MakeHandle(levelCamera);
  }
  localStartPosition_ = transform().localPosition();
}

void CameraBillboard::OnUpdate() {
  engine::Camera* c = cam.get();
  // Checked on each update, since the camera can go away first; the object then keeps its last
  // pose.
  if (c == nullptr) return;
  engine::Transform& t = transform();
  const glm::quat r = c->transform().rotation();
  t.LookAt(t.position() + r * glm::vec3(0.0f, 0.0f, 1.0f), r * glm::vec3(0.0f, 1.0f, 0.0f));
  if (!BillboardX || !BillboardY || !BillboardZ) {
    glm::vec3 e = t.eulerAngles();
    if (!BillboardX) e.x = 0.0f;
    if (!BillboardY) e.y = 0.0f;
    if (!BillboardZ) e.z = 0.0f;
    t.SetEulerAngles(e);
  }
  // Going back to the rest position first keeps the offset from adding up frame after frame.
  t.SetLocalPosition(localStartPosition_);
  t.Translate(t.forward() * OffsetToCamera, /*relativeToSelf*/ false);
}

}  // namespace Tavik
