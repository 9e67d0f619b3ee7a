/*
 * Counts down a pause, then scans the level's living enemies for the nearest active one within
 * weapon reach and passes it to the callback given to Init. The pause restarts only after a
 * hand-over, so with nobody in reach the scan repeats each frame.
 */
#include "squad/units/baby_attack_collider.h"

#include <limits>

#include <glm/geometric.hpp>

#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "squad/units/baby.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

void BabyAttackCollider::Init(std::function<void(engine::GameObject*)> callback, Baby* baby) {
  callback_ = std::move(callback);
  baby_ = engine::MakeHandle(baby);
}

void BabyAttackCollider::OnUpdate() {
  if (checkAttackTime > 0.0f) {
    checkAttackTime -= world().time().deltaTime();
    // The frame that uses up the pause also returns: with 0.01 s left and a 0.016 s frame, the
    // scan runs on the next update.
    return;
  }
  Baby* baby = baby_.get();
  if (!baby || !callback_) return;
  Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->Level() : nullptr;
  if (!level) return;
  float reach = 0.8f;
  if (WeaponController* wc = baby->GetWeaponController())
    if (Weapon* w = wc->GetWeapon()) reach = w->AttackRange();
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const glm::vec3 p = baby->transform().position();
  for (const engine::ObjectHandle& handle : level->LivingEnemies()) {
    engine::GameObject* enemy = handle.get();
    if (!enemy || !enemy->activeInHierarchy()) continue;
    const float d = glm::distance(enemy->transform().position(), p);
    // An enemy exactly at reach counts; of two at equal distance, the earlier in the list is kept.
    if (d <= reach && d < bestDistance) {
      best = enemy;
      bestDistance = d;
    }
  }
  if (!best) return;
  checkAttackTime = checkAttackInterval;
  callback_(best);
}

}  // namespace Tavik
