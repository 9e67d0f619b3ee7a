/*
 * Opens a cage once and turns its captives into squad members. A trigger contact is filtered down
 * to a playable unit, then Rescue lists the captives, measures their distances and converts them
 * one by one. The flag add is the one-shot latch, and the static event OnBabyRescure carries the
 * news to the RescureEventTrigger components subscribed to it.
 */
#include "squad/cage/white_babies.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "framework/profile/profile.h"
#include "framework/services/analytics.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "level/props/prison.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_kinds.h"
#include "squad/units/baby.h"
#include "squad/units/squad_level_link.h"

using Tavik::Baby;

void WhiteBabies::OnCreate() {
  if (!prison) prison = engine::MakeHandle(gameObject().GetComponentInChildren<Prison>(true));
}

// Null entries are skipped, and an empty list gives 0, which Rescue must not divide by.
float WhiteBabies::GetFarestBaby(const glm::vec3& posCollision, const std::vector<Baby*>& babies) {
  float farthest = 0.0f;
  for (Baby* b : babies)
    if (b) farthest = std::max(farthest, glm::distance(posCollision, b->transform().position()));
  return farthest;
}

std::vector<Baby*> WhiteBabies::CagedBabies() const {
  // Active descendants only: the cage's own object is not one of them.
  std::vector<Baby*> out;
  for (Baby* b : gameObject().GetComponentsInChildren<Baby>(false))
    if (&b->gameObject() != &gameObject()) out.push_back(b);
  return out;
}

void WhiteBabies::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.layer() != kBabyLayer) return;
  Baby* baby = o.GetComponent<Baby>();
  if (!baby || !baby->enabled() || baby->IsWhite()) return;
  Rescue(*baby);
}

bool WhiteBabies::Rescue(Baby& opener) {
  // The opener is tested again because Rescue is public and can be called without the trigger. A
  // refusal changes nothing.
  if (!add || !opener.enabled() || opener.IsWhite()) return false;
  if (engine::GameObject* help = helpGo.get()) help->SetActive(false);
  if (Prison* p = prison.get()) p->Explosion();
  if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  // Collected before the loop, since reparenting takes units out of the hierarchy that CagedBabies
  // walks.
  const std::vector<Baby*> caged = CagedBabies();
  const glm::vec3 from = opener.transform().position();
  const float farthest = GetFarestBaby(from, caged);
  add = false;
  Tavik::Gameplay* gameplay = Tavik::Gameplay::Instance();
  Tavik::Level* level = gameplay ? gameplay->Level() : nullptr;
  Tavik::Field* field = level ? level->Field() : nullptr;
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  for (Baby* b : caged) {
    const float d = glm::distance(from, b->transform().position());
    // Nearer units get shorter delays. With timeSpawn 0.5 and farthest 2.0, a unit at 1.3 gets 0.5
    // x 1.0 / 2.0 = 0.25, the farthest gets 0.425 and one within 0.3 gets 0.
    const float delay = farthest > 0.0f ? timeSpawn * std::max(d - kNearDistance, 0.0f) / farthest : 0.0f;
    if (field) b->transform().SetParent(&field->transform(), true);
    b->BecomeBlueBaby(delay);
    b->ChangeState(Baby::BabyState::Running, true);
    if (group) group->AddBaby(b);
    if (group && group->Driving()) b->gameObject().SetActive(false);
    if (Tavik::SpeedupRune::Type != Tavik::SpeedupRune::SpeedUpType::None)
      b->BonusSpeed(Tavik::SpeedupRune::BonusSpeed, Tavik::SpeedupRune::Type);
  }
  // Without a profile the event is named level_0_save_mate.
  const int profileLevel = Tavik::Profile::Instance() ? Tavik::Profile::Instance()->Level() : 0;
  if (Tavik::Analytics* a = Tavik::Analytics::Instance())
    a->LogEvent("level_" + std::to_string(profileLevel) + "_save_mate");
  Tavik::SquadLevelLink::PlaySfx("glass", 1.0f);
  OnBabyRescure.Raise();
  return true;
}

void RescureEventTrigger::OnEnable() {
  subs_.push_back(WhiteBabies::OnBabyRescure.Subscribe([this] { WhiteBabies_OnBabyRescure(); }));
}

// The subscribed lambda captures this, so the subscriptions must end with the component.
void RescureEventTrigger::OnDestroy() { subs_.clear(); }

void RescureEventTrigger::WhiteBabies_OnBabyRescure() {
  if (!OnTrigger.empty()) OnTrigger.Invoke();
}
