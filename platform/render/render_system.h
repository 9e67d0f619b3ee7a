#pragma once
// engine::RenderSystem: the world's registry of cameras, renderers, lights and particle
// systems, and its link to the GPU backend.
//
// Components register themselves when enabled (RenderSystem::Of(world) adds the system to a
// world on first use), so headless worlds track them too. Each frame:
//   OnAnimate (frame step 7): particle systems step by the scaled delta time.
//   OnRender  (frame step 9): when a backend is attached (windowed builds), it draws every
//             enabled camera in depth order, raises OnCameraRendered / OnCameraImage on the
//             camera's object, then the 2D drawers (Renderer2D) on top, and presents.
// Headless, nothing is drawn and no camera hooks run.
//
// Usage (app):
//   auto& rs = engine::RenderSystem::Of(world);
//   rs.SetBackend(std::make_unique<engine::GlRenderer>(window));   // engine_render_gl
// Post effects call engine::Graphics::Blit inside OnCameraImage.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/world_system.h"

namespace engine {

class Camera;
class Renderer;
class Light;
class ParticleSystem;
class RenderTexture;
class Material;
class World;
class RenderSystem;

// Implemented by the GL backend.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void RenderFrame(RenderSystem& system) = 0;
  // Copies src to dst through the material (nullptr: plain copy). nullptr src/dst: the screen.
  virtual void Blit(RenderTexture* src, RenderTexture* dst, Material* material) = 0;
};

class RenderSystem final : public WorldSystem {
 public:
  // The world's render system, added on first use.
  static RenderSystem& Of(World& world);
  // The render system of World::Current(), or nullptr.
  static RenderSystem* Current();

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* backend() const { return backend_.get(); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  std::vector<Camera*> SortedCameras() const;  // depth, then creation order
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  // The brightest enabled directional light, or nullptr.
  Light* MainLight() const;

  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(Renderer* r);
  void Unregister(Renderer* r);
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);

  void OnAnimate(float dt) override;
  void OnRender() override;
  void OnComponentDestroyed(Component& component) override;

  uint64_t framesRendered() const { return framesRendered_; }

 private:
  template <class T>
  static void Add(std::vector<T*>& v, T* p) {
    for (T* q : v)
      if (q == p) return;
    v.push_back(p);
  }
  template <class T>
  static void Remove(std::vector<T*>& v, T* p) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == p) {
        v.erase(v.begin() + long(i));
        return;
      }
  }
  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  uint64_t framesRendered_ = 0;
};

// Copies through a material into a render texture (or the screen when dst is null); only
// meaningful inside OnCameraImage while a backend renders; a no-op headless.
struct Graphics {
  static void Blit(RenderTexture* src, RenderTexture* dst, Material* material = nullptr);
};

}  // namespace engine
