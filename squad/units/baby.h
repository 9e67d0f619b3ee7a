#pragma once
// Baby: one unit of the player's squad (tag "Baby"), on a character object carrying a
// navigation agent, an animator, a body collider, a weapon slot (WeaponController), a target
// picker (BabyAttackCollider) and its models. The squad group (BabyGroup) steers the units and
// asks them to change state; the unit runs its own ten-state machine.
//
//   baby.ChangeState(Tavik::Baby::BabyState::Running, true);
//   engine::Subscription s = Tavik::Baby::OnFinish.Subscribe([](Tavik::Baby& b) { ... });
//
// State rules (ChangeState(state, switchImmediately)):
//   - a request for the current state is ignored; a request for Attack logs "Attack";
//   - Dead and Win are final: every later request is refused;
//   - a swimming unit refuses Idle and Running while it is in water, and Dummy always;
//   - entering Swim puts on the swim look (float shown, dummy and model hidden, agent radius
//     swimAgentRadius, "water_jump"); leaving Swim takes it off;
//   - every state but Attack reloads the weapon; the agent is enabled; then the state's entry.
//   The attack carries the damage kind of the state left: Dummy -> Stealth, Swim ->
//   WaterStealth, else Normal (LastAttackDamageType()).
//   No tweens are killed by a state change. Returns whether the state changed.
//
// Each frame: attack clock; careful run (an enemy of Level::LivingEnemies closer than
// carefullyRange, strictly); Running -> Swim in water; Swim -> Running out of it; the finish
// walk (the finish bonus when z passes the finish point; within 0.05 of Ship::PosInside on the
// ground plane the object is deactivated and OnFinish raised once); the damage cooldown.
// Finishing agents run with stopping distance 0 and without avoidance, so nothing holds a unit
// outside the 0.05 boarding radius.
//
// Boss::OnDead sends every unit that is neither dead nor winning to Win (win pose and the
// finish bonus: 50 gems).
//
// Target picking, attack, damage and death, in short: the picker hands over the nearest living
// enemy within the weapon's reach; the attack turns to it, triggers "Attack" and lets the weapon
// strike once; TakeDamage ignores hits while dead, won, invulnerable or within 0.5 s of the last;
// the death drops the weapon, swaps in the ragdoll (none for a UFO kill), lays the skin's splash
// and raises OnBlueBabyDead.
//
// Static events carry the unit: OnBlueBabyDead (after its state became Dead), OnFinish (after
// it deactivated its object at the vehicle). Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/tween/tween.h"
#include "squad/combat/damage.h"
#include "squad/runes/speedup_rune.h"

namespace engine {
class NavAgent;
class Animator;
class Collider;
class Transform;
class GameObject;
}  // namespace engine

namespace Tavik {

class WeaponController;
class SkinController;
class BabyAttackCollider;
class DeadBody;
class BabyAntenna;
class ShoeController;
struct SkinData;

class Baby : public engine::Component, public IDamage {
 public:
  enum class BabyState : std::int32_t {
    Idle = 0, Running = 1, Attack = 2, Dummy = 3, Swim = 4,
    LookAround = 5, Finish = 6, Dead = 7, Win = 8, Jump = 9,
  };
  static constexpr int kStateCount = 10;

  static constexpr float invulnerableTime = 0.2f;
  static constexpr float ATTACK_ANIMATION_TIME = 0.6f;
  static constexpr float LASTHIT_ATTACK_ANIMATION_TIME = 1.2f;
  static constexpr float kFinishReachDistance = 0.05f;  // ground distance to Ship::PosInside
  static constexpr int kFinishBonusGems = 50;

  static inline engine::Event<Baby&> OnBlueBabyDead;
  static inline engine::Event<Baby&> OnFinish;
  static inline const engine::ProcessReset resetEvents_{[] {
    OnBlueBabyDead.Clear();
    OnFinish.Clear();
  }};

  // ---- Content fields -----------------------------------------------------------------------
  bool isWhite = false;
  float swimSpeed = 3.0f;
  float runSpeed = 2.8f;
  float swimAgentRadius = 1.0f;
  int healthMax = 1;
  engine::ComponentHandle<engine::NavAgent> agent;
  engine::ComponentHandle<engine::Animator> animator;
  engine::ComponentHandle<engine::Collider> collider;
  engine::ComponentHandle<SkinController> skinController;
  engine::ObjectHandle dummyObject;
  engine::ComponentHandle<BabyAttackCollider> attackCollider;
  engine::ObjectHandle arrowGo;
  engine::ObjectHandle weaponHolder;
  engine::ObjectHandle animationGem;
  engine::ObjectHandle deadPartricleFx;
  engine::ObjectHandle cardOpenDoorHolder;
  engine::ObjectHandle beo;
  engine::ObjectHandle follower2;
  engine::ObjectHandle equipEffect;
  engine::ObjectHandle keyMaster;
  engine::ObjectHandle fxSmoke;
  engine::ObjectHandle miniImposterAppearFx;
  float slowAreaXSpeed = 0.5f;
  engine::ObjectHandle electricFx;
  engine::ComponentHandle<DeadBody> deadGo;
  engine::ObjectHandle angleRing;
  float carefullyRange = 2.0f;
  glm::vec4 invuColor{1.0f};
  engine::ObjectHandle invisibleFx;
  engine::ComponentHandle<BabyAntenna> antenna;

  template <class V>
  void Describe(V& v) {
    v("isWhite", isWhite);
    v("swimSpeed", swimSpeed);
    v("runSpeed", runSpeed);
    v("swimAgentRadius", swimAgentRadius);
    v("healthMax", healthMax);
    v("agent", agent);
    v("animator", animator);
    v("collider", collider);
    v("skinController", skinController);
    v("dummyObject", dummyObject);
    v("attackCollider", attackCollider);
    v("arrowGo", arrowGo);
    v("weaponHolder", weaponHolder);
    v("animationGem", animationGem);
    v("deadPartricleFx", deadPartricleFx);
    v("cardOpenDoorHolder", cardOpenDoorHolder);
    v("beo", beo);
    v("follower2", follower2);
    v("equipEffect", equipEffect);
    v("keyMaster", keyMaster);
    v("fxSmoke", fxSmoke);
    v("miniImposterAppearFx", miniImposterAppearFx);
    v("slowAreaXSpeed", slowAreaXSpeed);
    v("electricFx", electricFx);
    v("deadGo", deadGo);
    v("angleRing", angleRing);
    v("carefullyRange", carefullyRange);
    v("invuColor", invuColor);
    v("invisibleFx", invisibleFx);
    v("antenna", antenna);
  }

  // ---- Run-time state (public as the other subsystems read it) -------------------------------
  bool runCarefully = false;
  float attackAnimationTime = 10.0f;
  float originAgentRadius = 0.5f;
  float startRunSpeed = 2.8f;
  float startSwimSpeed = 3.0f;
  float startAgentRadius = 0.5f;
  bool invulnerable = false;
  bool invisible = false;
  int armor = 0;
  int angleArmor = 0;
  bool driving = false;
  bool isLastHit = false;
  glm::vec3 lastPostition{0.0f};
  glm::vec3 AttackDirection{0.0f};
  float damageableCooldown = 0.0f;
  glm::vec3 originalScale{0.0f};

  Baby();
  ~Baby() override;

  // ---- Reads ---------------------------------------------------------------------------------
  int Health() const { return health_; }
  BabyState State() const { return state_; }
  BabyState LastState() const { return lastState_; }
  bool IsWhite() const { return isWhite; }
  void SetIsWhite(bool value) { isWhite = value; }
  engine::GameObject* Enemy() const;
  void SetEnemy(engine::GameObject* enemy);
  WeaponController* GetWeaponController() const;
  float RunSpeed() const { return runSpeed; }
  engine::NavAgent* Agent() const;
  engine::Animator* Animator() const;
  BabyAttackCollider* AttackCollider() const;
  engine::GameObject* EquipEffect() const { return equipEffect.get(); }
  const SkinData* Skin() const { return skin_.get(); }
  bool Invulnerable() const { return invulnerable; }
  bool Invisible() const { return invisible; }
  bool Driving() const { return driving; }
  float AttackTime() const { return attackAnimationTime; }
  bool AttackAnimDone() const;
  bool IsMiniImposter() const;
  bool HasCardOpenDoor() const { return static_cast<bool>(openDoorCard_); }
  engine::GameObject* OpenDoorCard() const { return openDoorCard_.get(); }
  // The damage kind the current (or next) attack carries, from the state left to attack.
  DamageType LastAttackDamageType() const { return attackDamageType_; }
  // True after the finish bonus was paid on the walk (the gem is shown).
  bool FinishBonusPaid() const;

  // ---- IDamage -------------------------------------------------------------------------------
  int GetHealth() override { return 1; }
  // Refused while dead, won, invulnerable or in the 0.5 s cooldown; otherwise the damage is taken and a unit at 0 or less dies.
  int TakeDamage(DamageInfo damageInfo) override;
  engine::Transform* GetAttacker() const override;
  void SetAttacker(engine::Transform* attacker) override;
  bool Attacking() const override { return state_ == BabyState::Attack; }

  // ---- Operations ----------------------------------------------------------------------------
  bool ChangeState(BabyState state, bool switchImmediately);
  void UpdateSkin();
  // WeaponController::SetWeapon(weaponName, this); throws on a missing weapon (see there).
  void SetWeapon(const std::string& weaponName);
  // The profile's weapon again (the giant leader's restore, the level's weapon refresh): an id
  // without a weapon falls back to "Default" with a log line; the stored id is left alone.
  void RestoreProfileWeapon();
  void UpdateAgentSpeed();
  void UpdateAgentSpeed(float speed);
  void CheckSlow(bool slow);
  void ActiveLeader(bool active);
  void Teleport(const glm::vec3& position);
  void EnableAgent();
  // Carries `card` (a door card) under cardOpenDoorHolder from now on; when it already carries
  // one the new card is hidden; nothing when the card is gone.
  void TakeOpenDoorCard(engine::GameObject* card);
  // Hides and destroys the carried door card; plays "card use" at once and "door open" 0.55 s of
  // real time later. Nothing without a card.
  void SpendOpenDoorCard();
  void ScaleAndMoveToPortal(float scale, const glm::vec3& posPortal, float duration,
                            std::function<void()> callback);
  void CheckDummy();
  // The finish bonus: the gem flies off under Gameplay, 50 gems, "gem01".
  void Bonus();
  // The run animation refresh (Running only): "Run_Carefully" or "Run_Normal".
  void UpdateRunAnimation();
  // The target picker's callback: attack the enemy handed over.
  void CollisionEnemy(engine::GameObject* enemy);

  // ---- Effects and carried items (baby_effects.cpp) ------------------------------------------
  // Invisibility: SetInvisible (only while the object is active) shows invisibleFx, makes every
  // renderer under the model half transparent and multiplies run and swim speed by 1.3;
  // SetVisible fades them back (0.3 s, 7 times back and forth) and 3.6 s later (real time) ends
  // the invisibility: fx hidden, start speeds, CheckDummy. The unit stays unseen until then; a
  // SetInvisible in between keeps it invisible.
  void SetInvisible();
  void SetVisible();
  // The giant form: invulnerable, antenna physics off, the model grows to 1.8 in 0.2 s (out-back),
  // the leader equips "DragonKick", run x 1.5, swim x 1.3. The scale it finds is remembered only
  // when the unit is not a giant yet. DeactiveGiant (only for a giant): back to the remembered
  // scale in 0.2 s, antenna physics on, the leader's profile weapon again, start speeds.
  void ActiveGiant();
  void DeactiveGiant();
  bool IsGiant() const { return giant_; }
  // The speed bonus: speeds = (1 + bonusSpeed) x start speeds; smoke only for Shoes; the
  // footwear of `type`. StopBonusSpeed: start speeds, no smoke, no footwear.
  void BonusSpeed(float bonusSpeed, SpeedupRune::SpeedUpType type);
  void StopBonusSpeed(float bonusSpeed);
  // Driving the mower: on, run speed x 1.2 and "Idle"; off, start run speed and Running when the
  // agent still moves (squared speed above 0.01), else Idle.
  void ActiveDriving(bool active);
  // The mini imposter takes over: model shown, agent stopped, a 2 s invulnerable blink, picker
  // on, the unit shrinks to 0.2 in 0.5 s (out-bounce), its appear effect shown.
  void ActiveImposter();
  // Door cards: a unit carries at most one (TakeOpenDoorCard and SpendOpenDoorCard above; a unit
  // that carries one already puts a second card it is handed away). StartWithKeyMaster carries
  // keyMaster and shows it. HasCardOpenDoor() above.
  void StartWithKeyMaster();
  // The carried card, which the unit no longer carries (the lead passing on); null without one.
  engine::GameObject* ReleaseOpenDoorCard();
  // A caged white unit joins: agent on, not white, under the level's field, skin, body collider,
  // picker and weapon holder on, the level's rescue count, the reward speed bonus when it is in
  // force; 0.1 s later (real time) the run animation. The delay staggers nothing.
  void BecomeBlueBaby(float delay);
  ShoeController* Shoes() const;

  // The careful-run test against the level's living enemies (public for tests).
  bool NearEnemy() const;
  // Whether the unit's position is in water (the level's lakes).
  bool InWater() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void EnterSwimLook();
  void LeaveSwimLook();
  void SwitchDummy(bool dummy);
  void DummyPose();
  void EnterState(BabyState state, bool switchImmediately);
  void AttackStart();
  void AttackEnd();
  void Die();
  void SetObjectActive(const engine::ObjectHandle& object, bool active) const;

  int health_ = 1;
  BabyState state_ = BabyState::Idle;
  BabyState lastState_ = BabyState::Idle;
  DamageType attackDamageType_ = DamageType::Normal;
  engine::ObjectHandle enemy_;
  engine::ObjectHandle openDoorCard_;
  engine::ObjectHandle attacker_;
  engine::ComponentHandle<WeaponController> weaponController_;
  std::shared_ptr<const SkinData> skin_;
  engine::Subscription bossDeadSub_;
  bool giant_ = false;
  engine::TweenHandle visibleCall_;
  std::vector<engine::TweenHandle> visibleFades_;
  DamageInfo lastDamage_;
  bool finishRaised_ = false;
};

constexpr std::array<const char*, 10> EnumNames(Baby::BabyState) {
  return {"Idle", "Running", "Attack", "Dummy", "Swim", "LookAround", "Finish", "Dead", "Win", "Jump"};
}

}  // namespace Tavik
