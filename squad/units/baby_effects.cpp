// Baby: invisibility, the giant form, the speed bonus, driving, the mini imposter's look, door
// cards and the rescue conversion (see baby.h).
#include <glm/geometric.hpp>

#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_kinds.h"
#include "squad/units/baby.h"
#include "squad/units/baby_antenna.h"
#include "squad/units/baby_attack_collider.h"
#include "squad/units/shoe_controller.h"
#include "squad/units/squad_level_link.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

namespace {

constexpr float kInvisibleAlpha = 0.5f;
constexpr float kVisibleFade = 0.3f;
// The count must stay odd: a yoyo tween ends at its target only after an odd number of passes, so
// seven end opaque while six would end half transparent.
constexpr int kVisibleFadeLoops = 7;
// Longer than the fades, which take 7 x 0.3 = 2.1 s at normal time scale, so the blinking is over
// about 1.5 s before the invisibility itself ends.
constexpr float kVisibleDelay = 3.6f;
constexpr float kGiantGrowTime = 0.2f;
constexpr const char* kGiantWeapon = "DragonKick";
constexpr float kDrivingRunFactor = 1.2f;
constexpr float kImposterScale = 0.2f;
constexpr float kImposterGrowTime = 0.5f;

void SetActive(const engine::ObjectHandle& h, bool on) {
  if (engine::GameObject* o = h.get()) o->SetActive(on);
}

// Every renderer with a material under the unit (switched-off parts too).
std::vector<engine::Renderer*> BodyRenderers(engine::GameObject& unit) {
  std::vector<engine::Renderer*> out;
  for (engine::Renderer* r : unit.GetComponentsInChildren<engine::Renderer>(true))
    if (r->sharedMaterial()) out.push_back(r);
  return out;
}

// Compares by address; without a squad group no unit counts as the leader.
bool IsLeader(const Baby* baby) {
  BabyGroup* group = BabyGroup::Instance();
  return group && group->LeaderBaby() == baby;
}

}  // namespace

ShoeController* Baby::Shoes() const { return GetComponent<ShoeController>(); }

// ---- Invisibility ------------------------------------------------------------------------------

void Baby::SetInvisible() {
  if (!gameObject().activeInHierarchy()) return;
  // A pending end of an earlier invisibility must not cut this one short.
  visibleCall_.Kill();
  // A fade still running would go on writing alpha over the half transparency set below.
  for (engine::TweenHandle& t : visibleFades_) t.Kill();
  visibleFades_.clear();
  invisible = true;
  SetActive(invisibleFx, true);
  for (engine::Renderer* r : BodyRenderers(gameObject())) {
    engine::Material* m = r->material();
    glm::vec4 c = m->color();
    c.a = kInvisibleAlpha;
    m->color(c);
  }
  // The factors multiply the current speeds, so they stack on a speed bonus: a run speed of 2.8
  // with a bonus of 0.5 is 4.2 before this step.
  swimSpeed *= InvisibleRune::SWIM_SPEED;
  runSpeed *= InvisibleRune::RUN_SPEED;
  UpdateAgentSpeed();
}

void Baby::SetVisible() {
  // Fades from an earlier call go first, so that no two tweens drive the same material's alpha.
  for (engine::TweenHandle& t : visibleFades_) t.Kill();
  visibleFades_.clear();
  for (engine::Renderer* r : BodyRenderers(gameObject())) {
    engine::Material* m = r->material();
    // The tween outlives this call, so its getter and setter hold a handle instead of the raw
    // pointer. Once the renderer is gone, a read gives white and a write does nothing.
    engine::ComponentHandle<engine::Renderer> h = engine::MakeHandle(r);
    auto get = [h]() -> glm::vec4 {
      engine::Renderer* rr = h.get();
      return rr && rr->material() ? rr->material()->color() : glm::vec4(1.0f);
    };
    auto set = [h](const glm::vec4& c) {
      if (engine::Renderer* rr = h.get())
        if (engine::Material* mm = rr->material()) mm->color(c);
    };
    (void)m;
    engine::TweenHandle t = engine::tween::ToAlpha(get, set, 1.0f, kVisibleFade);
    t.SetEase(engine::Ease::Linear).SetLoops(kVisibleFadeLoops, engine::LoopType::Yoyo).SetLink(
        engine::tween::LinkTo(*r));
    visibleFades_.push_back(t);
  }
  visibleCall_ = engine::tween::DelayedCall(*this, kVisibleDelay, [this] {
    SetActive(invisibleFx, false);
    invisible = false;
    // The start speeds are copied back instead of dividing the factors out, so any other scaling
    // of the speeds ends here too.
    swimSpeed = startSwimSpeed;
    runSpeed = startRunSpeed;
    if (engine::NavAgent* a = agent.get()) a->speed = startRunSpeed;
    CheckDummy();
  }, true);
}

// ---- Giant form --------------------------------------------------------------------------------

void Baby::ActiveGiant() {
  invulnerable = true;
  // The antenna is frozen before the model starts to grow and is released only when the shrink in
  // DeactiveGiant completes, so its joints are not simulated while the scale changes.
  if (BabyAntenna* a = antenna.get()) a->DisablePhysics();
  // The animator's transform is the model; without an animator the whole unit is scaled.
  // DeactiveGiant must choose the same transform, or the remembered scale would go to the wrong
  // one.
  engine::Transform& model = animator.get() ? animator.get()->transform() : transform();
  // A second giant rune finds the grown model: the scale to come back to stays the first one.
  if (!giant_) originalScale = model.localScale();
  giant_ = true;
  // An earlier grow or shrink has to stop first, otherwise two tweens would write the model's
  // scale.
  engine::tween::Kill(&model);
  engine::tween::Scale(model, GiantRune::GIANT_SCALE, kGiantGrowTime).SetEase(engine::Ease::OutBack);
  if (IsLeader(this)) SetWeapon(kGiantWeapon);
  swimSpeed *= GiantRune::SWIM_SPEED;
  runSpeed *= GiantRune::RUN_SPEED;
  UpdateAgentSpeed();
}

void Baby::DeactiveGiant() {
  // originalScale is recorded by ActiveGiant and is zero in the header, so a unit that never grew
  // must not reach the shrink below.
  if (!giant_) return;
  giant_ = false;
  invulnerable = false;
  engine::Transform& model = animator.get() ? animator.get()->transform() : transform();
  // A handle copy is captured because the antenna may be destroyed during the 0.2 s shrink.
  engine::ComponentHandle<BabyAntenna> a = antenna;
  engine::tween::Kill(&model);
  engine::tween::Scale(model, originalScale, kGiantGrowTime).OnComplete([a] {
    if (BabyAntenna* an = a.get()) an->EnablePhysics();
  });
  if (IsLeader(this)) RestoreProfileWeapon();
  swimSpeed = startSwimSpeed;
  runSpeed = startRunSpeed;
  if (engine::NavAgent* ag = agent.get()) ag->speed = startRunSpeed;
}

// ---- Speed bonus -------------------------------------------------------------------------------

void Baby::BonusSpeed(float bonusSpeed, SpeedupRune::SpeedUpType type) {
  // Computed from the start speeds, so a new bonus replaces the old one: 0.5 given twice makes a
  // run speed of 2.8 into 4.2 both times. Giant and invisibility factors are replaced as well.
  swimSpeed = (1.0f + bonusSpeed) * startSwimSpeed;
  runSpeed = (1.0f + bonusSpeed) * startRunSpeed;
  UpdateAgentSpeed();
  SetActive(fxSmoke, type == SpeedupRune::SpeedUpType::Shoes);
  if (ShoeController* shoes = Shoes()) shoes->UpdateShoes(type);
}

// The rate passed in is ignored; the start speeds come back whatever bonus was given.
void Baby::StopBonusSpeed(float) {
  swimSpeed = startSwimSpeed;
  runSpeed = startRunSpeed;
  UpdateAgentSpeed();
  SetActive(fxSmoke, false);
  if (ShoeController* shoes = Shoes()) shoes->UpdateShoes(SpeedupRune::SpeedUpType::None);
}

// ---- Driving -----------------------------------------------------------------------------------

void Baby::ActiveDriving(bool active) {
  engine::Animator* anim = animator.get();
  if (active) {
    driving = true;
    // Based on the start speed, so switching on twice gives 2.8 x 1.2 = 3.36 both times.
    runSpeed = startRunSpeed * kDrivingRunFactor;
    if (anim) anim->SetTrigger("Idle");
    return;
  }
  driving = false;
  runSpeed = startRunSpeed;
  engine::NavAgent* a = agent.get();
  // A unit without an agent counts as standing still and goes to Idle.
  const glm::vec3 v = a ? a->velocity() : glm::vec3(0.0f);
  // The dot product is the squared speed, so 0.01 means 0.1 units per second; the comparison needs
  // no square root.
  if (glm::dot(v, v) > 0.01f) {
    UpdateRunAnimation();
    ChangeState(BabyState::Running, true);
  } else {
    if (anim) anim->SetTrigger("Idle");
    ChangeState(BabyState::Idle, true);
  }
}

// ---- Door cards --------------------------------------------------------------------------------

engine::GameObject* Baby::ReleaseOpenDoorCard() {
  // The card is neither hidden nor destroyed here; whoever receives it takes over its handling.
  engine::GameObject* card = openDoorCard_.get();
  openDoorCard_ = {};
  return card;
}

void Baby::StartWithKeyMaster() {
  engine::GameObject* key = keyMaster.get();
  if (!key) {
    engine::Log::Warning("Baby.StartWithKeyMaster: the unit has no key master");
    return;
  }
  openDoorCard_ = engine::MakeHandle(key);
  key->SetActive(true);
}

// ---- Rescue conversion -------------------------------------------------------------------------

void Baby::BecomeBlueBaby(float) {
  EnableAgent();
  isWhite = false;
  Gameplay* gameplay = Gameplay::Instance();
  // Each link is checked on its own: without a level the unit keeps its parent, without a Gameplay
  // the rescue is not counted, and the rest of the conversion still runs.
  Level* level = gameplay ? gameplay->Level() : nullptr;
  if (Field* field = level ? level->Field() : nullptr) transform().SetParent(&field->transform(), true);
  UpdateSkin();
  if (engine::Collider* body = collider.get()) body->SetEnabled(true);
  if (BabyAttackCollider* picker = attackCollider.get()) {
    // The object and the component have separate switches, and the picker needs both on to update.
    picker->gameObject().SetActive(true);
    picker->SetEnabled(true);
  }
  SetActive(weaponHolder, true);
  if (gameplay) gameplay->AddARescueBaby();
  // A unit that joins late gets the squad's running reward. Type None brings the speed without
  // smoke, which BonusSpeed shows only for Shoes.
  if (BabyGroup* group = BabyGroup::Instance(); group && group->RewardSpeedUp)
    BonusSpeed(group->BonusSpeedRate, SpeedupRune::SpeedUpType::None);
  engine::tween::DelayedCall(*this, 0.1f, [this] { UpdateRunAnimation(); }, true);
}

}  // namespace Tavik
