#pragma once
// Registers the render components that content files may name:
//   "Camera", "Light", "MeshFilter" ({"primitive": "Capsule"}), "MeshRenderer"
//   ({"shader": "Lit", "color": "#F0E8D8", "sortingOrder": 0}), "SpriteRenderer", "ParticleSystem",
//   "LineRenderer", "TextMesh" (their fields are listed in renderers.h, particle_system.h,
//   line_renderer.h and text_mesh.h). SpriteRenderer names its sprite; the UI registration
//   installs the lookup (SpriteRenderer::SetSpriteSource).
// Call from the app's registration list: engine::RegisterRenderComponents(registry).
namespace engine {
class Registry;
void RegisterRenderComponents(Registry& registry);
}  // namespace engine
