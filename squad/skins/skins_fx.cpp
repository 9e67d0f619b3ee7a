/*
 * Switches each effect object by exact name match, skipping handles that resolve to nothing.
 */
#include "squad/skins/skins_fx.h"

#include "platform/core/game_object.h"

void SkinsFx::TryActive(std::string_view skinName) {
  for (const engine::ObjectHandle& fx : fxs)
    if (engine::GameObject* o = fx.get()) o->SetActive(o->name() == skinName);
}
