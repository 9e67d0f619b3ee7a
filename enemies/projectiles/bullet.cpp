/*
 * Launches a straight bullet and ends it at its first trigger contact with one hit, a sound and an
 * effect. Init sets facing, position and velocity, and has to run before OnStart records the point
 * from which the hit direction is measured.
 */
#include "enemies/projectiles/bullet.h"

#include <glm/geometric.hpp>

#include "enemies/enemy_services.h"
#include "enemies/projectiles/cannon_damage.h"
#include "level/effects/fx_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "squad/combat/damage.h"

namespace Tavik {

glm::vec3 DirectionBetween(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0.0f);
}

void Bullet::OnCreate() {
  rib_ = engine::MakeHandle(GetComponent<engine::Rigidbody>());
  cannonDamage_ = engine::MakeHandle(gameObject().GetComponentInChildren<CannonDamage>(true));
}

void Bullet::Init(const glm::vec3& position, const glm::vec3& direction) {
  const float len = glm::length(direction);
  // A direction of near zero length falls back to the current facing, which avoids a division by
  // zero and still gives the bullet a velocity.
  const glm::vec3 dir = len > 1e-6f ? direction / len : transform().forward();
  transform().SetForward(dir);
  transform().SetPosition(position);
  if (engine::Rigidbody* rb = rib_.get()) rb->SetVelocity(dir * speed);
  if (engine::Transform* root = EnemyServices::GameplayTransform()) transform().SetParent(root, true);
}

void Bullet::OnStart() { startPos_ = transform().position(); }

void Bullet::OnTriggerEnter(engine::Collider& other) {
  // Contacts that arrive after the first, before the object is gone, must not deal a second hit.
  if (spent_) return;
  spent_ = true;
  if (auto* target = other.gameObject().GetComponent<IDamage>()) {
    const glm::vec3 dir = DirectionBetween(startPos_, other.transform().position());
    if (target->TakeDamage(DamageInfo(DamageType::Normal, dir, 1)) <= 0) EnemyServices::LogLevelEvent(KillEvent);
  }
  EnemyServices::PlaySfx(explodeSound, 1.0f);
  if (FxController* fx = EnemyServices::Fx()) {
    const glm::vec3 at = transform().position();
    if (magic && magic2)
      fx->ShowBulletImpactMagic2(at);
    else if (magic)
      fx->ShowBulletImpactMagic1(at);
    else
      fx->ShowBulletFx(at);
  }
  engine::Destroy(gameObject());
}

}  // namespace Tavik
