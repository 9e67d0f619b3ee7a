#pragma once
// Internal: geometry collection from the render and physics components (each in its own
// file, compiled only when that area is part of the build).
#include <vector>

#include "platform/core/game_object.h"
#include "platform/nav/nav_types.h"

namespace engine::navcollect {
// Appends the mesh of a mesh filter (world frame); false when `component` is no mesh filter.
bool RenderMesh(Component& component, std::vector<NavBuildSource>& out);
// Appends an enabled solid collider; false when `component` is no collider.
bool PhysicsCollider(Component& component, std::vector<NavBuildSource>& out);
// Whether the component is a mesh filter / a collider (type tests only, for the type cache).
bool IsRenderMesh(const Component& component);
bool IsPhysicsCollider(const Component& component);
}  // namespace engine::navcollect
