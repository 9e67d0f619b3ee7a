/*
 * Turns a preview object by dragging. OnUpdate runs press, drag and release in that order each
 * frame, and PointerOnPlane converts the pointer to a point on the plane fixed at the press.
 */
#include "meta/shop/rotate_character_ui.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace Tavik {

bool RotateCharacterUI::PointerOnPlane(glm::vec3& out) const {
  const engine::Camera* cam = camera.get();
  if (!cam) return false;
  const glm::vec2 p = engine::Input::pointerPosition();
  const engine::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.0f});
  const float facing = glm::dot(ray.direction, planeNormal);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::fabs(facing) < 1e-6f) return false;
  const float distance = glm::dot(planePoint - ray.origin, planeNormal) / facing;
  // The plane lies behind the ray's origin, so there is no point to report; out stays untouched.
  if (distance < 0.0f) return false;
  out = ray.GetPoint(distance);
  return true;
}

void RotateCharacterUI::OnUpdate() {
  engine::GameObject* preview = babyPreview.get();
  engine::Camera* cam = camera.get();
  if (!preview || !cam) return;
  if (engine::Input::GetPointerDown()) {
    const glm::vec2 p = engine::Input::pointerPosition();
    const engine::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.0f});
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, 100.0f, &hit, hitLayer, engine::QueryTriggers::Collide) &&
        hit.collider != nullptr && hit.collider == rotateBox.get()) {
      rotating = true;
      startEulerAngle = preview->transform().localEulerAngles();
      planePoint = preview->transform().position();
      planeNormal = glm::vec3(0.0f, 0.0f, 1.0f);
      glm::vec3 at;
      if (PointerOnPlane(at)) startHitPosition = at;
    }
  }
  if (rotating) {
    glm::vec3 at;
    // Measured from the press, not the last frame, so nothing accumulates: a drag from x 0.5 to
    // 0.2 at speed 10 adds 3 degrees. Without a plane point the preview returns to its starting
    // yaw.
    const float offset = PointerOnPlane(at) ? startHitPosition.x - at.x : 0.0f;
    preview->transform().SetLocalEulerAngles(startEulerAngle + glm::vec3(0.0f, 1.0f, 0.0f) * offset * moveSpeed);
  }
  // Cleared last, so the release frame still applies its rotation.
  if (engine::Input::GetPointerUp()) rotating = false;
}

}  // namespace Tavik
