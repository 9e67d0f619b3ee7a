#pragma once
// Internal: geometry collection from the render and physics components (each in its own
// file, compiled only when that area is part of the build).
#include <vector>

#include "platform/core/game_object.h"
#include "platform/nav/nav_types.h"

namespace engine::navcollect {
// Appends the object's mesh filters' meshes (world frame).
void RenderMeshes(GameObject& object, std::vector<NavBuildSource>& out);
// Appends the object's enabled solid colliders.
void PhysicsColliders(GameObject& object, std::vector<NavBuildSource>& out);
}  // namespace engine::navcollect
