/*
 * Turns a touch into a single pickup and offers the kinds a timer. The trigger filters for a
 * tagged unit and hands it to TryCollect, which marks the rune taken, applies the effect, lists
 * the rune with the manager for its later Deactive, then hides the object and announces the
 * pickup. Timed steps run on another component because the rune's own object is inactive by then.
 */
#include "squad/runes/rune.h"

#include "framework/core/extension_methods.h"
#include "framework/profile/profile.h"
#include "framework/services/analytics.h"
#include "level/control/gameplay.h"
#include "level/control/text_fx_controller.h"
#include "level/effects/fx_controller.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "squad/runes/powerup_manager.h"
#include "squad/units/baby.h"
#include "squad/units/squad_level_link.h"

namespace Tavik {

void Rune::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (!o.CompareTag("Baby")) return;
  if (Baby* baby = o.GetComponent<Baby>()) TryCollect(*baby);
}

bool Rune::TryCollect(Baby& baby) {
  if (collected_) return false;
  // Set ahead of the state test, so GetBaby also names a unit that touched the rune without
  // collecting it.
  baby_ = engine::MakeHandle(&baby);
  if (baby.State() != Baby::BabyState::Running) return false;
  // Set before Active and the event, so a nested call from either returns false at once.
  collected_ = true;
  const int level = Profile::Instance() ? Profile::Instance()->Level() : 0;
  if (Analytics* analytics = Analytics::Instance())
    analytics->LogEvent("level_" + std::to_string(level) + "_pick_rune_" + gameObject().name());
  if (Gameplay* gameplay = Gameplay::Instance())
    if (Level* l = gameplay->Level()) l->NumberPowerUp -= 1;
  Active(&baby);
  if (PowerupManager* manager = PowerupManager::Instance())
    manager->AddRune(this);
  else
    engine::Log::Warning("Rune " + gameObject().name() + ": no power-up manager; its effect is not timed");
  const glm::vec3 position = transform().position();
  gameObject().SetActive(false);
  if (::FxController* fx = ::FxController::Instance()) fx->ShowRuneCollectFx(position);
  if (TextFxController* text = TextFxController::Instance())
    text->ShowText(FloatText, position + glm::vec3(0.0f, 0.7f, 0.0f));
  OnRuneCollected.Raise(*this);
  SquadLevelLink::PlaySfx(soundFxName, 1.0f);
  return true;
}

void Rune::DelayScaled(float seconds, std::function<void()> action) {
  engine::Component* owner = PowerupManager::Instance();
  // An inactive manager is passed over like an absent one.
  if (!owner || !owner->gameObject().activeInHierarchy()) owner = Gameplay::Instance();
  if (!owner || !owner->gameObject().activeInHierarchy()) {
    engine::Log::Warning("Rune " + gameObject().name() + ": no active owner for its timed step");
    return;
  }
  ExtensionMethods::DelayRoutine(*owner, seconds, std::move(action));
}

}  // namespace Tavik
