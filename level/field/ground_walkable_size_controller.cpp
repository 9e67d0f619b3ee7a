/*
 * Hides or shifts the two side strips, skipping a strip whose handle yields no object.
 */
#include "level/field/ground_walkable_size_controller.h"

#include "platform/core/game_object.h"

void GroundWalkableSizeController::ClearNotWalkablSide() {
  if (engine::GameObject* l = leftGround.get()) l->SetActive(false);
  if (engine::GameObject* r = rightGround.get()) r->SetActive(false);
}

void GroundWalkableSizeController::UpdateScale(float scale) {
  // Scale 0.5 gives d = 1.2 and scale 1 gives 0. The shift adds to the current position, so a
  // second call with 0.5 brings the total to 2.4.
  const float d = (1.0f - scale) * 4.8f * 0.5f;
  if (engine::GameObject* l = leftGround.get()) {
    engine::Transform& t = l->transform();
    t.SetLocalPosition(t.localPosition() + glm::vec3(d, 0.0f, 0.0f));
  }
  if (engine::GameObject* r = rightGround.get()) {
    engine::Transform& t = r->transform();
    t.SetLocalPosition(t.localPosition() - glm::vec3(d, 0.0f, 0.0f));
  }
}
