/*
 * Steps an index through the position list, which stays past the end after a finished run until a
 * caller resets it.
 */
#include "level/props/move_path.h"

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

// playing drops before the listeners run, so a run started by a listener is not cleared here.
void MovePath::Complete() {
  playing = false;
  if (OnComplete) OnComplete();
  onComplete.Invoke();
}

void MovePath::Play() {
  playing = true;
  if (moveIndex < 0) moveIndex = 0;
  if (static_cast<std::size_t>(moveIndex) >= positions.size()) Complete();
}

void MovePath::OnUpdate() {
  if (!playing) return;
  if (static_cast<std::size_t>(moveIndex) >= positions.size()) {
    Complete();
    return;
  }
  const glm::vec3 target = positions[static_cast<std::size_t>(moveIndex)];
  engine::Transform& t = transform();
  const glm::vec3 here = t.position();
  const float gap = glm::distance(here, target);
  if (gap <= stepDistance) {
    ++moveIndex;
    if (static_cast<std::size_t>(moveIndex) >= positions.size()) Complete();
    return;
  }
  const float step = speed * world().time().deltaTime();
  // A gap of 0.02 with a step of 0.05 lands exactly on the target; the index advances at the next
  // update.
  t.SetPosition(step >= gap ? target : here + (target - here) / gap * step);
  t.LookAt(target);
}
