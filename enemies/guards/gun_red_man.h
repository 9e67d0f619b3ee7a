#pragma once
// GunRedMan: the ranged guard (tag "Enemy"), the red man's twin: the same routes, sweep,
// hearing, suspicion, chase, freeze, recoil and death (GuardBase), but it shoots an enemy bullet
// at any unit it sees instead of striking within reach. Its own rules:
//
//   GunRedmanCount  numbers the gunmen of a level in the order of their first frames (the level's
//                   set-up resets it to 0).
//   start of duty   at its first frame, also in a bonus level: the routes, Idle (stay man) or
//                   Patrol, the hat rule (health above 1: health 2, the hat and the health bar
//                   shown, a hat man; else the hat hidden), icons hidden, the subscriptions.
//   target check    skipped only while the leader drives (the runes do not stop it): the nearest
//                   seen unit is shot at any distance unless it is attacking this gunman; the
//                   target check never starts a chase. In a chase the first unit seen (detected)
//                   is shot. It runs in Hited, PartolRotate and BrainStorm as well.
//   shot            faces the unit, "Attack", a bullet from the template at the muzzle
//                   (spawnPosition) flying flat toward the unit with the kill suffix
//                   "gunman_kill_{index}", Attacking, "venom_shoot". Attacking lasts
//                   attackInterval; meanwhile it keeps facing its target while it sees it.
//   corpse check    no navigation test for the corpse.
//   recoil (Hited)  only with an Attacker recorded: slides away from the attacker (path kept),
//                   "Hit", the hat flies off; 0.5 s later (real time) it turns toward the attacker
//                   and walks its alarm route. Without an Attacker it only enters Hited.
//   death           raises RedMan::OnDead through RedMan::OnAllyDead; the normal gem burst; the
//                   weapon always drops; a kick throws the corpse along the hit; the evil effect
//                   always; the animator keeps running after a UFO death.
// Content ("GunRedMan" fields): GuardBase's, attackInterval, bullet, spawnPosition.
#include "enemies/guards/guard_base.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class GunRedMan : public GuardBase {
 public:
  enum class MState : std::int32_t {
    None = 0, Idle = 1, IdleBack = 2, Hited = 3, PartolRotate = 4, Patrol = 5, Chasing = 6,
    BrainStorm = 7, QuickPatrol = 8, Attacking = 9, Dead = 10, Win = 11, Lose = 12, Freeze = 13,
  };
  enum class IconType : std::int32_t { Angry = 0, Caution = 1 };
  enum class NoticeType : std::int32_t { Sound = 0, See = 1 };
  static constexpr float kHitDuration = 0.5f;

  static inline int GunRedmanCount = 0;
  static inline const engine::ProcessReset resetCount_{[] { GunRedmanCount = 0; }};

  float attackInterval = 1.0f;
  engine::ResourceRef bullet;
  engine::ObjectHandle spawnPosition;

  template <class V>
  void Describe(V& v) {
    DescribeShared(v);
    v("attackInterval", attackInterval);
    v("bullet", bullet);
    v("spawnPosition", spawnPosition);
  }

  MState State() const { return static_cast<MState>(GuardState()); }
  MState LastFreezeState() const { return static_cast<MState>(LastGuardFreezeState()); }
  bool ChangeState(MState next) { return SwitchState(static_cast<GState>(next)); }
  // The bullet of the last shot, while it flies.
  engine::GameObject* LastBullet() const { return lastBullet_.get(); }

 protected:
  void OnStart() override;
  void CheckForChasingOrAttack() override;
  void Attack(Baby* unit) override;
  bool ChaseAttackStep() override;
  void EnterHited() override;
  void UpdateAttacking() override;
  void UpdateHited() override { CheckForChasingOrAttack(); }
  void UpdatePartolRotate() override { CheckForChasingOrAttack(); }
  bool CorpseNeedsPath() const override { return false; }
  void RaiseDeathEvent() override;
  bool AlwaysDropWeapon() const override { return true; }
  bool AnimatorOffOnDeath(bool corpseThrown) const override { return corpseThrown; }
  void SetUpHat() override;

 private:
  void Fire();
  engine::ObjectHandle lastBullet_;
};

constexpr std::array<const char*, 14> EnumNames(GunRedMan::MState) { return EnumNames(GuardBase::GState{}); }

}  // namespace Tavik
