/*
 * Sends a decaying strength to the ripple material each frame, copies the camera image through it,
 * and lets DoEffect restart the ripple on the registered instance.
 */
#include "level/camera/shock_wave.h"

#include "platform/render/material.h"
#include "platform/render/render_system.h"

ShockWave::~ShockWave() {
  // An older effect that goes after a newer one registered must not clear the newer one's entry.
  if (instance_ == this) instance_ = nullptr;
}

void ShockWave::OnCreate() {
  if (!RippleMaterial) RippleMaterial = engine::Material::Create("Ripple");
  instance_ = this;
}

void ShockWave::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void ShockWave::OnUpdate() {
  // Sent before the decay, so the frame after DoEffect gets the full MaxAmount: 50, then 45, then
  // 40.5.
  if (RippleMaterial) RippleMaterial->SetFloat("_Amount", Amount);
  Amount *= Friction;
}

void ShockWave::OnCameraImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  engine::Graphics::Blit(source, destination, RippleMaterial.get());
}

void ShockWave::DoEffect(const glm::vec3& pos) {
  ShockWave* self = instance_;
  if (self == nullptr) return;
  self->Amount = self->MaxAmount;
  if (self->RippleMaterial) {
    self->RippleMaterial->SetFloat("_CenterX", pos.x);
    self->RippleMaterial->SetFloat("_CenterY", pos.y);
  }
}
