#pragma once
// Registers the render and audio components that content files may name:
//   "Camera", "Light", "MeshFilter" ({"primitive": "Capsule"}), "MeshRenderer"
//   ({"shader": "Lit", "color": "#F0E8D8", "sortingOrder": 0}).
// Call from the app's registration list: engine::RegisterRenderComponents(registry).
namespace engine {
class Registry;
void RegisterRenderComponents(Registry& registry);
}  // namespace engine
