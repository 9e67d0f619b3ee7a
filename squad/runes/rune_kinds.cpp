/*
 * Carries out what the power-ups do when picked up and how the lasting ones are undone. Leader,
 * squad and level are looked up when a step runs, so a late step works on whoever is there then.
 * The giant and the mower hide the followers and later bring them back at the leader. Delayed
 * steps hold handles or copied values, since the rune may be gone by the time they run.
 */
#include "squad/runes/rune_kinds.h"

#include <glm/gtc/quaternion.hpp>

#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "level/control/gameplay.h"
#include "level/effects/fade_loop.h"
#include "level/effects/fx_controller.h"
#include "level/field/level.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/content.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/group/baby_group.h"
#include "squad/runes/powerup_manager.h"
#include "squad/units/baby.h"
#include "squad/units/gameplay_data.h"
#include "squad/units/shoe_controller.h"

namespace Tavik {

namespace {

Baby* Leader() {
  BabyGroup* group = BabyGroup::Instance();
  return group ? group->LeaderBaby() : nullptr;
}

// Returned by value: a loop walks its own copy and stays valid if the group's list changes
// meanwhile.
std::vector<Baby*> Squad() {
  BabyGroup* group = BabyGroup::Instance();
  return group ? group->Babies() : std::vector<Baby*>{};
}

Level* CurrentLevel() {
  Gameplay* gameplay = Gameplay::Instance();
  return gameplay ? gameplay->Level() : nullptr;
}

// The model is the animator's transform, moved apart from the unit; without an animator the unit's
// own transform stands in.
engine::Transform& ModelOf(Baby& baby) {
  engine::Animator* anim = baby.Animator();
  return anim ? anim->transform() : baby.transform();
}

// Units other than the leader that are active: hidden and gathered at the leader.
void HideFollowers(Baby& leader) {
  const glm::vec3 at = leader.transform().position();
  for (Baby* b : Squad()) {
    if (b == &leader || !b->gameObject().activeSelf()) continue;
    b->gameObject().SetActive(false);
    b->Teleport(at);
  }
}

// The driver's pose and navigation radius before its first mower: a second mower taken while the
// first is in force comes back to them too.
struct Mounted {
  engine::ComponentHandle<Baby> driver;
  glm::vec3 modelLocalPos{0.0f};
  float agentRadius = 0.0f;
};
Mounted& Mount() {
  static Mounted mounted;
  return mounted;
}
const engine::ProcessReset resetMount{[] { Mount() = Mounted{}; }};

// The warning pulse of a guard's freeze mark.
void Pulse(engine::GameObject* freezeGo) {
  if (!freezeGo) return;
  engine::tween::Scale(freezeGo->transform(), 1.2f, 0.2f).SetLoops(6, engine::LoopType::Yoyo);
}


}  // namespace

// Makes a unit from the squad template, places it and then adds it to the group. Returns null,
// with an error logged, when the template data, content or group is absent or the template yields
// no Baby. A missing Gameplay is accepted: the parent passed is then null.
Baby* SpawnSquadUnit(const glm::vec3& position) {
  GameplayData* data = GameplayData::Instance();
  engine::Content* content = engine::Content::Current();
  BabyGroup* group = BabyGroup::Instance();
  if (!data || !content || !group) {
    engine::Log::Error("SpawnSquadUnit: no squad unit template, content or squad group");
    return nullptr;
  }
  Gameplay* gameplay = Gameplay::Instance();
  engine::GameObject* parent = gameplay ? &gameplay->gameObject() : nullptr;
  engine::GameObject* made = content->Instantiate(data->BabyTemplate().id, parent);
  Baby* baby = made ? made->GetComponent<Baby>() : nullptr;
  if (!baby) {
    engine::Log::Error("SpawnSquadUnit: the template \"" + data->BabyTemplate().id + "\" made no unit");
    if (made) engine::Destroy(*made);
    return nullptr;
  }
  baby->Teleport(position);
  group->AddBaby(baby);
  return baby;
}

// ---- Simple kinds ------------------------------------------------------------------------------

void AddBabyRune::Active(Baby*) {
  Baby* leader = Leader();
  // The rune is spent even so, as TryCollect marks it collected before calling Active.
  if (!leader) return;
  // A leader at (3, 0, 5) gets units at (2.8, 0, 4.8) and (3.2, 0, 4.8); the offsets follow the
  // world axes, not the leader's heading.
  const glm::vec3 p = leader->transform().position();
  const glm::vec3 left(-1, 0, 0), right(1, 0, 0), back(0, 0, -1);
  SpawnSquadUnit(p + 0.2f * left + 0.2f * back);
  SpawnSquadUnit(p + 0.2f * right + 0.2f * back);
}

void BombRune::Active(Baby*) {
  if (Baby* leader = Leader()) leader->SetWeapon(kWeapon);
}

void GunRune::Active(Baby*) {
  if (Baby* leader = Leader()) leader->SetWeapon(gunName);
}

// ---- Freeze ------------------------------------------------------------------------------------

void FreezeRune::Active(Baby*) {
  CurrentType = type;
  if (::FxController* fx = ::FxController::Instance()) {
    if (type == Type::Electric)
      fx->ShowParalyzedFx();
    else
      fx->ShowNowFx();
  }
  engine::Component* owner = PowerupManager::Instance();
  if (!owner) owner = Gameplay::Instance();
  if (owner)
    engine::tween::DelayedCall(*owner, kFreezeDelay, [] {
      // Read when the delay ends: guards that join the level during it freeze too, and with no
      // level nothing happens.
      if (Level* level = CurrentLevel()) {
        for (RedMan* r : level->Redmans())
          if (r) r->ChangeState(RedMan::MState::Freeze);
        for (GunRedMan* g : level->GunRedmans())
          if (g) g->ChangeState(GunRedMan::MState::Freeze);
      }
    }, true);
  engine::ComponentHandle<FreezeRune> self = engine::MakeHandle(this);
  // The manager ages the rune in scaled time as well, so the warning keeps its lead over Deactive
  // in slow motion.
  DelayScaled(Duration - kWarningLead, [self] {
    if (FreezeRune* rune = self.get()) rune->DisAppearFx();
  });
}

void FreezeRune::DisAppearFx() {
  Level* level = CurrentLevel();
  if (!level) return;
  for (RedMan* r : level->Redmans())
    if (r && r->State() == RedMan::MState::Freeze) Pulse(r->FreezeGo());
  for (GunRedMan* g : level->GunRedmans())
    if (g && g->State() == GunRedMan::MState::Freeze) {
      // Gunmen leave the freeze here, at the warning, while the red men above pulse and stay
      // frozen until Deactive.
      g->ChangeState(g->LastFreezeState());
      Pulse(g->FreezeGo());
    }
}

// Only the actors still frozen thaw, each to the state it left for the freeze: a gunman thawed
// by the warning keeps its state, a guard that won in the meantime stays won.
void FreezeRune::Deactive(Baby*) {
  Level* level = CurrentLevel();
  if (!level) return;
  for (RedMan* r : level->Redmans())
    if (r && r->State() == RedMan::MState::Freeze) r->ChangeState(r->LastFreezeState());
  for (GunRedMan* g : level->GunRedmans())
    if (g && g->State() == GunRedMan::MState::Freeze) g->ChangeState(g->LastFreezeState());
}

// ---- Giant -------------------------------------------------------------------------------------

void GiantRune::Active(Baby*) {
  Baby* leader = Leader();
  if (!leader) return;
  IsActive = true;
  HideFollowers(*leader);
  leader->ActiveGiant();
}

void GiantRune::Deactive(Baby*) {
  Baby* leader = Leader();
  if (!leader) return;
  IsActive = false;
  leader->DeactiveGiant();
  leader->CheckDummy();
  const glm::vec3 at = leader->transform().position();
  for (Baby* b : Squad()) {
    // No list of the hidden units is kept; being inactive is what marks a unit for return.
    if (b == leader || b->gameObject().activeSelf()) continue;
    // A draw of (0.6, -0.8) becomes a shift of (0.06, 0, -0.08), so the returning units are spread
    // within 0.1 of the leader.
    const glm::vec2 d = engine::Random::Shared().insideUnitCircle() * 0.1f;
    b->gameObject().SetActive(true);
    b->Teleport(at + glm::vec3(d.x, 0.0f, d.y));
    b->CheckDummy();
  }
}

// ---- Invisibility ------------------------------------------------------------------------------

void InvisibleRune::Active(Baby*) {
  Level* level = CurrentLevel();
  if (!level) return;
  IsActive = true;
  for (Baby* b : Squad()) b->SetInvisible();
}

void InvisibleRune::Deactive(Baby*) {
  Level* level = CurrentLevel();
  if (!level) return;
  IsActive = false;
  for (Baby* b : Squad()) b->SetVisible();
}

// ---- Speed -------------------------------------------------------------------------------------

void SpeedupRune::Active(Baby*) {
  // Type and BonusSpeed hold the boost in force for other code to read; type and bonusSpeed are
  // this rune's own settings.
  Type = type;
  BonusSpeed = bonusSpeed;
  for (Baby* b : Squad()) b->BonusSpeed(bonusSpeed, type);
  // Copied, so the delayed step needs no rune and reads no member of one that is gone.
  const int loops = fadeLoop;
  const float duration = fadeDuration, alpha = fadeAlpha;
  // With Duration 10, fadeLoop 4 and fadeDuration 0.5 the blink starts at 8, leaving 4 x 0.5 = 2
  // seconds for it.
  DelayScaled(Duration - fadeDuration * static_cast<float>(fadeLoop), [loops, duration, alpha] {
    for (Baby* b : Squad())
      if (ShoeController* shoes = b->Shoes()) shoes->ShoesFade(loops, duration, alpha);
  });
}

void SpeedupRune::Deactive(Baby*) {
  Reset();
  // Takes the rune's own amount, since Reset has just cleared the shared one.
  for (Baby* b : Squad()) b->StopBonusSpeed(bonusSpeed);
}

// ---- Mower -------------------------------------------------------------------------------------

void GrassMachineRune::OnCreate() {
  if (engine::Collider* c = carCollider.get()) c->SetEnabled(false);
  if (engine::Animator* a = carAnimator.get()) a->SetEnabled(false);
  if (engine::GameObject* smoke = smokeFx.get()) smoke->SetActive(false);
}

void GrassMachineRune::Active(Baby*) {
  Baby* leader = Leader();
  engine::GameObject* mower = model.get();
  if (!leader || !mower) {
    engine::Log::Warning("GrassMachineRune: no leader or no mower model");
    return;
  }
  driver_ = engine::MakeHandle(leader);
  engine::Transform& driverModel = ModelOf(*leader);
  // A second mower finds the driver raised: what to come back to stays the first one's.
  Mounted& mounted = Mount();
  // A driver already on a mower has its model at kDriverHeight or on the way there; saving that
  // would make the dismount return it to the raised pose. So the record is renewed unless the
  // leader is driving and is the recorded driver.
  if (!leader->Driving() || mounted.driver.get() != leader) {
    engine::NavAgent* agent = leader->Agent();
    mounted.driver = engine::MakeHandle(leader);
    mounted.agentRadius = agent ? agent->radius : 0.0f;
    mounted.modelLocalPos = driverModel.localPosition();
  }
  // Kept in the rune because the dismount runs after this call and reads them from there.
  agentRadius = mounted.agentRadius;
  babyModelLocalPos = mounted.modelLocalPos;
  mower->transform().SetParent(&leader->transform(), false);
  mower->transform().SetLocalPosition(glm::vec3(0.0f, -kMowerDepth, 0.0f));
  mower->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Starts at zero so that the tween below grows it to kMowerScale in the same ACTIVE_DURATION as
  // the driver's jump.
  mower->transform().SetLocalScale(glm::vec3(0.0f));
  mower->SetActive(true);
  engine::tween::LocalJump(driverModel, glm::vec3(0.0f, kDriverHeight, 0.0f), 1.0f, 1, ACTIVE_DURATION);
  engine::tween::Scale(mower->transform(), kMowerScale, ACTIVE_DURATION).SetEase(engine::Ease::OutBounce);
  if (engine::Collider* c = carCollider.get()) c->SetEnabled(true);
  if (engine::Animator* a = carAnimator.get()) a->SetEnabled(true);
  if (engine::GameObject* smoke = smokeFx.get()) smoke->SetActive(true);
  leader->ActiveDriving(true);
  HideFollowers(*leader);
}

// Builds the dismount as a callback and hands it to the blink, or runs it at once when the mower
// or the blink is missing. Its steps are chained: mower off and radius back, then the model moves
// to its saved place, then driving ends and the followers return.
void GrassMachineRune::Deactive(Baby*) {
  engine::GameObject* mower = model.get();
  ::FadeLoop* blink = fadeLoop.get();
  engine::ComponentHandle<GrassMachineRune> self = engine::MakeHandle(this);
  auto dismount = [self] {
    GrassMachineRune* rune = self.get();
    if (!rune) return;
    if (engine::GameObject* m = rune->model.get()) m->SetActive(false);
    if (engine::Collider* c = rune->carCollider.get()) c->SetEnabled(false);
    Baby* leader = Leader();
    if (!leader) return;
    if (engine::NavAgent* agent = leader->Agent()) agent->radius = rune->agentRadius;
    // The driver may be destroyed during the 0.2 move, so it is held by handle.
    engine::ComponentHandle<Baby> driver = engine::MakeHandle(leader);
    engine::tween::LocalMove(ModelOf(*leader), rune->babyModelLocalPos, 0.2f).OnComplete([driver] {
      Baby* d = driver.get();
      if (!d) return;
      d->ActiveDriving(false);
      const glm::vec3 at = d->transform().position();
      for (Baby* b : Squad()) {
        if (b == d || b->gameObject().activeSelf()) continue;
        engine::Log::Info(std::string("BB state: ") + EnumNames(b->State())[static_cast<int>(b->State())]);
        b->gameObject().SetActive(true);
        b->Teleport(at);
        engine::ComponentHandle<Baby> unit = engine::MakeHandle(b);
        // The delay belongs to the returned unit, not the driver, and the handle covers the case
        // of the unit going away first.
        engine::tween::DelayedCall(*b, 0.1f, [unit] {
          if (Baby* u = unit.get()) u->ActiveDriving(false);
        }, true);
      }
    });
  };
  if (!mower || !blink) {
    dismount();
    return;
  }
  blink->Fade(dismount);
}

}  // namespace Tavik
