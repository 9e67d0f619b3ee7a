#include "platform/render/render_content.h"

#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderers.h"

namespace engine {

void RegisterRenderComponents(Registry& r) {
  r.AddComponent<Camera>("Camera");
  r.AddComponent<Light>("Light");
  r.AddComponent<MeshFilter>("MeshFilter");
  r.AddComponent<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
