/*
 * Hides the stars on creation, then reveals them one by one by index; nothing here hides a shown
 * star again.
 */
#include "level/field/bus_star.h"

#include "platform/core/game_object.h"

namespace Tavik {

void BusStar::OnCreate() {
  for (const engine::ObjectHandle& s : stars)
    if (engine::GameObject* o = s.get()) o->SetActive(false);
}

void BusStar::ShowStar(int index) {
  if (index < 0 || index >= static_cast<int>(stars.size())) return;
  if (engine::GameObject* o = stars[static_cast<std::size_t>(index)].get()) o->SetActive(true);
}

}  // namespace Tavik
