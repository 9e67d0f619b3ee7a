/*
 * Runs the ranged guard's own decisions: whom to shoot, how the bullet is made, and how it waits
 * and recoils. The regular target check and the chase step both end in Attack, which turns the
 * guard, fires and enters Attacking. The `target` handle carries the chosen unit from Attack into
 * Fire and on into UpdateAttacking, where it is resolved again because the unit may be gone by
 * then. Fire resets attackTime, and UpdateAttacking counts it up until TimerFollowUp takes over.
 */
#include "enemies/guards/gun_red_man.h"

#include <glm/geometric.hpp>

#include "enemies/enemy_services.h"
#include "enemies/guards/red_man.h"
#include "enemies/projectiles/bullet.h"
#include "enemies/projectiles/cannon_damage.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace Tavik {

void GunRedMan::OnStart() {
  PrepareFirstFrame();
  index = GunRedmanCount++;
  ReadAlarmRoute();
  SwitchState(stayMan ? GState::Idle : GState::Patrol);
  SetUpHat();
  HideIcons();
  Subscribe();
}

void GunRedMan::SetUpHat() {
  // Health 1 means no hat, while any higher value is set to exactly 2, so content that asks for 5
  // also ends at 2.
  hatMan = health > 1;
  if (hatMan) health = 2;
  if (engine::GameObject* bar = healthBar.get()) bar->SetActive(hatMan);
  if (engine::GameObject* hat = hatGo.get())
    hat->SetActive(hatMan);
  else
    engine::Log::Error("GunRedMan '" + gameObject().path() + "' has no hat object");
}

void GunRedMan::CheckForChasingOrAttack() {
  BabyGroup* group = BabyGroup::Instance();
  Baby* leader = group != nullptr ? group->LeaderBaby() : nullptr;
  if (leader != nullptr && leader->Driving()) return;
  Baby* unit = GetNearestViewedBaby();
  // Stored before the null test, so seeing nobody also clears the previous target.
  target = engine::MakeHandle(unit);
  if (unit == nullptr) return;
  if (unit->State() == Baby::BabyState::Attack && unit->Enemy() == &gameObject()) return;
  Attack(unit);
}

bool GunRedMan::ChaseAttackStep() {
  BabyGroup* group = BabyGroup::Instance();
  if (group == nullptr) return false;
  for (Baby* u : group->Babies()) {
    if (u == nullptr || !ViewedBaby(u, true)) continue;
    Attack(u);
    // Reported as handled even when Attack turned the unit down because it already has an
    // attacker; later units in the list are not tried in this step.
    return true;
  }
  return false;
}

void GunRedMan::Attack(Baby* unit) {
  if (unit == nullptr || unit->GetAttacker() != nullptr) return;
  // Fire takes no argument and reads `target`, so the handle must be set first.
  target = engine::MakeHandle(unit);
  FaceFlat(unit->transform().position());
  Fire();
  SwitchState(GState::Attacking);
  EnemyServices::PlaySfx("venom_shoot", 1.0f);
}

void GunRedMan::Fire() {
  // The reset comes before the early returns, so the guard spends the full interval in Attacking
  // even when no bullet could be made.
  attackTime = 0.0f;
  TryTrigger("Attack");
  Baby* unit = target.get();
  engine::Content* content = engine::Content::Current();
  if (unit == nullptr || content == nullptr || bullet.empty()) return;
  engine::GameObject* parent = EnemyServices::GameplayObject();
  // Without a gameplay object the bullet goes beside the guard, under the guard's own parent; if
  // there is none, the parent stays null.
  if (parent == nullptr && transform().parent() != nullptr) parent = &transform().parent()->gameObject();
  engine::GameObject* made = content->Instantiate(bullet.id, parent);
  Bullet* shot = made != nullptr ? made->GetComponent<Bullet>() : nullptr;
  if (shot == nullptr) {
    // An instance without a Bullet component is removed again, so it does not stay behind in the
    // level.
    if (made != nullptr) engine::Destroy(made);
    engine::Log::Error("GunRedMan '" + gameObject().path() + "': the bullet template '" + bullet.id + "' holds no Bullet");
    return;
  }
  // Gunman number 3 gives "gunman_kill_3". The bullet and its cannon damage, when it has one,
  // carry the same text.
  const std::string suffix = "gunman_kill_" + std::to_string(index);
  shot->KillEvent = suffix;
  if (CannonDamage* d = shot->GetCannonDamage()) d->KillEvent = suffix;
  engine::GameObject* muzzle = spawnPosition.get();
  const glm::vec3 from = muzzle != nullptr ? muzzle->transform().position() : transform().position() + transform().forward() * 0.5f;
  glm::vec3 dir = unit->transform().position() - from;
  dir.y = 0.0f;
  shot->Init(from, DirectionBetween(glm::vec3(0.0f), dir));
  lastBullet_ = engine::MakeHandle(made);
}

void GunRedMan::UpdateAttacking() {
  attackTime += world().time().deltaTime();
  // The comparison is strict: with the interval at 1.0 and frames of 0.25, the fourth frame
  // reaches 1.0 and stays, and the fifth ends the attack.
  if (attackTime > attackInterval) {
    TimerFollowUp();
    return;
  }
  Baby* unit = target.get();
  if (unit != nullptr && ViewedBaby(unit, true)) FaceFlat(unit->transform().position());
}

void GunRedMan::EnterHited() {
  engine::Transform* attacker = GetAttacker();
  if (attacker == nullptr) return;
  // Own position minus the attacker's points away from the attacker: a guard at x = 5 hit from x =
  // 2 gets +3 and slides toward larger x.
  glm::vec3 d = transform().position() - attacker->position();
  d.y = 0.0f;
  d = DirectionBetween(glm::vec3(0.0f), d);
  TryTrigger("Hit");
  Recoil(d, false, kHitDuration);
}

void GunRedMan::RaiseDeathEvent() { RedMan::OnAllyDead(transform()); }

}  // namespace Tavik
