#pragma once
// RedMan: the level's melee guard (tag "Enemy"). It walks its patrol route or stands and sweeps,
// sees units through its vision sector confirmed by the navigation, grows suspicious at an ally's
// death within earshot, a corpse or an alarm, chases the squad and strikes a unit within 0.85,
// gives up when the squad is out of reach or hidden, and freezes, recoils and dies. The shared
// rules are GuardBase's; what is the red man's own:
//
//   RedmanCount     numbers the red men of a level in the order of their first frames (the level's
//                   set-up resets it to 0); `index` is this guard's number.
//   OnDead          static event of every guard-like death (red men, and gunmen through
//                   OnAllyDead), with the dead guard's transform, raised before the level's
//                   bookkeeping of that death; every guard and the level listen.
//   InitActivity()  the start of duty: the alarm route, Idle (stay man) or Patrol, the hat rule
//                   (health 2 or more: a hat man with health 2, the health bar and the hat shown,
//                   the hat on layer Armor). Run at the first frame, except in a bonus level, where
//                   the squad calls it when its camera intro ends.
//   target check    skipped while the leader drives or the giant or invisibility rune is on; the
//                   nearest seen unit beyond 0.85 is chased, within 0.85 struck, unless it is
//                   attacking this guard (a bonus guy walks its alarm route instead of either).
//   strike          faces the unit, "Attack", the splash sound, Attacking (camera shake); 0.3 s
//                   later (a timed sequence of the level controller, so it outlives the guard) the
//                   unit, if it still exists, takes DamageInfo(Normal, from the guard toward it, 1);
//                   a kill logs "level_{L}_redman_kill_{index}" and the line
//                   "!!! REDMAN KILL : {L}". Attacking ends in the first frame past attackRate.
//   recoil (Hited)  slides back along the hit (path cleared), "Hit" unless it was attacking, the
//                   hat flies off; 0.2 s later (real time) it turns toward the hitter at 100
//                   degrees per second and walks its alarm route.
//   bonus guy       never chases nor strikes; stops at the last point of its route; a bigger gem
//                   burst; no evil effect at death.
// Content ("RedMan" fields): GuardBase's, attackRate, bonusGuy.
#include "enemies/guards/guard_base.h"
#include "platform/core/process_reset.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class RedMan : public GuardBase {
 public:
  enum class MState : std::int32_t {
    None = 0, Idle = 1, IdleBack = 2, Hited = 3, PartolRotate = 4, Patrol = 5, Chasing = 6,
    BrainStorm = 7, QuickPatrol = 8, Attacking = 9, Dead = 10, Win = 11, Lose = 12, Freeze = 13,
  };
  using IconType = GIcon;
  using NoticeType = GNotice;
  static constexpr float HIT_DURATION = 0.2f;
  static constexpr float kStrikeDelay = 0.3f;

  static inline int RedmanCount = 0;
  static inline engine::Event<engine::Transform&> OnDead;
  static inline const engine::ProcessReset resetStatics_{[] {
    RedmanCount = 0;
    OnDead.Clear();
  }};
  // Raises OnDead for a dying gunman.
  static void OnAllyDead(engine::Transform& dead) {
    if (OnDead.handlerCount() > 0) OnDead.Raise(dead);
  }

  float attackRate = 0.6f;
  bool bonusGuy = false;

  template <class V>
  void Describe(V& v) {
    DescribeShared(v);
    v("attackRate", attackRate);
    v("bonusGuy", bonusGuy);
  }

  MState State() const { return static_cast<MState>(GuardState()); }
  MState LastFreezeState() const { return static_cast<MState>(LastGuardFreezeState()); }
  // False when refused (the current state, or dead).
  bool ChangeState(MState next) { return SwitchState(static_cast<GState>(next)); }
  void InitActivity();
  bool BonusGuy() const override { return bonusGuy; }

 protected:
  void OnStart() override;
  void CheckForChasingOrAttack() override;
  void Attack(Baby* unit) override;
  bool ChaseAttackStep() override;
  void EnterHited() override;
  void UpdateAttacking() override;
  bool ShakeOnAttack() const override { return true; }
  void RaiseDeathEvent() override { OnDead.Raise(transform()); }
  bool BonusGemBurst() const override { return bonusGuy; }
  bool EvilFxOnDeath() const override { return !bonusGuy; }
  glm::vec3 KickDirection(const DamageInfo& info) const override;
  void SetUpHat() override;
};

constexpr std::array<const char*, 14> EnumNames(RedMan::MState) { return EnumNames(GuardBase::GState{}); }

}  // namespace Tavik
