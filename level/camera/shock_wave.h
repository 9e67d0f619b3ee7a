#pragma once
// ShockWave: a full-screen ripple post effect on a camera, whose strength decays each frame.
//
//   ShockWave::DoEffect(screenPoint);   // ripple centred there; nothing without a ShockWave
//
// Every frame "_Amount" on RippleMaterial = Amount, then Amount *= Friction (per frame, not per
// second). After the camera renders, the image is copied to the output through RippleMaterial
// (the "Ripple" shader's material, made when none is set). DoEffect: Amount = MaxAmount,
// "_CenterX" = pos.x, "_CenterY" = pos.y; pos.z is not used. Instance is the last one created
// and is cleared when it goes. Global namespace. Main thread only.
#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

class ShockWave : public engine::Component {
 public:
  std::shared_ptr<engine::Material> RippleMaterial;
  float MaxAmount = 50.0f;
  float Friction = 0.9f;
  float Amount = 0.0f;

  template <class V>
  void Describe(V& v) {
    v("MaxAmount", MaxAmount);
    v("Friction", Friction);
  }

  static ShockWave* Instance() { return instance_; }
  static void DoEffect(const glm::vec3& pos);

  ~ShockWave() override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnCameraImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

 private:
  static inline ShockWave* instance_ = nullptr;
};
