#pragma once
// Content checks of the enemies in a built level (the level check runs them after the field's
// set-up, with the level's navigation mesh built):
//   - every vision sector (ArcView) has at least one step (n >= 1) and a non-zero world scale,
//     else it could see and draw nothing;
//   - every point of a guard's or gunman's patrol and alarm routes lies within kRouteSnap of the
//     walkable ground of set-up (the guard snaps its points onto it; one farther off could never
//     be reached): cut the grass along the route.
// Each problem is an error naming the file, the object's path from the level's root and the field.
#include <string>

#include "platform/data/content_error.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Tavik {

void ValidateEnemies(const engine::GameObject& levelRoot, engine::World& world, const std::string& file,
                     engine::ContentStatus& ioStatus);

}  // namespace Tavik
