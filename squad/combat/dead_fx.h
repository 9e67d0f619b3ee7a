#pragma once
// DeadFx: the coloured ground splash and particle burst of a dying squad unit. Each skin names
// its template (SkinData::DeadFx); a fresh one is made per death and never reused.
//
//   auto* fx = content.Instantiate(skin->DeadFx.id, gameplayRoot)->GetComponent<Tavik::DeadFx>();
//   fx->Play(skin->Color, unitPosition);
//
// Play: particle start colour and splash colour = color; the object goes to (x, 0, z); the
// splash turns to local Euler (-90, random 0..360, 0), scale 0.1 tweened to 0.2 over 0.2 s; the
// particles play.
// Content ("DeadFx" fields): splash (a SpriteRenderer), particleSystem.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

namespace Tavik {

class DeadFx : public engine::Component {
 public:
  engine::ComponentHandle<engine::SpriteRenderer> splash;
  engine::ComponentHandle<engine::ParticleSystem> particleSystem;

  template <class V>
  void Describe(V& v) {
    v("splash", splash);
    v("particleSystem", particleSystem);
  }

  void Play(const glm::vec4& color, const glm::vec3& position);
};

}  // namespace Tavik
