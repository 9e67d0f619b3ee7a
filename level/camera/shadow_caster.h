#pragma once
// ShadowCaster and SimpleShadowCaster: put on a second camera that looks from the light. Each
// draws the scene with a replacement shader into a 1024 x 512 render texture shared by every
// instance of its class, and after that camera renders publishes the texture and the light's
// projection as global shader values.
//
//   lightCamera.AddComponent<ShadowCaster>();        // "Depth" replacement shader by default
//   // shaders read "_ShadowMatrix", "_ShadowTex", "_ShadowBias", "_OneMinusShadowStrength"
//   lightCamera.AddComponent<SimpleShadowCaster>();  // "_ShadowMatrix", "_ShadowTex", "_ShadowStrength"
//
// When enabled (UpdateResources): the camera on the same object takes `shader` as its
// replacement shader with an empty tag (every object is drawn with it); the class's texture is
// made when there is none or its width is not 1024 (ShadowCaster: 16-bit depth, Depth format,
// point filtering; SimpleShadowCaster: no depth buffer, ARGB32, bilinear; both clamp, no
// mipmaps), and becomes the camera's target. A second instance, or a second enable, reuses it.
// After the camera renders (only while enabled): M = bias * projection * world-to-camera, where
// bias maps clip space to texture space (0.5 scale, 0.5 offset on x, y, z); "_ShadowMatrix" = M,
// "_ShadowTex" = the texture; ShadowCaster publishes "_ShadowBias" = shadowBias and
// "_OneMinusShadowStrength" = 1 - 0.5 * shadowStrength; SimpleShadowCaster "_ShadowStrength" =
// 0.5 * shadowStrength. A shader name that finds no shader logs once and leaves the camera
// drawing normally. Global namespace. Main thread only.
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace shadow_detail {
// Clip space (-1..1) to texture space (0..1) on x, y and z.
glm::mat4 ClipToTextureBias();
}  // namespace shadow_detail

class ShadowCaster : public engine::Component {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 512;
  float shadowBias = 0.005f;
  float shadowStrength = 0.5f;
  std::string shader = "Depth";

  static inline std::shared_ptr<engine::RenderTexture> depthTarget;
  static inline const engine::ProcessReset resetTarget_{[] { depthTarget.reset(); }};
  static const glm::mat4 bias;

  template <class V>
  void Describe(V& v) {
    v("shadowBias", shadowBias);
    v("shadowStrength", shadowStrength);
    v("shader", shader);
  }

  void UpdateResources();
  engine::Camera* cam() const { return cam_.get(); }
  // The matrix a publish after `camera` renders writes.
  glm::mat4 ShadowMatrix(const engine::Camera& camera) const;

 protected:
  void OnEnable() override { UpdateResources(); }
  void OnCameraRendered(engine::Camera& camera) override;

 private:
  engine::ComponentHandle<engine::Camera> cam_;
};

class SimpleShadowCaster : public engine::Component {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 512;
  float shadowStrength = 0.5f;
  std::string shader = "Depth";

  static inline std::shared_ptr<engine::RenderTexture> depthTarget;
  static inline const engine::ProcessReset resetTarget_{[] { depthTarget.reset(); }};
  static const glm::mat4 bias;

  template <class V>
  void Describe(V& v) {
    v("shadowStrength", shadowStrength);
    v("shader", shader);
  }

  void UpdateResources();
  engine::Camera* cam() const { return cam_.get(); }

 protected:
  void OnEnable() override { UpdateResources(); }
  void OnCameraRendered(engine::Camera& camera) override;

 private:
  engine::ComponentHandle<engine::Camera> cam_;
};
