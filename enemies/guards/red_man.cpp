/*
 * Drives the melee guard: finding a unit, closing in, striking and recoiling. Attack only begins a
 * strike; the damage is dealt later by the IE_Strike sequence, while UpdateAttacking separately
 * counts how long the guard stays in Attacking. With the default values the hit falls at 0.3 s,
 * inside the 0.6 s state, but an attackRate below kStrikeDelay would let the guard leave the state
 * before its hit lands. Because the two run apart, the sequence holds handles and looks both
 * objects up again after its wait.
 */
#include "enemies/guards/red_man.h"

#include "enemies/enemy_services.h"
#include "enemies/projectiles/bullet.h"
#include "framework/config/config.h"
#include "framework/device/utils.h"
#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sequence/sequence.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_flags.h"
#include "squad/units/baby.h"

namespace Tavik {

namespace {

constexpr int kArmorLayer = 27;

// The strike's hit, 0.3 s after it began. Owned by the level controller, so it lands even when
// the guard died meanwhile; it touches the guard and the unit only through handles.
engine::Coroutine IE_Strike(engine::ComponentHandle<Baby> unit, engine::ComponentHandle<RedMan> guard, glm::vec3 from,
                            int index) {
  co_await engine::Seconds{RedMan::kStrikeDelay};
  Baby* u = unit.get();
  if (u == nullptr) co_return;
  RedMan* g = guard.get();
  // With AttackControl on, a guard that is gone or dead cancels its hit. With it off the hit goes
  // ahead, and `from`, the guard's position when the strike began, stands in if the guard no
  // longer exists.
  if (Config::AttackControl && (g == nullptr || g->Dead())) co_return;
  const glm::vec3 origin = g != nullptr ? g->transform().position() : from;
  // Attack turns down units that have an attacker recorded, so the record is cleared before the
  // damage is dealt.
  u->SetAttacker(nullptr);
  const int left = u->TakeDamage(DamageInfo(DamageType::Normal, DirectionBetween(origin, u->transform().position()), 1));
  if (left <= 0) {
    EnemyServices::LogLevelEvent("redman_kill_" + std::to_string(index));
    engine::Log::Info("!!! REDMAN KILL : " + std::to_string(EnemyServices::ProfileLevel()));
  }
}

}  // namespace

void RedMan::OnStart() {
  PrepareFirstFrame();
  // Number, icons and subscriptions are set in every kind of level; only the start of duty waits
  // in a bonus level.
  index = RedmanCount++;
  HideIcons();
  Subscribe();
  // A level above the guard in the hierarchy is preferred to the current one. If neither is found,
  // the guard starts its duty at once.
  Level* level = gameObject().GetComponentInParent<Level>(true);
  if (level == nullptr) level = EnemyServices::CurrentLevel();
  if (level == nullptr || !level->Bonus()) InitActivity();
}

void RedMan::InitActivity() {
  StartDuty();
  SetUpHat();
}

void RedMan::SetUpHat() {
  hatMan = health >= 2;
  if (hatMan) health = 2;
  if (engine::GameObject* bar = healthBar.get()) bar->SetActive(hatMan);
  if (engine::GameObject* hat = hatGo.get()) {
    hat->SetLayer(kArmorLayer);
    hat->SetActive(hatMan);
  }
}

void RedMan::CheckForChasingOrAttack() {
  BabyGroup* group = BabyGroup::Instance();
  Baby* leader = group != nullptr ? group->LeaderBaby() : nullptr;
  if ((leader != nullptr && leader->Driving()) || GiantRune::IsActive || InvisibleRune::IsActive) return;
  Baby* unit = GetNearestViewedBaby();
  // Written before the null test, so a check that sees nobody drops the old target.
  target = engine::MakeHandle(unit);
  if (unit == nullptr) return;
  // A unit at exactly kAttackRange counts as within reach. Distance is tested before the unit's
  // own attack, so a unit that attacks this guard from farther away is still chased.
  if (Utils::LandDistance(transform().position(), unit->transform().position()) > kAttackRange) {
    SwitchState(bonusGuy ? GState::QuickPatrol : GState::Chasing);
    return;
  }
  if (unit->State() == Baby::BabyState::Attack && unit->Enemy() == &gameObject()) return;
  if (bonusGuy)
    SwitchState(GState::QuickPatrol);
  else
    Attack(unit);
}

bool RedMan::ChaseAttackStep() {
  BabyGroup* group = BabyGroup::Instance();
  if (group == nullptr) return false;
  const glm::vec3 p = transform().position();
  for (Baby* u : group->Babies()) {
    if (u == nullptr || !ViewedBaby(u, true)) continue;
    // Moves on to the next unit instead of giving up: a visible unit out of reach must not hide a
    // closer one later in the list.
    if (Utils::LandDistance(p, u->transform().position()) > kAttackRange) continue;
    Attack(u);
    return true;
  }
  return false;
}

void RedMan::Attack(Baby* unit) {
  // The test precedes every side effect, so a refused attack leaves target, facing and state as
  // they were.
  if (unit == nullptr || unit->GetAttacker() != nullptr) return;
  target = engine::MakeHandle(unit);
  FaceFlat(unit->transform().position());
  TryTrigger("Attack");
  // The level controller owns the hit, so it lands whatever becomes of the guard; without one
  // the unit does (a hit for a unit that is gone has nothing to do).
  engine::Component* owner = Gameplay::Instance();
  // An inactive controller is passed over in the same way as a missing one.
  if (owner == nullptr || !owner->gameObject().activeInHierarchy()) owner = unit;
  engine::StartSequence(*owner, IE_Strike(engine::MakeHandle(unit), engine::MakeHandle(this), transform().position(), index),
                        "IE_Strike");
  EnemyServices::PlaySplashSfx();
  SwitchState(GState::Attacking);
}

void RedMan::UpdateAttacking() {
  attackTime += world().time().deltaTime();
  if (attackTime > attackRate) TimerFollowUp();
}

void RedMan::EnterHited() {
  // The recoil follows the direction stored with the damage, flattened so that the guard slides
  // along the ground. No attacker object is needed for it.
  glm::vec3 d = takeDamageInfo.Direction;
  d.y = 0.0f;
  d = DirectionBetween(glm::vec3(0.0f), d);
  if (LastGuardFreezeState() != GState::Attacking) TryTrigger("Hit");
  Recoil(d, true, HIT_DURATION);
}

// The corpse flies the way the squad leader is facing, whatever the angle of the hit; the hit's
// own direction is used only when there is no leader.
glm::vec3 RedMan::KickDirection(const DamageInfo& info) const {
  BabyGroup* group = BabyGroup::Instance();
  Baby* leader = group != nullptr ? group->LeaderBaby() : nullptr;
  return leader != nullptr ? leader->transform().forward() : info.Direction;
}

}  // namespace Tavik
