/*
 * Holds non-owning lists of the cameras, renderers, lights and particle systems registered with a
 * world, and hands itself to a drawing backend once a frame. OnAnimate steps the particles;
 * OnRender runs the backend, publishing it in gActiveBackend meanwhile so that the static
 * Graphics::Blit can reach it. Registration writes both the list and the component's back pointer,
 * and OnComponentDestroyed clears them.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/guard.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"

namespace engine {
namespace {
RenderBackend* gActiveBackend = nullptr;  // set while a backend renders a frame
}

RenderSystem& RenderSystem::Of(World& world) {
  if (auto* rs = world.GetSystem<RenderSystem>()) return *rs;
  return world.AddSystem(std::make_unique<RenderSystem>());
}

RenderSystem* RenderSystem::Current() {
  World* w = World::Current();
  return w ? &Of(*w) : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

std::vector<Camera*> RenderSystem::SortedCameras() const {
  std::vector<Camera*> out = cameras_;
  // Sorts a copy, leaving the member list in registration order. Depths 1, 0, 0 with creation
  // indices 3, 7, 5 come out as 5, 7, 3.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->creationIndex() < b->creationIndex();
  });
  return out;
}

Light* RenderSystem::MainLight() const {
  Light* best = nullptr;
  for (Light* l : lights_) {
    if (l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
    // Strictly greater, so of equally bright lights the one registered first wins.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

// Add skips a pointer already listed, so registering twice leaves one entry. Unregister clears the
// back pointer only if it names this system, which keeps a later registration elsewhere intact.
#define ENGINE_RS_REGISTRY(Type, list)                  \
  void RenderSystem::Register(Type* p) {                \
    Add(list, p);                                       \
    p->registeredIn_ = this;                            \
  }                                                     \
  void RenderSystem::Unregister(Type* p) {              \
    Remove(list, p);                                    \
    if (p->registeredIn_ == this) p->registeredIn_ = nullptr; \
  }
ENGINE_RS_REGISTRY(Camera, cameras_)
ENGINE_RS_REGISTRY(Renderer, renderers_)
ENGINE_RS_REGISTRY(Light, lights_)
ENGINE_RS_REGISTRY(ParticleSystem, particles_)
#undef ENGINE_RS_REGISTRY

void RenderSystem::OnAnimate(float dt) {
  // Snapshot: a particle system's step never adds systems, but game hooks could disable one.
  const std::vector<ParticleSystem*> systems = particles_;
  for (ParticleSystem* ps : systems) {
    // Compares addresses without touching the object, which may be gone by now if an earlier step
    // removed it.
    if (std::find(particles_.begin(), particles_.end(), ps) == particles_.end()) continue;
    ps->Step(dt);
  }
}

void RenderSystem::OnRender() {
  if (!backend_) return;
  gActiveBackend = backend_.get();
  Guarded("RenderSystem::OnRender", [&] { backend_->RenderFrame(*this); });
  // From here on Blit does nothing until the next frame.
  gActiveBackend = nullptr;
  ++framesRendered_;
}

void RenderSystem::OnComponentDestroyed(Component& component) {
  if (auto* c = dynamic_cast<Camera*>(&component)) Unregister(c);
  if (auto* r = dynamic_cast<Renderer*>(&component)) Unregister(r);
  if (auto* l = dynamic_cast<Light*>(&component)) Unregister(l);
  if (auto* p = dynamic_cast<ParticleSystem*>(&component)) Unregister(p);
}

void Graphics::Blit(RenderTexture* src, RenderTexture* dst, Material* material) {
  if (gActiveBackend) gActiveBackend->Blit(src, dst, material);
}

}  // namespace engine
