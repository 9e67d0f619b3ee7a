/*
 * Deals one point of damage to a damageable object that enters the trigger, after optionally
 * cutting the grass around it.
 */
#include "enemies/projectiles/cannon_damage.h"

#include "enemies/enemy_services.h"
#include "enemies/projectiles/bullet.h"
#include "level/field/field.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace Tavik {

void CannonDamage::OnTriggerEnter(engine::Collider& other) {
  if (clearGrass)
    if (Field* field = EnemyServices::CurrentField()) field->Carve(transform().position(), radius);
  auto* target = other.gameObject().GetComponent<IDamage>();
  if (target == nullptr) return;
  const glm::vec3 dir = DirectionBetween(transform().position(), other.transform().position());
  if (target->TakeDamage(DamageInfo(damageType, dir, 1)) <= 0) EnemyServices::LogLevelEvent(KillEvent);
  // Contacts without an IDamage returned earlier, so they leave the trigger armed for a later
  // target.
  gameObject().SetActive(!deActiveWhenCollision);
}

}  // namespace Tavik
