/*
 * Drives one squad unit as a state machine. ChangeState vets a transition, swaps the swim look,
 * reloads the weapon, enables the agent and then calls EnterState for the entry work of the new
 * state. OnUpdate advances the timers and makes the transitions that follow from position or
 * elapsed time, while contacts, damage and the boss's death arrive through callbacks and calls
 * that end in ChangeState as well. Dead and Win are final there. The agent, animator, weapon and
 * other parts are handles that may resolve to nothing, so they are tested before use.
 */
#include "squad/units/baby.h"

#include <glm/geometric.hpp>

#include "enemies/boss/boss.h"
#include "framework/config/config.h"
#include "framework/config/experiment_manager.h"
#include "framework/device/utils.h"
#include "framework/profile/skin_data.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/texture.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/combat/dead_body.h"
#include "squad/combat/dead_fx.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_flags.h"
#include "squad/skins/skin_controller.h"
#include "squad/skins/skin_texture.h"
#include "squad/units/baby_attack_collider.h"
#include "squad/units/gameplay_data.h"
#include "squad/units/squad_level_link.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

namespace {
void Sfx(const char* key, float volume) { SquadLevelLink::PlaySfx(key, volume); }

// The parameters live in the coroutine's frame, so `body` is still there after the wait, when the
// caller's temporary is gone.
engine::Coroutine FirstFrame(Baby* self, std::function<void()> body) {
  co_await engine::NextFrame{};
  (void)self;
  body();
}
}  // namespace

Baby::Baby() = default;
Baby::~Baby() = default;

// ---- Reads -------------------------------------------------------------------------------------

engine::GameObject* Baby::Enemy() const { return enemy_.get(); }
void Baby::SetEnemy(engine::GameObject* enemy) { enemy_ = engine::MakeHandle(enemy); }
WeaponController* Baby::GetWeaponController() const { return weaponController_.get(); }
engine::NavAgent* Baby::Agent() const { return agent.get(); }
engine::Animator* Baby::Animator() const { return animator.get(); }
BabyAttackCollider* Baby::AttackCollider() const { return attackCollider.get(); }
engine::Transform* Baby::GetAttacker() const {
  engine::GameObject* o = attacker_.get();
  return o ? &o->transform() : nullptr;
}
// Stored as an object handle instead of the transform pointer; GetAttacker resolves it anew on
// each call.
void Baby::SetAttacker(engine::Transform* attacker) {
  attacker_ = attacker ? engine::MakeHandle(attacker->gameObject()) : engine::ObjectHandle();
}

bool Baby::AttackAnimDone() const {
  // AttackStart zeroes the clock and clears isLastHit, so the shorter or longer limit is chosen by
  // what has been set since the attack began.
  return attackAnimationTime > (isLastHit ? LASTHIT_ATTACK_ANIMATION_TIME : ATTACK_ANIMATION_TIME);
}

// The scale alone decides: 0.1 counts, exactly 0.15 doesn't.
bool Baby::IsMiniImposter() const { return transform().localScale().x < 0.15f; }

bool Baby::FinishBonusPaid() const {
  // The gem's own active flag is the record of payment: OnCreate clears it and Bonus sets it.
  engine::GameObject* gem = animationGem.get();
  return gem && gem->activeSelf();
}

void Baby::SetObjectActive(const engine::ObjectHandle& object, bool active) const {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// ---- Lifecycle ---------------------------------------------------------------------------------

void Baby::OnCreate() {
  weaponController_ = engine::MakeHandle(GetComponent<WeaponController>());
  health_ = healthMax;
  for (const engine::ObjectHandle* h : {&miniImposterAppearFx, &deadPartricleFx, &follower2, &arrowGo, &animationGem,
                                        &beo, &fxSmoke})
    SetObjectActive(*h, false);
  if (DeadBody* corpse = deadGo.get()) corpse->gameObject().SetActive(false);
  if (BabyAttackCollider* picker = attackCollider.get()) picker->gameObject().SetActive(true);
  SetObjectActive(weaponHolder, !isWhite);
  if (engine::NavAgent* a = agent.get()) {
    // Saved before EnterSwimLook can overwrite the radius; LeaveSwimLook puts originAgentRadius
    // back.
    originAgentRadius = startAgentRadius = a->radius;
    // The squad mows its own way and walks in a bunch behind its leader: keep the pace.
    a->keepPace = true;
  }
  startRunSpeed = runSpeed;
  startSwimSpeed = swimSpeed;
  // A unit that is already dead stays dead, since ChangeState refuses to leave Dead. The callback
  // captures `this`, which is why OnDestroy drops the subscription.
  bossDeadSub_ = Boss::OnDead.Subscribe([this] { ChangeState(BabyState::Win, true); });
  if (BabyAttackCollider* picker = attackCollider.get()) {
    picker->Init([this](engine::GameObject* enemy) { CollisionEnemy(enemy); }, this);
    if (isWhite) picker->SetEnabled(false);
  }
}

void Baby::OnStart() {
  // All of this happens a frame after the start, so code running before then can't count on the
  // weapon having been given its unit or on the skin being applied. White units only wave and keep
  // their present state; the others go to LookAround.
  engine::StartSequence(*this, FirstFrame(this, [this] {
    if (WeaponController* wc = weaponController_.get())
      if (Weapon* w = wc->GetWeapon()) w->Init(this);
    if (!isWhite)
      if (engine::NavAgent* a = agent.get()) a->SetEnabled(true);
    if (isWhite) {
      if (engine::Animator* anim = animator.get()) anim->SetTrigger("Wave");
      gameObject().SetName("WhiteBaby");
      if (BabyAttackCollider* picker = attackCollider.get()) picker->SetEnabled(false);
    } else {
      ChangeState(BabyState::LookAround, true);
      if (BabyAttackCollider* picker = attackCollider.get()) picker->SetEnabled(true);
    }
    UpdateSkin();
  }), "IE_Start");
}

void Baby::OnDestroy() { bossDeadSub_.Reset(); }

// ---- State machine -----------------------------------------------------------------------------

bool Baby::InWater() const { return SquadLevelLink::InWater(transform().position()); }

// Returns true only when the state has changed. Refused are the current state again, leaving Dead
// or Win, Swim to Dummy, and Swim to Idle or Running while still in water. The order of the steps
// matters: on Swim to Dead, LeaveSwimLook shows the body and Die, run later by EnterState, hides
// it again for the corpse.
bool Baby::ChangeState(BabyState state, bool switchImmediately) {
  if (state == state_) return false;
  if (state == BabyState::Attack) engine::Log::Info("Attack");
  if (state_ == BabyState::Dead || state_ == BabyState::Win) return false;
  if (state_ == BabyState::Swim) {
    if (state == BabyState::Dummy) return false;
    // Attack isn't listed, so a swimming unit can strike without leaving the water first.
    if ((state == BabyState::Idle || state == BabyState::Running) && InWater()) return false;
  } else if (state == BabyState::Swim) {
    EnterSwimLook();
  }
  if (state_ == BabyState::Swim) LeaveSwimLook();
  // Must be set before EnterState, where Attack reads it to choose the damage type.
  lastState_ = state_;
  state_ = state;
  if (state != BabyState::Attack)
    if (WeaponController* wc = weaponController_.get())
      if (Weapon* w = wc->GetWeapon()) w->Reload();
  // Precedes EnterState so that Die and the Win branch, which switch the agent off, have the last
  // word, and so that DummyPose finds it enabled when it runs at once.
  if (engine::NavAgent* a = agent.get()) a->SetEnabled(true);
  EnterState(state, switchImmediately);
  return true;
}

// While swimming, beo replaces both the body and the dummy, and the agent has its own radius.
// LeaveSwimLook must undo whatever is added here.
void Baby::EnterSwimLook() {
  SetObjectActive(beo, true);
  SetObjectActive(dummyObject, false);
  if (engine::Animator* anim = animator.get()) anim->gameObject().SetActive(false);
  if (engine::NavAgent* a = agent.get()) a->radius = swimAgentRadius;
  Sfx("water_jump", 1.0f);
}

void Baby::LeaveSwimLook() {
  SetObjectActive(beo, false);
  SetObjectActive(dummyObject, false);
  if (engine::Animator* anim = animator.get()) anim->gameObject().SetActive(true);
  if (engine::NavAgent* a = agent.get()) a->radius = originAgentRadius;
}

// Shows either the dummy or the animated body, not both. Driving overrides the request: with dummy
// and driving both true, the dummy is off and the body on. The weapon's position is reset even
// then, because that test looks at `dummy` alone.
void Baby::SwitchDummy(bool dummy) {
  if (dummy)
    if (WeaponController* wc = weaponController_.get()) wc->ResetWeaponPosition();
  SetObjectActive(dummyObject, dummy && !driving);
  if (engine::Animator* anim = animator.get()) anim->gameObject().SetActive(driving || !dummy);
}

void Baby::DummyPose() {
  // The agent holds its place without being flagged as stopped: zero velocity removes leftover
  // motion, and its own position as destination leaves it nowhere to go.
  if (engine::NavAgent* a = agent.get(); a && a->enabled()) {
    a->SetStopped(false);
    a->SetVelocity(glm::vec3(0.0f));
    a->SetDestination(transform().position());
  }
  SwitchDummy(true);
  Sfx("stoner", 0.5f);
}

void Baby::UpdateRunAnimation() {
  // Needed because one caller is a delayed call, and the unit may have left Running by the time it
  // fires.
  if (state_ != BabyState::Running) return;
  engine::Animator* anim = animator.get();
  if (!anim) return;
  anim->SetTrigger(runCarefully && Config::AttackAnimation ? "Run_Carefully" : "Run_Normal");
}

// Runs after state_ and lastState_ have been updated. `delay` matters only to Running and Dummy,
// and only when the switch isn't immediate and Config::AttackControl is on; the new animation or
// pose then waits for the length of an attack animation, regardless of time scale.
void Baby::EnterState(BabyState state, bool switchImmediately) {
  engine::NavAgent* a = agent.get();
  engine::Animator* anim = animator.get();
  const float delay = isLastHit ? LASTHIT_ATTACK_ANIMATION_TIME : ATTACK_ANIMATION_TIME;
  switch (state) {
    case BabyState::Idle:
      SwitchDummy(false);
      if (a) {
        a->SetStopped(false);
        // No turning while idle; entering Running or Swim sets 360 again.
        a->angularSpeed = 0.0f;
      }
      if (anim) anim->SetTrigger("Idle");
      break;
    case BabyState::Running:
      SwitchDummy(false);
      if (a) {
        a->SetStopped(false);
        a->speed = runSpeed;
        a->angularSpeed = 360.0f;
      }
      // A driving unit keeps the Idle pose even though its agent moves at run speed.
      if (driving) {
        if (anim) anim->SetTrigger("Idle");
      } else if (switchImmediately || !Config::AttackControl) {
        UpdateRunAnimation();
      } else {
        engine::tween::DelayedCall(*this, delay, [this] { UpdateRunAnimation(); }, true);
      }
      break;
    case BabyState::Attack: {
      // Depends on the state just left: attacking out of Dummy gives Stealth, out of Swim
      // WaterStealth, and out of any other, such as Running, Normal.
      attackDamageType_ = lastState_ == BabyState::Dummy  ? DamageType::Stealth
                          : lastState_ == BabyState::Swim ? DamageType::WaterStealth
                                                          : DamageType::Normal;
      BabyGroup* group = BabyGroup::Instance();
      const bool leader = group && group->LeaderBaby() == this;
      // With the giant rune active only the leader strikes. The others are in Attack without
      // AttackStart, so their clock runs on from its earlier value and AttackEnd lets them out
      // once that passes the limit.
      if (GiantRune::IsActive && !leader) break;
      AttackStart();
      break;
    }
    case BabyState::Dummy:
      if (switchImmediately || !Config::AttackControl)
        DummyPose();
      else
        engine::tween::DelayedCall(*this, delay, [this] { DummyPose(); }, true);
      break;
    case BabyState::Swim:
      if (a) {
        a->SetStopped(false);
        a->speed = swimSpeed;
        a->angularSpeed = 360.0f;
      }
      break;
    case BabyState::LookAround:
      if (a) a->SetStopped(false);
      SwitchDummy(false);
      if (anim) anim->SetTrigger("LookAround");
      break;
    case BabyState::Finish:
      SwitchDummy(false);
      if (driving && anim) anim->SetTrigger("Idle");
      if (gameObject().activeInHierarchy() && a) {
        a->SetStopped(false);
        // Several units converge on one boarding point: nothing may hold one outside the
        // boarding radius, so no stopping distance and no crowd separation on the last walk.
        a->stoppingDistance = 0.0f;
        a->obstacleAvoidance = false;
        // Without a boarding point the agent keeps the destination it had.
        if (auto inside = SquadLevelLink::ShipPosInside()) a->SetDestination(*inside);
      }
      break;
    case BabyState::Dead:
      Die();
      break;
    case BabyState::Win:
      SwitchDummy(false);
      if (anim) anim->SetTrigger("Win");
      if (a) a->SetEnabled(false);
      Bonus();
      break;
    case BabyState::Jump:
      break;
  }
}

// ---- Attack, damage and death ------------------------------------------------------------------

void Baby::CollisionEnemy(engine::GameObject* enemy) {
  if (!enemy || state_ == BabyState::Dead || state_ == BabyState::Win || state_ == BabyState::Finish) return;
  // Contacts during an attack are dropped, so enemy_ isn't replaced in the middle of a blow.
  if (state_ == BabyState::Attack) return;
  // Set before the state change, because AttackStart runs inside that call and reads enemy_.
  SetEnemy(enemy);
  ChangeState(BabyState::Attack, true);
}

void Baby::AttackStart() {
  attackAnimationTime = 0.0f;
  isLastHit = false;
  engine::GameObject* enemy = enemy_.get();
  if (enemy) {
    // Height is dropped so that the unit turns only about the vertical axis. An enemy offset by
    // (3, 2, 4) becomes (3, 0, 4), of length 5, and the direction (0.6, 0, 0.8). One directly
    // above or below has no usable direction, so the old facing stays.
    glm::vec3 d = enemy->transform().position() - transform().position();
    d.y = 0.0f;
    if (glm::length(d) > 1e-5f) {
      AttackDirection = glm::normalize(d);
      transform().SetForward(AttackDirection);
    }
  }
  if (engine::Animator* anim = animator.get()) anim->SetTrigger("Attack");
  WeaponController* wc = weaponController_.get();
  Weapon* weapon = wc ? wc->GetWeapon() : nullptr;
  // The animation is already triggered, so the unit goes through the motion even when the target
  // is gone or the weapon can't attack.
  if (weapon && enemy && weapon->CanAttack(this)) weapon->Attack(this, enemy, attackDamageType_);
}

// Called each frame in Attack and does nothing until the animation time is up. It then forgets the
// enemy and follows the squad: Running if it moves, otherwise Idle or Dummy. Ending in Dummy
// matters for the next blow, which then counts as Stealth.
void Baby::AttackEnd() {
  if (!AttackAnimDone()) return;
  SetEnemy(nullptr);
  if (SquadLevelLink::SquadRunning()) {
    ChangeState(BabyState::Running, true);
  } else if (InvisibleRune::IsActive || GiantRune::IsActive || Config::RemoveDummy) {
    ChangeState(BabyState::Idle, true);
  } else {
    ChangeState(BabyState::Dummy, true);
  }
}

// Returns the remaining health, unchanged if the hit is ignored. An accepted hit opens a
// half-second window that ignores further ones: from health 3, hits of 1 at 0.0 s and 0.3 s leave
// 2, not 1. Health isn't clamped, so the result can be negative.
int Baby::TakeDamage(DamageInfo damageInfo) {
  if (state_ == BabyState::Dead || state_ == BabyState::Win || invulnerable || damageableCooldown > 0.0f)
    return health_;
  health_ -= damageInfo.Damage;
  damageableCooldown = 0.5f;
  // Stored before the state change, since Die reads the damage type and direction from it.
  lastDamage_ = damageInfo;
  if (health_ <= 0) ChangeState(BabyState::Dead, true);
  return health_;
}

void Baby::Die() {
  if (engine::NavAgent* a = agent.get()) a->SetEnabled(false);
  if (engine::Collider* c = collider.get()) c->SetEnabled(false);
  if (BabyAttackCollider* picker = attackCollider.get()) picker->SetEnabled(false);
  SetObjectActive(arrowGo, false);
  SetObjectActive(follower2, false);
  // A UFO death skips the whole corpse branch: the body isn't hidden, the weapon doesn't fall and
  // no death effect is made. The shared switching-off, the sound and the event still happen.
  const bool corpse = lastDamage_.damageType != DamageType::UFO;
  if (corpse) {
    if (engine::Animator* anim = animator.get()) anim->gameObject().SetActive(false);
    SetObjectActive(dummyObject, false);
    SetObjectActive(beo, false);
    if (WeaponController* wc = weaponController_.get())
      if (Weapon* w = wc->GetWeapon()) w->Fall();
    // The push is straight up plus the hit direction, scaled by DieForce: a unit-length hit along
    // x gives (1, 1, 0) times the force, a throw at 45 degrees.
    if (DeadBody* body = deadGo.get())
      body->Hit(SquadLevelLink::GameplayTransform(),
                (glm::vec3(0.0f, 1.0f, 0.0f) + lastDamage_.Direction) * Config::DieForce);
    if (lastDamage_.damageType == DamageType::Electric) SetObjectActive(electricFx, true);
    // skin_ stays null until UpdateSkin has found a skin, and the effect is then left out.
    if (skin_ && !skin_->DeadFx.empty())
      if (engine::Content* content = engine::Content::Current()) {
        engine::Transform* root = SquadLevelLink::GameplayTransform();
        if (engine::GameObject* made = content->Instantiate(skin_->DeadFx.id, root ? &root->gameObject() : nullptr))
          if (DeadFx* fx = made->GetComponent<DeadFx>()) fx->Play(skin_->Color, transform().position());
      }
  }
  SquadLevelLink::DeadSfx();
  // Raised last, so listeners see a unit whose agent, collider and picker are already off.
  OnBlueBabyDead.Raise(*this);
}

// ---- Per frame ---------------------------------------------------------------------------------

bool Baby::NearEnemy() const {
  const glm::vec3 p = transform().position();
  // The distance includes height, and an enemy exactly at carefullyRange doesn't count.
  for (const glm::vec3& e : SquadLevelLink::LivingEnemyPositions())
    if (glm::distance(e, p) < carefullyRange) return true;
  return false;
}

void Baby::OnUpdate() {
  const engine::Time& time = world().time();
  // Advances in every state, even Dead; AttackStart is what gives it a meaning by zeroing it.
  attackAnimationTime += time.deltaTime();
  if (state_ == BabyState::Dead) return;

  const bool near = NearEnemy();
  // Acting only on a flip keeps the run trigger from being fired again every frame.
  if (near != runCarefully) {
    runCarefully = near;
    UpdateRunAnimation();
  }

  switch (state_) {
    case BabyState::Running:
      if (InWater())
        ChangeState(BabyState::Swim, true);
      else
        SquadLevelLink::RunSfx();
      break;
    case BabyState::Attack:
      AttackEnd();
      break;
    case BabyState::Swim: {
      if (!InWater()) ChangeState(BabyState::Running, true);
      const glm::vec3 p = transform().position();
      // Floating in place is silent: the sound needs more than 0.01 units of movement since the
      // position last stored while swimming.
      if (glm::distance(p, lastPostition) > 0.01f) SquadLevelLink::SwimSfx();
      lastPostition = p;
      break;
    }
    case BabyState::Finish: {
      // Crossing the finish in z pays the bonus, which can come well before boarding. Switching
      // the gem on in Bonus is what makes FinishBonusPaid true afterwards.
      if (!FinishBonusPaid())
        if (auto finish = SquadLevelLink::FinishPos(); finish && transform().position().z >= finish->z) Bonus();
      auto inside = SquadLevelLink::ShipPosInside();
      if (!finishRaised_ && inside && Utils::LandDistance(transform().position(), *inside) < kFinishReachDistance) {
        // Flag and deactivation come before the event, so a listener sees the unit already put
        // away and OnFinish can't be raised a second time from here.
        finishRaised_ = true;
        gameObject().SetActive(false);
        OnFinish.Raise(*this);
        return;
      }
      break;
    }
    default:
      break;
  }
  // Can end slightly below zero, which is why TakeDamage tests for > 0 and not for equality.
  if (damageableCooldown > 0.0f) damageableCooldown -= time.smoothDeltaTime();
}

// ---- Operations --------------------------------------------------------------------------------

void Baby::Bonus() {
  if (engine::GameObject* gem = animationGem.get()) {
    // Taken off the unit before it is shown, so the gem doesn't vanish when the boarding branch
    // deactivates the unit.
    gem->transform().SetParent(SquadLevelLink::GameplayTransform(), true);
    gem->SetActive(true);
  }
  SquadLevelLink::EarnCoin(kFinishBonusGems);
  Sfx("gem01", 1.0f);
}

void Baby::UpdateSkin() {
  std::shared_ptr<const SkinData> current = GameplayData::CurrentSkinOrLoad();
  if (!current) {
    engine::Log::Warning("Missing skin:" + GameplayData::CurrentSkinId());
    return;
  }
  // The unit keeps shared ownership: SetSkin gets only a raw pointer, and Die later reads DeadFx
  // and Color from here.
  skin_ = current;
  if (SkinController* controller = skinController.get()) controller->SetSkin(skin_.get());
  if (DeadBody* body = deadGo.get()) {
    // The test textures count only as a pair: a skin with just one of them set falls back to
    // BodyTexture, although the corpse uses the body texture alone.
    const bool test = ExperimentManager::EnemyWithColors && skin_->DefaultSkin && !skin_->BodyTextureTest.empty() &&
                      !skin_->HandTextureTest.empty();
    body->SetTexture(LoadSkinTexture(test ? skin_->BodyTextureTest : skin_->BodyTexture));
  }
}

void Baby::SetWeapon(const std::string& weaponName) {
  if (WeaponController* wc = weaponController_.get()) wc->SetWeapon(weaponName, this);
}

void Baby::RestoreProfileWeapon() {
  if (WeaponController* wc = weaponController_.get()) wc->EquipProfileWeapon(this);
}

void Baby::UpdateAgentSpeed() {
  if (engine::NavAgent* a = agent.get()) a->speed = runSpeed;
}

// Overwrites both stored speeds, because entering Running or Swim copies them to the agent and
// would otherwise bring the old value back. startRunSpeed and startSwimSpeed keep the values from
// creation.
void Baby::UpdateAgentSpeed(float speed) {
  swimSpeed = runSpeed = speed;
  if (engine::NavAgent* a = agent.get()) a->speed = speed;
}

void Baby::CheckSlow(bool slow) {
  // Worked out from runSpeed each time, so repeated calls don't add up: runSpeed 4 with a factor
  // of 0.5 gives 2 however often it is called, and 4 again once slow is false.
  if (engine::NavAgent* a = agent.get()) a->speed = slow ? runSpeed * slowAreaXSpeed : runSpeed;
}

void Baby::ActiveLeader(bool active) {
  SetObjectActive(arrowGo, active);
  SetObjectActive(follower2, active);
}

// The transform and the agent are moved together, so that the two agree on where the unit is.
void Baby::Teleport(const glm::vec3& position) {
  transform().SetPosition(position);
  if (engine::NavAgent* a = agent.get()) a->Warp(position);
}

void Baby::EnableAgent() {
  if (engine::NavAgent* a = agent.get()) a->SetEnabled(true);
}

// The first card is placed at the holder's origin and shown; handing over the same one again
// changes nothing. SpendOpenDoorCard clears the handle, after which another can be taken.
void Baby::TakeOpenDoorCard(engine::GameObject* card) {
  if (card == nullptr || card->destroyed()) return;
  if (openDoorCard_) {
    // One card at a time: a second card handed over is put away.
    if (openDoorCard_.get() != card) card->SetActive(false);
    return;
  }
  openDoorCard_ = engine::MakeHandle(card);
  if (engine::GameObject* holder = cardOpenDoorHolder.get()) {
    card->SetParent(holder, false);
    card->transform().SetLocalPosition(glm::vec3(0.0f));
  }
  card->SetActive(true);
}

void Baby::SpendOpenDoorCard() {
  engine::GameObject* card = openDoorCard_.get();
  if (card == nullptr) return;
  // Cleared first, so the unit no longer refers to the card when it is destroyed; the local
  // pointer carries it through the remaining steps.
  openDoorCard_ = {};
  card->SetActive(false);
  engine::Destroy(card);
  Sfx("card use", 1.0f);
  engine::tween::DelayedCall(*this, 0.55f, [] { Sfx("door open", 1.0f); }, /*ignoreTimeScale*/ true);
}

void Baby::ScaleAndMoveToPortal(float scale, const glm::vec3& posPortal, float duration,
                                std::function<void()> callback) {
  // An enabled agent would steer the unit while the tween moves it. Nothing here enables it again.
  if (engine::NavAgent* a = agent.get(); a && a->enabled()) a->SetEnabled(false);
  engine::tween::Move(transform(), posPortal, duration);
  // The callback hangs on the scale tween alone, which has the same duration as the move. An empty
  // callback is allowed.
  engine::tween::Scale(transform(), scale, duration).OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
}

void Baby::CheckDummy() {
  if (state_ == BabyState::Running) UpdateRunAnimation();
  // While the squad stands, the request is made from any state and ChangeState filters it: dead
  // and winning units refuse it, and a swimmer refuses Dummy. While the squad runs, only units in
  // Idle or LookAround are asked to change.
  if (state_ == BabyState::Idle || state_ == BabyState::LookAround || !SquadLevelLink::SquadRunning())
    ChangeState(Config::RemoveDummy ? BabyState::Idle : BabyState::Dummy, true);
}

}  // namespace Tavik
