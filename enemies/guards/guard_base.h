#pragma once
// GuardBase: what the red man (RedMan, the melee guard) and the gunman (GunRedMan) share: the
// fields, the state machine, the routes and the sweep, perception, hearing, suspicion, the chase,
// damage, recoil, death and freezing. Each kind adds its own state enumeration, start of duty,
// target check and attack, and the few rules in which they differ (the hooks below). Not a
// content type itself; both kinds are.
//
// State machine (SwitchState, behind each kind's ChangeState): a request for the current state,
// and any request once Dead, is ignored. Otherwise the state left is undone (Freeze: thaw;
// BrainStorm: the caution icon's pulse stops and its scale comes back; IdleBack: both icons
// hidden), LastFreezeState = the state left, every tween of the guard's transform and the sweep
// are killed (their completions do not run), and the new state's entry runs:
//   Idle         "Idle", the sweep (left limit first with startRotateLeft), sector calm
//   IdleBack     "Patrol", walks to startPos, sector calm, angry icon
//   Hited        the recoil (each kind's)
//   PartolRotate agent stopped, "Idle", a turn toward the next route point (the index is not
//                advanced) at patrolRotateSpeed (x noticeXSpeed on the alarm route), sector calm;
//                its end -> QuickPatrol on the alarm route, else Patrol
//   Patrol       "Patrol", speed partrolSpeed, index + 1 (wrapping), heads for that patrol point
//   Chasing      "Chase", speed chasingSpeed, heads for the leader, sector red, caution icon
//   BrainStorm   agent stopped, "Idle", caution icon, the pulse and its follow-up (see Notice)
//   QuickPatrol  "PatrolQuick", speed chasingSpeed x noticeXSpeed, index + 1 on the alarm
//                route, sector calm, caution icon
//   Attacking    agent stopped, sector red, caution icon (the red man also shakes the camera)
//   Dead         the death (below)           Win  icons and sector hidden, "Win", agent stopped
//   Lose         agent stopped, "Idle", sector hidden       Freeze  the frozen look
//   None         no entry action
// Each frame, unless Dead, the one-hit-per-frame guard is re-armed, then: Idle target + corpse
// check; IdleBack arrival (remaining distance < 0.1, no path pending -> Idle); Patrol route step,
// corpse + target check; QuickPatrol route step, target check; BrainStorm target check; Chasing
// the chase step; Attacking the timer; (PartolRotate and Hited: each kind's).
//
// Sight (ViewedBaby): a unit that is invulnerable, invisible, swimming, dead, or a dummy not yet
// detected is not seen; otherwise it must be the object the sector's sight test returns, and then
// either a flat ray from the guard toward it (sector radius long) hits layer GlassWall, or the
// navigation finds a complete path shorter than 1.1 x the ground distance (NavmeshUtil::CanView).
// Hearing: an ally's death (RedMan::OnDead) heard in Idle, IdleBack, PartolRotate or Patrol when
// a complete path to it is at most noticeRange long; Notice(p) (the alarm drone) in any state.
// Both lead into BrainStorm, then a turn toward the noise and the alarm route; a corpse seen
// leads into BrainStorm and the alarm route. A chase that loses everyone leads into BrainStorm
// and back to duty with the angry icon.
// Damage: one hit per frame; a negative Damage counts as 0. A hat man (health 2) survives his
// first hit of 1: the hat flies off, the second health segment goes, he recoils. At 0 or less the
// guard dies: Dead entry, in this order: agent and collider off, sector and icons hidden,
// RedMan::OnDead, Level::RemoveEnemy, the door card to the squad, "level_{L}_enemy_killed", the
// kind of kill ("stone" / "water" kills logged unless the guard was attacking or celebrating;
// UFO and Kick kills pay nothing), the gem burst to the leader and Gameplay::KillRedmans(1), the
// weapon dropped; then the ragdoll (none for a UFO kill) is thrown, parts on layer RedmanDead,
// the guard's object switches off and deadFx shows.
// Freeze: the animator stops, the sector hides, freezeGo shows with the child of index
// FreezeRune::CurrentType, the agent stops; thawing undoes it (a snow thaw shows the ice break).
// Route points are snapped onto the navigation mesh when the routes are read, and the agent
// walks them with stopping distance 0 and without avoidance, so a reachable point is always
// reached and a chase heads straight for its prey.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "enemies/guards/dead_go.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/tween/tween.h"
#include "squad/combat/damage.h"

class ArcView;

namespace engine {
class NavAgent;
class Animator;
class Rigidbody;
class Transform;
class GameObject;
}  // namespace engine

namespace Tavik {

class Baby;
class DeadBody;
class GamePath;

class GuardBase : public engine::Component, public IDamage, public IDeadGo {
 public:
  // The states of both kinds, with the values of RedMan::MState and GunRedMan::MState.
  enum class GState : std::int32_t {
    None = 0, Idle = 1, IdleBack = 2, Hited = 3, PartolRotate = 4, Patrol = 5, Chasing = 6,
    BrainStorm = 7, QuickPatrol = 8, Attacking = 9, Dead = 10, Win = 11, Lose = 12, Freeze = 13,
  };
  enum class GIcon : std::int32_t { Angry = 0, Caution = 1 };
  enum class GNotice : std::int32_t { Sound = 0, See = 1 };

  static constexpr float INFINITY_DISTANCE = 1000.0f;
  static constexpr float kAttackRange = 0.85f;  // ground distance of a strike
  static constexpr float kDieForce = 4.32f;
  static constexpr float kKickDieForce = 6.32f;
  static constexpr float kArrival = 0.01f;      // ground distance that reaches a route point
  static constexpr float kRouteSnap = 0.6f;     // how far a route point may lie from the mesh

  // ---- Editor fields (both kinds) --------------------------------------------------------------
  engine::ComponentHandle<engine::NavAgent> agent;
  engine::ComponentHandle<engine::Animator> animator;
  engine::ComponentHandle<ArcView> arcView;
  float ChasingRadius = 3.0f;
  float partrolSpeed = 0.5f;
  float noticeXSpeed = 1.5f;
  float chasingSpeed = 1.0f;
  float patrolRotateSpeed = 10.0f;
  float idleRotateSpeed = 10.0f;
  float resetRotateSpeed = 50.0f;
  float idleRotateDelayDuration = 1.0f;
  float brainStormDuration = 1.0f;
  engine::ObjectHandle deadFx;
  bool stayMan = false;
  bool startRotateLeft = false;
  float angleRotate = 90.0f;
  engine::ComponentHandle<GamePath> patrolPath;
  engine::ComponentHandle<GamePath> quickPath;
  engine::ObjectHandle cautionIcon;
  engine::ObjectHandle angryIcon;
  float noticeRange = 2.0f;
  engine::ObjectHandle cardOpenDoor;
  engine::ObjectHandle hatGo;
  engine::ObjectHandle healthBar;
  engine::ObjectHandle healthFill2;
  engine::ComponentHandle<engine::Rigidbody> weapon;
  engine::ComponentHandle<DeadBody> deadGo;
  engine::ResourceRef freezeTemplate;
  int health = 1;

  template <class V>
  void DescribeShared(V& v) {
    v("agent", agent);
    v("animator", animator);
    v("arcView", arcView);
    v("ChasingRadius", ChasingRadius);
    v("partrolSpeed", partrolSpeed);
    v("noticeXSpeed", noticeXSpeed);
    v("chasingSpeed", chasingSpeed);
    v("patrolRotateSpeed", patrolRotateSpeed);
    v("idleRotateSpeed", idleRotateSpeed);
    v("resetRotateSpeed", resetRotateSpeed);
    v("idleRotateDelayDuration", idleRotateDelayDuration);
    v("brainStormDuration", brainStormDuration);
    v("deadFx", deadFx);
    v("stayMan", stayMan);
    v("startRotateLeft", startRotateLeft);
    v("angleRotate", angleRotate);
    v("patrolPath", patrolPath);
    v("quickPath", quickPath);
    v("cautionIcon", cautionIcon);
    v("angryIcon", angryIcon);
    v("noticeRange", noticeRange);
    v("cardOpenDoor", cardOpenDoor);
    v("hatGo", hatGo);
    v("healthBar", healthBar);
    v("healthFill2", healthFill2);
    v("weapon", weapon);
    v("deadGo", deadGo);
    v("freezeTemplate", freezeTemplate);
    v("health", health);
  }

  // ---- Run-time state ---------------------------------------------------------------------------
  engine::ObjectHandle freezeGo;
  engine::ComponentHandle<Baby> target;
  int movePositionIndex = 0;
  std::vector<glm::vec3> movePoints;
  std::vector<glm::vec3> moveQuickPoints;
  float attackTime = 0.0f;
  bool quickPatrol = false;
  glm::vec3 startPos{0.0f};
  glm::quat leftDirection{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat rightDirection{1.0f, 0.0f, 0.0f, 0.0f};
  engine::TweenSequence idleRotateSequence;
  glm::vec3 cautionOriginLocalScale{1.0f};
  GNotice noticeType = GNotice::Sound;
  glm::vec3 soundPosition{0.0f};
  bool brainStormForChasing = false;
  bool firstRotated = false;
  engine::TweenHandle hitTween;
  bool hatMan = false;
  DamageType causeOfDeath = DamageType::Normal;
  int index = 0;
  DamageInfo takeDamageInfo;
  bool damageable = true;
  bool HasCardOpenDoor = false;

  ~GuardBase() override;

  // ---- Reads ------------------------------------------------------------------------------------
  GState GuardState() const { return state_; }
  GState LastGuardFreezeState() const { return lastFreezeState_; }
  bool StayMan() const { return stayMan; }
  float AngleRotate() const { return angleRotate; }
  float ViewRange() const;
  float NoticeRange() const { return noticeRange; }
  engine::GameObject* FreezeGo() const { return freezeGo.get(); }
  bool Dead() const { return health <= 0; }
  int Index() const { return index; }
  virtual bool BonusGuy() const { return false; }

  // ---- IDamage / IDeadGo --------------------------------------------------------------------------
  int GetHealth() override { return health; }
  int TakeDamage(DamageInfo info) override;
  engine::Transform* GetAttacker() const override;
  void SetAttacker(engine::Transform* attacker) override;
  bool Attacking() const override { return state_ == GState::Attacking; }
  engine::GameObject* DeadGo() const override;

  // ---- Operations ---------------------------------------------------------------------------------
  void Notice(const glm::vec3& position);
  void ChangeStateOnRespawn();
  void IdleRotate(bool leftFirst);
  void SlowMoveSpeed();

  // ---- Perception (public for tests) ------------------------------------------------------------
  bool ViewedBaby(Baby* unit, bool detected) const;
  Baby* GetNearestViewedBaby() const;
  // The corpse check of Idle, PartolRotate and Patrol.
  void CheckDetectOtherDead();
  // A searching frame's checks, as Idle runs them: the target check, then the corpse check.
  void SearchStep() {
    CheckForChasingOrAttack();
    CheckDetectOtherDead();
  }
  // Runs the hearing test for a death at `dead` (the handler of RedMan::OnDead).
  void HearAllyDeath(engine::Transform& dead);
  // The routes as read (and snapped onto the navigation mesh).
  const std::vector<glm::vec3>& PatrolRoute() const { return movePoints; }
  const std::vector<glm::vec3>& AlarmRoute() const { return moveQuickPoints; }

 protected:
  // The state switch behind each kind's ChangeState; false when refused.
  bool SwitchState(GState next);

  // ---- What each kind does its own way ------------------------------------------------------------
  virtual void CheckForChasingOrAttack() = 0;
  virtual void Attack(Baby* unit) = 0;
  // The first step of the chase; true when it attacked (the chase stops for this frame).
  virtual bool ChaseAttackStep() = 0;
  virtual void EnterHited() = 0;
  virtual void UpdateAttacking() = 0;
  // Per-frame work in Hited and PartolRotate.
  virtual void UpdateHited() {}
  virtual void UpdatePartolRotate();
  virtual bool CorpseNeedsPath() const { return true; }
  virtual bool ShakeOnAttack() const { return false; }
  virtual void RaiseDeathEvent() = 0;
  virtual bool BonusGemBurst() const { return false; }
  virtual bool AlwaysDropWeapon() const { return false; }
  virtual bool EvilFxOnDeath() const { return true; }
  virtual glm::vec3 KickDirection(const DamageInfo& info) const;
  virtual bool AnimatorOffOnDeath(bool corpseThrown) const { return true; }
  // The hat rule of the start of duty.
  virtual void SetUpHat() = 0;

  // ---- Shared steps -------------------------------------------------------------------------------
  // The first-frame set-up both kinds share (counter aside): freeze look and corpse hidden, the
  // caution icon's scale, the door card, startPos, the sweep facings, the patrol route.
  void PrepareFirstFrame();
  void ReadAlarmRoute();
  void StartDuty();
  void Subscribe();
  void SetActiveEmotion(bool show, GIcon type);
  void HideIcons() { SetActiveEmotion(false, GIcon::Angry); }
  void SetSector(bool active);
  void ShowSector(bool show);
  void TryTrigger(const char* name);
  void SetAgentStopped(bool stopped);
  void SetAgentSpeed(float speed);
  void SetDestination(const glm::vec3& point);
  // Turns to face the flat direction at `speed` degrees per second (linear, shortest), then runs
  // `complete`.
  void Rotate(const glm::vec3& direction, float speed, std::function<void()> complete);
  void FaceFlat(const glm::vec3& point);
  bool AnyUnitWithin(float radius) const;
  void BackToDuty();
  void ChaseStep();
  void MovePatrol(const std::vector<glm::vec3>& route);
  void TimerFollowUp();
  void Recoil(const glm::vec3& flatDirection, bool clearPath, float seconds);
  // The hat falls off with an impulse along `d` x 2.
  void DropHat(const glm::vec3& d);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Exit(GState state);
  void Enter(GState state);
  void EnterBrainStorm();
  void EnterDead();
  void Die(const DamageInfo& info);
  void FreezeActive(bool active);
  void Reward();
  std::vector<glm::vec3> ReadRoute(const GamePath* path) const;
  const std::vector<glm::vec3>& CurrentRoute() const { return quickPatrol ? moveQuickPoints : movePoints; }

  GState state_ = GState::None;
  GState lastFreezeState_ = GState::None;
  engine::ObjectHandle attacker_;
  engine::Subscription deadSub_;
  engine::Subscription winSub_;
  engine::Subscription bossSub_;
  engine::TweenHandle pulse_;
};

constexpr std::array<const char*, 14> EnumNames(GuardBase::GState) {
  return {"None", "Idle", "IdleBack", "Hited", "PartolRotate", "Patrol", "Chasing",
          "BrainStorm", "QuickPatrol", "Attacking", "Dead", "Win", "Lose", "Freeze"};
}

}  // namespace Tavik
