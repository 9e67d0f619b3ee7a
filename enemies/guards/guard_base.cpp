/*
 * Drives a guard as a state machine. OnUpdate does the looking and walking of the current state,
 * and changes go through SwitchState, which cleans up with Exit and sets agent, animator, sector
 * and icons with Enter. Turns, pulses and waits started there finish by calling SwitchState again,
 * and hits, noises and the end of the level come in the same way. PrepareFirstFrame has to run
 * before StartDuty, which uses the start pose and patrol route it reads. TakeDamage leads either
 * to Hited or, through Die, to Dead, which nothing leaves.
 */
#include "enemies/guards/guard_base.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/boss/boss.h"
#include "enemies/enemy_services.h"
#include "enemies/guards/red_man.h"
#include "enemies/vision/arc_view.h"
#include "framework/core/navmesh_util.h"
#include "framework/core/extension_methods.h"
#include "framework/device/utils.h"
#include "level/control/gameplay.h"
#include "level/effects/fx_controller.h"
#include "level/field/game_path.h"
#include "level/field/level.h"
#include "level/pickups/collect_coin_effect.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/combat/dead_body.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_flags.h"
#include "squad/units/baby.h"

namespace Tavik {

namespace {

constexpr int kGlassWallLayer = 30;
constexpr int kArmorLayer = 27;
constexpr int kRedmanDeadLayer = 23;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

void SetActive(const engine::ObjectHandle& h, bool on) {
  if (engine::GameObject* o = h.get()) o->SetActive(on);
}

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

// Gives the zero vector when the flat length is close to nothing, instead of dividing by it.
// Callers tell the two results apart with length > 0.5, as the result is either unit length or
// zero.
glm::vec3 FlatNormal(const glm::vec3& v) {
  const glm::vec3 f = Flat(v);
  const float len = glm::length(f);
  return len > 1e-6f ? f / len : glm::vec3(0.0f);
}

// The rotation whose forward (+z) is the flat direction `dir` (unit length).
glm::quat LookRotation(const glm::vec3& dir) { return glm::quatLookAtLH(dir, kUp); }

// Returns its own copy of the list, so a loop over it stays valid even if the squad changes
// meanwhile. Without a group the list is empty, and callers simply find nobody.
std::vector<Baby*> Squad() {
  BabyGroup* g = BabyGroup::Instance();
  return g != nullptr ? g->Babies() : std::vector<Baby*>{};
}

Baby* Leader() {
  BabyGroup* g = BabyGroup::Instance();
  return g != nullptr ? g->LeaderBaby() : nullptr;
}

}  // namespace

GuardBase::~GuardBase() = default;

// ---- Reads -------------------------------------------------------------------------------------

float GuardBase::ViewRange() const {
  ArcView* view = arcView.get();
  return view != nullptr ? view->Radius() : 0.0f;
}

engine::Transform* GuardBase::GetAttacker() const {
  engine::GameObject* o = attacker_.get();
  return o != nullptr ? &o->transform() : nullptr;
}

void GuardBase::SetAttacker(engine::Transform* attacker) {
  attacker_ = attacker != nullptr ? engine::MakeHandle(attacker->gameObject()) : engine::ObjectHandle();
}

engine::GameObject* GuardBase::DeadGo() const {
  DeadBody* body = deadGo.get();
  return body != nullptr ? body->Body() : nullptr;
}

// ---- Small helpers -------------------------------------------------------------------------------

void GuardBase::SetActiveEmotion(bool show, GIcon type) {
  // A guard with a door card, and a hatMan, keep their icons as they are. For the rest, showing
  // one icon hides the other.
  if (HasCardOpenDoor || hatMan) return;
  SetActive(angryIcon, show && type == GIcon::Angry);
  SetActive(cautionIcon, show && type == GIcon::Caution);
}

void GuardBase::SetSector(bool active) {
  if (ArcView* view = arcView.get()) view->SetColorState(active);
}

void GuardBase::ShowSector(bool show) {
  if (ArcView* view = arcView.get()) view->gameObject().SetActive(show);
}

void GuardBase::TryTrigger(const char* name) {
  if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void GuardBase::SetAgentStopped(bool stopped) {
  if (engine::NavAgent* a = agent.get(); a != nullptr && a->enabled()) a->SetStopped(stopped);
}

void GuardBase::SetAgentSpeed(float speed) {
  if (engine::NavAgent* a = agent.get()) a->speed = speed;
}

void GuardBase::SetDestination(const glm::vec3& point) {
  if (engine::NavAgent* a = agent.get(); a != nullptr && a->enabled()) a->SetDestination(point);
}

void GuardBase::FaceFlat(const glm::vec3& point) {
  const glm::vec3 p = transform().position();
  transform().LookAt({point.x, p.y, point.z});
}

// Turns on the flat plane at `speed` degrees per second: 90 degrees at 45 takes 2 s. A zero
// direction or a speed of 0 gives a turn of 0 s, which still runs `complete`, so a state waiting
// for the turn is not left hanging.
void GuardBase::Rotate(const glm::vec3& direction, float speed, std::function<void()> complete) {
  const glm::vec3 dir = FlatNormal(direction);
  glm::quat to = transform().rotation();
  float degrees = 0.0f;
  if (glm::length(dir) > 0.5f) {
    const glm::vec3 forward = FlatNormal(transform().forward());
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    degrees = glm::degrees(std::acos(std::clamp(glm::dot(forward, dir), -1.0f, 1.0f)));
    to = LookRotation(dir);
  }
  const float seconds = speed > 0.0f ? degrees / speed : 0.0f;
  engine::tween::RotateQuaternion(transform(), to, seconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([complete = std::move(complete)] {
        if (complete) complete();
      });
}

// Measures distance only, with no regard to sight or walls, and skips swimming units. A chase
// therefore holds on to units behind the guard as long as they are near.
bool GuardBase::AnyUnitWithin(float radius) const {
  const glm::vec3 p = transform().position();
  for (Baby* u : Squad())
    if (u != nullptr && u->State() != Baby::BabyState::Swim && Utils::LandDistance(p, u->transform().position()) <= radius)
      return true;
  return false;
}

void GuardBase::BackToDuty() { SwitchState(stayMan ? GState::IdleBack : GState::Patrol); }

// ---- Set-up --------------------------------------------------------------------------------------

void GuardBase::OnCreate() {
  // The frozen look is optional. It is made as a child of the guard, reset to the guard's own
  // place and rotation, and kept as a handle that PrepareFirstFrame and FreezeActive read.
  if (freezeTemplate.empty()) return;
  engine::Content* content = engine::Content::Current();
  if (content == nullptr) return;
  if (engine::GameObject* made = content->Instantiate(freezeTemplate.id, &gameObject())) {
    made->transform().SetLocalPosition(glm::vec3(0.0f));
    made->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    freezeGo = engine::MakeHandle(made);
  }
}

// The route has at least one point: without a path, or with an empty one, the guard's own position
// stands in, so such a guard patrols on the spot.
std::vector<glm::vec3> GuardBase::ReadRoute(const GamePath* path) const {
  std::vector<glm::vec3> route =
      path != nullptr ? path->GetPathPoints(transform()) : std::vector<glm::vec3>{transform().position()};
  if (route.empty()) route.push_back(transform().position());
  // Points on the navigation mesh are reached exactly; one off it would hold the guard short of
  // it for good.
  engine::NavSystem& nav = engine::NavSystem::Ensure(world());
  for (glm::vec3& p : route) {
    engine::NavMeshHit hit;
    if (nav.SamplePosition(p, kRouteSnap, hit))
      p = hit.position;
    else
      engine::Log::Warning("Guard '" + gameObject().path() + "': the route point (" + std::to_string(p.x) + ", " +
                           std::to_string(p.z) + ") lies off the walkable ground");
  }
  return route;
}

// Records the pose the guard was placed with, before any duty moves it: startPos is where IdleBack
// returns to, and the two directions are the ends of the idle swing.
void GuardBase::PrepareFirstFrame() {
  SetActive(freezeGo, false);
  if (DeadBody* body = deadGo.get()) body->gameObject().SetActive(false);
  if (engine::GameObject* icon = cautionIcon.get()) cautionOriginLocalScale = icon->transform().localScale();
  engine::GameObject* card = cardOpenDoor.get();
  HasCardOpenDoor = card != nullptr && card->activeSelf();
  startPos = transform().position();
  const float sectorAngle = arcView ? arcView->Angle() : 0.0f;
  // The sector already covers half its angle to each side, so the body turns by the remainder
  // only. With angleRotate 120 and a sector of 60, h is 30: the body swings 30 degrees each way
  // and the sector's edges sweep 60 each way, 120 in all.
  const float h = (angleRotate - sectorAngle) * 0.5f;
  const glm::quat rotation = transform().rotation();
  leftDirection = glm::angleAxis(glm::radians(-h), kUp) * rotation;
  rightDirection = glm::angleAxis(glm::radians(h), kUp) * rotation;
  // Routes are walked exactly and prey straight on: no stopping short, and no avoidance (which
  // brakes an agent heading for another agent's place and lets others push it off its point).
  if (engine::NavAgent* a = agent.get()) {
    a->stoppingDistance = 0.0f;
    a->obstacleAvoidance = false;
  }
  movePoints = ReadRoute(patrolPath.get());
}

// Without a quick path, or with one that has no points, the alarm route is the patrol route.
// movePoints must be filled by then, or the copy is empty.
void GuardBase::ReadAlarmRoute() {
  const GamePath* quick = quickPath.get();
  moveQuickPoints = quick != nullptr && !quick->LocalPoints().empty() ? ReadRoute(quick) : movePoints;
}

void GuardBase::StartDuty() {
  ReadAlarmRoute();
  SwitchState(stayMan ? GState::Idle : GState::Patrol);
}

// The callbacks hold `this`, so the subscriptions must be dropped in OnDestroy. A win by the squad
// and the death of the level boss both put the guard into Lose.
void GuardBase::Subscribe() {
  deadSub_ = RedMan::OnDead.Subscribe([this](engine::Transform& dead) { HearAllyDeath(dead); });
  winSub_ = BabyGroup::OnTriggerWin.Subscribe([this] { SwitchState(GState::Lose); });
  bossSub_ = Boss::OnDead.Subscribe([this] { SwitchState(GState::Lose); });
}

// Everything that could still call back into the guard ends here: the subscriptions, the tweens on
// its transform and on the caution icon, and the separately held idle swing, pulse and recoil
// timer.
void GuardBase::OnDestroy() {
  deadSub_.Reset();
  winSub_.Reset();
  bossSub_.Reset();
  idleRotateSequence.Kill();
  engine::tween::Kill(&transform());
  if (engine::GameObject* icon = cautionIcon.get()) engine::tween::Kill(&icon->transform());
  pulse_.Kill();
  hitTween.Kill();
}

// ---- State machine -------------------------------------------------------------------------------

bool GuardBase::SwitchState(GState next) {
  if (state_ == GState::Dead || next == state_) return false;
  Exit(state_);
  // Holds the state just left, on every change and not only around Freeze. EnterDead reads it to
  // learn what the guard was doing when it was killed.
  lastFreezeState_ = state_;
  state_ = next;
  // Old turns are stopped after Exit but before Enter. Left running, their completion would switch
  // the state from a turn that no longer matters; stopped after Enter, the new state's own turn
  // would go with them.
  idleRotateSequence.Kill();
  engine::tween::Kill(&transform());
  Enter(next);
  return true;
}

void GuardBase::Exit(GState state) {
  switch (state) {
    case GState::Freeze:
      FreezeActive(false);
      break;
    case GState::BrainStorm:
      pulse_.Kill();
      if (engine::GameObject* icon = cautionIcon.get()) {
        engine::tween::Kill(&icon->transform());
        // The pulse may be cut off halfway, which would leave the icon enlarged, and the next
        // pulse starts from this scale.
        icon->transform().SetLocalScale(cautionOriginLocalScale);
      }
      break;
    case GState::IdleBack:
      HideIcons();
      break;
    default:
      break;
  }
}

void GuardBase::Enter(GState state) {
  switch (state) {
    case GState::None:
      break;
    case GState::Idle:
      TryTrigger("Idle");
      IdleRotate(startRotateLeft);
      SetSector(false);
      break;
    case GState::IdleBack:
      TryTrigger("Patrol");
      SetAgentStopped(false);
      SetDestination(startPos);
      SetSector(false);
      SetActiveEmotion(true, GIcon::Angry);
      break;
    case GState::Hited:
      EnterHited();
      break;
    case GState::PartolRotate: {
      SetAgentStopped(true);
      TryTrigger("Idle");
      const std::vector<glm::vec3>& route = CurrentRoute();
      // Looks at the point after the current one without moving the index on; Patrol or
      // QuickPatrol does that when the turn is done. On a route of 3 points at index 2 the guard
      // turns toward point 0.
      const glm::vec3 next = route.empty() ? transform().position()
                                           : route[static_cast<std::size_t>(movePositionIndex + 1) % route.size()];
      const float speed = patrolRotateSpeed * (quickPatrol ? noticeXSpeed : 1.0f);
      Rotate(next - transform().position(), speed,
             [this] { SwitchState(quickPatrol ? GState::QuickPatrol : GState::Patrol); });
      SetSector(false);
      break;
    }
    case GState::Patrol:
      SetAgentStopped(false);
      TryTrigger("Patrol");
      SetAgentSpeed(partrolSpeed);
      if (!movePoints.empty()) {
        // The index moves on upon entry, so each return to Patrol heads for the next point and the
        // last one wraps to the first. QuickPatrol shares this index, so a switch between the
        // routes carries on from the same number rather than from the start.
        movePositionIndex = (movePositionIndex + 1) % static_cast<int>(movePoints.size());
        SetDestination(movePoints[static_cast<std::size_t>(movePositionIndex)]);
      }
      SetSector(false);
      break;
    case GState::Chasing:
      SetAgentStopped(false);
      SetAgentSpeed(chasingSpeed);
      TryTrigger("Chase");
      if (Baby* leader = Leader()) SetDestination(leader->transform().position());
      SetSector(true);
      SetActiveEmotion(true, GIcon::Caution);
      break;
    case GState::BrainStorm:
      SetAgentStopped(true);
      TryTrigger("Idle");
      SetActiveEmotion(true, GIcon::Caution);
      EnterBrainStorm();
      break;
    case GState::QuickPatrol:
      SetAgentStopped(false);
      SetAgentSpeed(chasingSpeed * noticeXSpeed);
      TryTrigger("PatrolQuick");
      if (!moveQuickPoints.empty()) {
        movePositionIndex = (movePositionIndex + 1) % static_cast<int>(moveQuickPoints.size());
        SetDestination(moveQuickPoints[static_cast<std::size_t>(movePositionIndex)]);
      }
      SetSector(false);
      SetActiveEmotion(true, GIcon::Caution);
      break;
    case GState::Attacking:
      SetAgentStopped(true);
      if (ShakeOnAttack()) EnemyServices::ShakeCamera();
      SetSector(true);
      SetActiveEmotion(true, GIcon::Caution);
      break;
    case GState::Dead:
      EnterDead();
      break;
    case GState::Win:
      HideIcons();
      ShowSector(false);
      TryTrigger("Win");
      SetAgentStopped(true);
      break;
    case GState::Lose:
      SetAgentStopped(true);
      TryTrigger("Idle");
      ShowSector(false);
      break;
    case GState::Freeze:
      FreezeActive(true);
      break;
  }
}

// Thinks for brainStormDuration, then acts on what caused it. A lost chase (brainStormForChasing
// false) shows the angry icon and returns to duty, and a sighting goes to QuickPatrol. For a sound
// the end of the pulse does nothing, because the timer further down turns the guard toward the
// noise first.
void GuardBase::EnterBrainStorm() {
  auto pulseEnd = [this] {
    if (!brainStormForChasing) {
      SetActiveEmotion(true, GIcon::Angry);
      BackToDuty();
    } else if (noticeType == GNotice::See) {
      SwitchState(GState::QuickPatrol);
    }
  };
  if (engine::GameObject* icon = cautionIcon.get()) {
    // Ten legs of a tenth of the duration each add up to brainStormDuration, the same length as
    // the plain timer used when there is no icon.
    pulse_ = engine::tween::Scale(icon->transform(), cautionOriginLocalScale * 1.3f, brainStormDuration / 10.0f)
                 .SetLoops(10, engine::LoopType::Yoyo)
                 .OnComplete(pulseEnd);
  } else {
    pulse_ = engine::tween::DelayedCall(*this, brainStormDuration, pulseEnd);
  }
  if (brainStormForChasing && noticeType == GNotice::Sound) {
    // After the pulse's length the guard turns toward the noise; a state change cuts both off.
    engine::tween::DelayedCall(*this, brainStormDuration, [this] {
      // Computed when the wait is over, so it uses the noise position held at that moment and not
      // the one that began the state.
      const glm::vec3 dir = FlatNormal(soundPosition - transform().position());
      glm::quat to = transform().rotation();
      float degrees = 0.0f;
      if (glm::length(dir) > 0.5f) {
        to = LookRotation(dir);
        degrees = glm::degrees(glm::angle(glm::inverse(transform().rotation()) * to));
        // The angle between two rotations can come out the long way round: 270 degrees is really a
        // turn of 90. Without this the turn would take three times as long.
        if (degrees > 180.0f) degrees = 360.0f - degrees;
      }
      const float seconds = patrolRotateSpeed > 0.0f ? degrees / (2.0f * patrolRotateSpeed) : 0.0f;
      engine::tween::RotateQuaternion(transform(), to, seconds).OnComplete([this] { SwitchState(GState::QuickPatrol); });
    }).SetTarget(&transform());
  }
}

// Turns to the first side, then swings between both sides without end. The first idle uses
// idleRotateSpeed and later ones resetRotateSpeed, for the turn from wherever the guard then
// faces.
void GuardBase::IdleRotate(bool leftFirst) {
  const glm::quat first = leftFirst ? leftDirection : rightDirection;
  const glm::quat second = leftFirst ? rightDirection : leftDirection;
  const float speed = firstRotated ? resetRotateSpeed : idleRotateSpeed;
  firstRotated = true;
  Rotate(first * glm::vec3(0.0f, 0.0f, 1.0f), speed, [this, first, second] {
    const float turn = idleRotateSpeed > 0.0f ? angleRotate / idleRotateSpeed : 0.0f;
    engine::TweenSequence s = engine::tween::NewSequence();
    // The pause is split in half between the start and the end of the sequence: where one loop
    // meets the next, the halves join into one full idleRotateDelayDuration, equal to the pause on
    // the other side.
    s.AppendInterval(idleRotateDelayDuration * 0.5f)
        .Append(engine::tween::RotateQuaternion(transform(), second, turn).SetEase(engine::Ease::Linear))
        .AppendInterval(idleRotateDelayDuration)
        .Append(engine::tween::RotateQuaternion(transform(), first, turn).SetEase(engine::Ease::Linear))
        .AppendInterval(idleRotateDelayDuration * 0.5f);
    s.SetLoops(-1, engine::LoopType::Yoyo);
    s.SetLink(engine::tween::LinkTo(gameObject()));
    // Stored only once the first turn is done. Until then SwitchState stops the turn through the
    // tweens on the transform, and afterwards it stops the swing through this handle.
    idleRotateSequence = s;
  });
}

// Freezing disables the animator, which holds the pose, hides the sector and stops the agent;
// thawing undoes all three. Of the look's first two children the one whose index equals the rune's
// type is shown: for type 1, child 0 goes off and child 1 on.
void GuardBase::FreezeActive(bool active) {
  if (engine::Animator* a = animator.get()) a->SetEnabled(!active);
  ShowSector(!active);
  if (engine::GameObject* look = freezeGo.get()) {
    look->SetActive(active);
    const int type = static_cast<int>(FreezeRune::CurrentType);
    for (std::size_t i = 0; i < 2 && i < look->childCount(); ++i)
      look->GetChild(i)->SetActive(static_cast<int>(i) == type);
  }
  SetAgentStopped(active);
  if (!active && FreezeRune::CurrentType == FreezeRune::FreezeType::Snow)
    if (FxController* fx = EnemyServices::Fx()) fx->ShowFreezeFx(transform().position());
}

void GuardBase::ChangeStateOnRespawn() {
  // Must come before the state change, since SetAgentStopped and SetDestination skip a disabled
  // agent and the guard would enter its walk without a target.
  if (engine::NavAgent* a = agent.get()) a->SetEnabled(true);
  HideIcons();
  ShowSector(true);
  if (stayMan) {
    // Within 0.1 of its post a standing guard resumes Idle at once; farther off it walks home
    // first.
    const bool away = glm::distance(transform().position(), startPos) > 0.1f;
    SwitchState(away ? GState::IdleBack : GState::Idle);
  } else {
    SwitchState(GState::Patrol);
  }
}

void GuardBase::SlowMoveSpeed() {
  engine::NavAgent* a = agent.get();
  if (a == nullptr) return;
  const float was = a->speed;
  a->speed = 0.0f;
  ExtensionMethods::DelayRoutine(*this, 1.0f, [this, was] {
    if (engine::NavAgent* back = agent.get()) back->speed = was;
  });
}

// ---- Per frame -----------------------------------------------------------------------------------

void GuardBase::OnUpdate() {
  if (state_ == GState::Dead) return;
  // TakeDamage closes this flag and each update opens it again, so of several hits between two
  // updates only the first counts. The return above keeps it closed for a dead guard.
  damageable = true;
  switch (state_) {
    case GState::Idle:
      SearchStep();
      break;
    case GState::IdleBack:
      // The distance counts only when no path is pending, so that a route still being worked out
      // is not taken for arrival.
      if (engine::NavAgent* a = agent.get(); a != nullptr && a->enabled() && a->remainingDistance() < 0.1f && !a->pathPending())
        SwitchState(GState::Idle);
      break;
    case GState::Hited:
      UpdateHited();
      break;
    case GState::PartolRotate:
      UpdatePartolRotate();
      break;
    case GState::Patrol:
      MovePatrol(movePoints);
      // Remembers which kind of walk the guard was on, so the turn in PartolRotate uses the
      // matching speed and hands back to the same walk.
      quickPatrol = false;
      CheckDetectOtherDead();
      CheckForChasingOrAttack();
      break;
    case GState::Chasing:
      ChaseStep();
      break;
    case GState::BrainStorm:
      CheckForChasingOrAttack();
      break;
    case GState::QuickPatrol:
      MovePatrol(moveQuickPoints);
      quickPatrol = true;
      CheckForChasingOrAttack();
      break;
    case GState::Attacking:
      UpdateAttacking();
      break;
    default:
      break;
  }
}

void GuardBase::UpdatePartolRotate() { SearchStep(); }

void GuardBase::MovePatrol(const std::vector<glm::vec3>& route) {
  if (route.empty()) return;
  // The index may come from the other route, which can be longer: index 4 on a route of 3 points
  // means point 1.
  const std::size_t i = static_cast<std::size_t>(movePositionIndex) % route.size();
  if (Utils::LandDistance(transform().position(), route[i]) >= kArrival) return;
  // A bonus guard does not loop: at its last point it stays and goes Idle.
  if (BonusGuy() && i == route.size() - 1) {
    SwitchState(GState::Idle);
    return;
  }
  if (state_ == GState::Patrol) HideIcons();
  SwitchState(GState::PartolRotate);
}

// Follows the leader while any unit is within ChasingRadius, unless the whole squad consists of
// dummies the guard cannot see. With 3 units, 2 of them unseen dummies, the chase goes on; with 3
// of 3 it ends. An empty squad ends it too.
void GuardBase::ChaseStep() {
  if (ChaseAttackStep()) return;
  const std::vector<Baby*> units = Squad();
  if (AnyUnitWithin(ChasingRadius)) {
    int unseenDummies = 0;
    int count = 0;
    for (Baby* u : units) {
      if (u == nullptr) continue;
      ++count;
      if (u->State() == Baby::BabyState::Dummy && !ViewedBaby(u, true)) ++unseenDummies;
    }
    if (unseenDummies != count) {
      if (Baby* leader = Leader()) SetDestination(leader->transform().position());
      return;
    }
  }
  // Set before the switch, because the pulse's end reads it to choose the return to duty over a
  // search.
  brainStormForChasing = false;
  SwitchState(GState::BrainStorm);
}

void GuardBase::TimerFollowUp() {
  attackTime = 0.0f;
  if (AnyUnitWithin(ChasingRadius))
    SwitchState(GState::Chasing);
  else
    BackToDuty();
}

// ---- Perception ----------------------------------------------------------------------------------

bool GuardBase::ViewedBaby(Baby* unit, bool detected) const {
  if (unit == nullptr || unit->Invulnerable() || unit->Invisible()) return false;
  const Baby::BabyState s = unit->State();
  if (s == Baby::BabyState::Swim || s == Baby::BabyState::Dead) return false;
  if (s == Baby::BabyState::Dummy && !detected) return false;
  ArcView* view = arcView.get();
  if (view == nullptr || view->InSideByRay() != &unit->gameObject()) return false;
  const glm::vec3 p = transform().position();
  const glm::vec3 toward = Flat(unit->transform().position() - p);
  if (glm::length(toward) > 1e-6f &&
      engine::Physics::Raycast(p, glm::normalize(toward), view->Radius(), nullptr, engine::LayerBit(kGlassWallLayer),
                               engine::QueryTriggers::Ignore))
    return true;
  engine::NavAgent* a = agent.get();
  return a != nullptr && NavmeshUtil::CanView(*a, unit->transform().position());
}

Baby* GuardBase::GetNearestViewedBaby() const {
  Baby* best = nullptr;
  float bestDistance = INFINITY_DISTANCE;
  const glm::vec3 p = transform().position();
  for (Baby* u : Squad()) {
    if (u == nullptr || !ViewedBaby(u, false)) continue;
    const float d = Utils::LandDistance(p, u->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = u;
    }
  }
  return best;
}

// While the invisibility rune is active nothing is noticed here, not even a corpse. A giant unit
// or a car sends the guard straight to QuickPatrol, without the thinking pause that a corpse
// brings.
void GuardBase::CheckDetectOtherDead() {
  if (InvisibleRune::IsActive) return;
  ArcView* view = arcView.get();
  engine::GameObject* seen = view != nullptr ? view->InSideByRay() : nullptr;
  if (seen == nullptr) return;
  if ((seen->CompareTag("Baby") && GiantRune::IsActive) || seen->CompareTag("Car")) {
    SwitchState(GState::QuickPatrol);
    return;
  }
  if (seen->layer() != kRedmanDeadLayer) return;
  if (CorpseNeedsPath()) {
    engine::NavAgent* a = agent.get();
    if (a == nullptr || !NavmeshUtil::CanView(*a, seen->transform().position())) return;
  }
  DeadBody* body = seen->GetComponentInParent<DeadBody>(true);
  // An alarm that is already set keeps the guard from stopping again at a corpse on its route.
  // ChaseStep clears it when a chase is given up.
  if (body == nullptr || brainStormForChasing) return;
  body->WhiteEffect();
  noticeType = GNotice::See;
  brainStormForChasing = true;
  SwitchState(GState::BrainStorm);
}

// Only calm guards react; one that is chasing, attacking or already thinking carries on. The range
// is compared with the length of the walking route, so a death 3 m away behind a long wall can go
// unheard.
void GuardBase::HearAllyDeath(engine::Transform& dead) {
  if (&dead == &transform()) return;
  if (state_ != GState::Idle && state_ != GState::IdleBack && state_ != GState::PartolRotate && state_ != GState::Patrol)
    return;
  engine::NavAgent* a = agent.get();
  float way = 0.0f;
  if (a == nullptr || !ExtensionMethods::CanFindWayTo(*a, dead.position(), way) || way > noticeRange) return;
  noticeType = GNotice::Sound;
  soundPosition = dead.position();
  brainStormForChasing = true;
  SwitchState(GState::BrainStorm);
}

void GuardBase::Notice(const glm::vec3& position) {
  noticeType = GNotice::Sound;
  soundPosition = position;
  brainStormForChasing = true;
  SwitchState(GState::BrainStorm);
}

// ---- Damage, recoil and death --------------------------------------------------------------------

int GuardBase::TakeDamage(DamageInfo info) {
  if (!damageable) return health;
  damageable = false;
  takeDamageInfo = info;
  const int damage = std::max(info.Damage, 0);
  health -= damage;
  if (health >= 0)
    engine::tween::DelayedCall(*this, 0.05f, [] { EnemyServices::PlayHitSfx(); }, true);
  else if (damage >= 2)
    EnemyServices::PlayHitSfx();
  if (health > 0) {
    SetActive(healthFill2, false);
    SwitchState(GState::Hited);
    attacker_.Reset();
    return health;
  }
  Die(info);
  attacker_.Reset();
  return health;
}

// Pushes the guard along `d` and, after `seconds`, turns it to face back where the push came from,
// then searches. Another recoil restarts the wait, so only the last one leads to the turn.
void GuardBase::Recoil(const glm::vec3& d, bool clearPath, float seconds) {
  if (engine::NavAgent* a = agent.get(); a != nullptr && a->enabled()) {
    if (clearPath) a->ResetPath();
    a->SetVelocity(d * 5.0f);
  }
  DropHat(d);
  hitTween.Kill();
  hitTween = engine::tween::DelayedCall(*this, seconds, [this, d] {
    Rotate(-d, 100.0f, [this] { SwitchState(GState::QuickPatrol); });
  }, true);
}

void GuardBase::DropHat(const glm::vec3& d) {
  engine::GameObject* hat = hatGo.get();
  if (hat == nullptr) return;
  hat->transform().SetParent(transform().parent(), true);
  // The hat is freed from the guard first and made non-kinematic before the push, since a
  // kinematic body ignores forces.
  if (auto* rb = hat->GetComponent<engine::Rigidbody>()) {
    rb->SetIsKinematic(false);
    rb->AddForce(d * 2.0f, engine::ForceMode::Impulse);
  }
}

glm::vec3 GuardBase::KickDirection(const DamageInfo& info) const { return info.Direction; }

void GuardBase::Die(const DamageInfo& info) {
  // Must be set before the switch: EnterDead runs inside it and picks the reward and log entry by
  // this cause.
  causeOfDeath = info.damageType;
  SwitchState(GState::Dead);
  SetActive(healthBar, false);
  SetEnabled(false);
  const bool thrown = info.damageType != DamageType::UFO;
  if (engine::Animator* a = animator.get(); a != nullptr && AnimatorOffOnDeath(thrown)) a->SetEnabled(false);
  // A UFO death stops here: no corpse is thrown, no effect is shown, and the guard object stays
  // active.
  if (!thrown) return;
  const bool kick = info.damageType == DamageType::Kick;
  const float factor = kick ? kKickDieForce : kDieForce;
  const glm::vec3 d = kick ? KickDirection(info) : info.Direction;
  engine::Transform* parent = transform().parent();
  if (DeadBody* body = deadGo.get()) body->Hit(parent, factor * (kUp + d), kRedmanDeadLayer);
  gameObject().SetActive(false);
  if (engine::GameObject* fx = deadFx.get()) {
    fx->SetActive(true);
    // Moved out to the guard's parent with its world pose kept, because a child of the guard,
    // deactivated just above, would not show.
    fx->transform().SetParent(parent, true);
  }
  if (EvilFxOnDeath())
    if (FxController* fx = EnemyServices::Fx()) fx->ShowEvilFx(transform());
}

// Takes the guard out of play: agent and collider off, sector and icons hidden, removed from the
// level's living enemies, and its door card passed to the squad. Runs once per guard, as
// SwitchState does not enter Dead again.
void GuardBase::EnterDead() {
  if (engine::NavAgent* a = agent.get()) a->SetEnabled(false);
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  ShowSector(false);
  SetActive(angryIcon, false);
  SetActive(cautionIcon, false);
  RaiseDeathEvent();
  // The level the guard sits in comes first, and the gameplay screen's current level is the
  // fallback for a guard placed outside one.
  Level* level = gameObject().GetComponentInParent<Level>(true);
  if (level == nullptr) level = EnemyServices::CurrentLevel();
  if (level != nullptr) level->RemoveEnemy(&transform());
  if (HasCardOpenDoor)
    if (BabyGroup* g = BabyGroup::Instance()) g->TakeOpenDoorCard(cardOpenDoor.get());
  EnemyServices::LogLevelEvent("enemy_killed");
  // A stealth kill is logged as one only if the guard was neither attacking nor celebrating when
  // hit. The reward is paid either way.
  const bool leftCalmly = lastFreezeState_ != GState::Attacking && lastFreezeState_ != GState::Win;
  switch (causeOfDeath) {
    case DamageType::Normal:
    case DamageType::Electric:
      Reward();
      break;
    case DamageType::Stealth:
      if (leftCalmly) EnemyServices::LogLevelEvent("stone_kill");
      Reward();
      break;
    case DamageType::WaterStealth:
      if (leftCalmly) EnemyServices::LogLevelEvent("water_kill");
      Reward();
      break;
    case DamageType::UFO:
    // These two deaths pay nothing here: no coins, and no kill added through Reward.
    case DamageType::Kick:
      break;
  }
  engine::Rigidbody* held = weapon.get();
  if (held == nullptr) {
    if (AlwaysDropWeapon()) engine::Log::Error("Guard '" + gameObject().path() + "' has no weapon to drop");
    return;
  }
  held->SetIsKinematic(false);
  held->transform().SetParent(EnemyServices::PlayParent(transform()), true);
  // The upward part makes the weapon hop: a direction of (1, 0, 0) becomes (1, 2, 0) and, scaled
  // to length 3, about (1.34, 2.68, 0). It also keeps the normalisation defined when the hit has
  // no direction.
  const glm::vec3 push = takeDamageInfo.Direction + 2.0f * kUp;
  held->AddForce(glm::normalize(push) * 3.0f, engine::ForceMode::Impulse);
  held->gameObject().SetLayer(kArmorLayer);
  for (engine::Collider* c : held->gameObject().GetComponents<engine::Collider>()) c->SetEnabled(true);
}

// The coins need a leader to fly to, but the kill is counted even without one.
void GuardBase::Reward() {
  if (Baby* leader = Leader())
    if (CollectCoinEffect* coins = CollectCoinEffect::Instance())
      coins->Collect(transform().position(), &leader->transform(), BonusGemBurst(), false);
  if (Gameplay* gp = Gameplay::Instance()) gp->KillRedmans(1);
}

}  // namespace Tavik
