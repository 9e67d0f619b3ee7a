/*
 * Binds each render component type to the name that content files use for it, in one function that
 * fills the registry passed in.
 */
#include "platform/render/render_content.h"

#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/text_mesh.h"

namespace engine {

void RegisterRenderComponents(Registry& r) {
  // The string is the key written in content files, so renaming one breaks files that use it.
  r.AddComponent<Camera>("Camera");
  r.AddComponent<Light>("Light");
  r.AddComponent<MeshFilter>("MeshFilter");
  r.AddComponent<MeshRenderer>("MeshRenderer");
  r.AddComponent<SpriteRenderer>("SpriteRenderer");
  r.AddComponent<ParticleSystem>("ParticleSystem");
  r.AddComponent<LineRenderer>("LineRenderer");
  r.AddComponent<TextMesh>("TextMesh");
}

}  // namespace engine
