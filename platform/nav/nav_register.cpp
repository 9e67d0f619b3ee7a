/*
 * Ties each navigation component type to a fixed string in the given registry; content refers to
 * the string, so a C++ rename is harmless while a changed string is not.
 */
#include "platform/nav/nav_register.h"

#include "platform/data/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_mesh_surface.h"

namespace engine {

void RegisterNavComponents(Registry& r) {
  r.AddComponent<NavMeshSurface>("NavMeshSurface");
  r.AddComponent<NavMeshModifier>("NavMeshModifier");
  r.AddComponent<NavMeshModifierVolume>("NavMeshModifierVolume");
  r.AddComponent<NavAgent>("NavAgent");
  r.AddComponent<NavObstacle>("NavObstacle");
  r.AddComponent<NavMeshLink>("NavMeshLink");
}

}  // namespace engine
