#pragma once
// Registers the navigation components with a content registry, so scenes and templates can
// name them: "NavMeshSurface", "NavMeshModifier", "NavMeshModifierVolume", "NavAgent",
// "NavObstacle", "NavMeshLink". Call once at start-up (not from a static initialiser).
namespace engine {
class Registry;
void RegisterNavComponents(Registry& registry);
}  // namespace engine
