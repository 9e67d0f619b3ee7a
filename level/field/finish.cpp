/*
 * Reads the finish position afresh on each call, caching nothing.
 */
#include "level/field/finish.h"

#include "platform/core/game_object.h"

glm::vec3 Finish::FinishPos() const {
  if (engine::GameObject* p = finishPos.get()) return p->transform().position();
  return transform().position();
}
