/*
 * Colours, places and starts a death effect; either handle may be empty, and its part is then
 * skipped.
 */
#include "squad/combat/dead_fx.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

void DeadFx::Play(const glm::vec4& color, const glm::vec3& position) {
  engine::ParticleSystem* particles = particleSystem.get();
  // Set before Play so that the first particles already have the colour.
  if (particles) particles->main.startColor = engine::MinMaxColor(color);
  engine::SpriteRenderer* sprite = splash.get();
  if (sprite) sprite->color = color;
  transform().SetPosition(glm::vec3(position.x, 0.0f, position.z));
  if (sprite) {
    engine::Transform& t = sprite->transform();
    // The -90 about x lays the sprite flat, and the random turn varies the splashes.
    t.SetLocalEulerAngles(glm::vec3(-90.0f, world().random().Range(0.0f, 360.0f), 0.0f));
    t.SetLocalScale(glm::vec3(0.1f));
    engine::tween::Scale(t, 0.2f, 0.2f);
  }
  if (particles) particles->Play();
}

}  // namespace Tavik
