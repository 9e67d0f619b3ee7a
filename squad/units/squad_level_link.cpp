/*
 * Answers the squad's questions about level play by trying an override first and the live
 * singletons second. The singletons are looked up again on each call, so no level is held between
 * calls, and a missing link gives an empty answer or does nothing. The overrides live in one
 * static table shared by all callers, which ResetOverrides empties.
 */
#include "squad/units/squad_level_link.h"

#include "framework/audio/sound_manager.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/finish.h"
#include "level/field/level.h"
#include "level/field/ship.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "squad/group/baby_group.h"

namespace Tavik {

SquadLevelLink::Hooks& SquadLevelLink::Overrides() {
  // Built on first use, so the table exists even when another file's static initialiser asks for
  // it. Callers get a reference, and what they set stays until the reset.
  static Hooks hooks;
  return hooks;
}

void SquadLevelLink::ResetOverrides() { Overrides() = Hooks{}; }

namespace {
const engine::ProcessReset resetOverrides{&SquadLevelLink::ResetOverrides};
}  // namespace

namespace {
Level* CurrentLevel() {
  Gameplay* gameplay = Gameplay::Instance();
  // A gameplay screen may have no level yet, so callers must test the result as well.
  return gameplay ? gameplay->Level() : nullptr;
}
}  // namespace

bool SquadLevelLink::InWater(const glm::vec3& position) {
  // An unset std::function tests false and falls through to the level; the other methods use the
  // same test.
  if (Overrides().inWater) return Overrides().inWater(position);
  Level* level = CurrentLevel();
  return level && level->InWater(position);
}

std::vector<glm::vec3> SquadLevelLink::LivingEnemyPositions() {
  if (Overrides().livingEnemyPositions) return Overrides().livingEnemyPositions();
  std::vector<glm::vec3> out;
  // Handles that no longer resolve are skipped, so the result can be shorter than LivingEnemies.
  if (Level* level = CurrentLevel())
    for (const engine::ObjectHandle& enemy : level->LivingEnemies())
      if (engine::GameObject* o = enemy.get()) out.push_back(o->transform().position());
  return out;
}

std::optional<glm::vec3> SquadLevelLink::ShipPosInside() {
  if (Overrides().shipPosInside) return Overrides().shipPosInside();
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return std::nullopt;
  if (::Ship* ship = gameplay->Ship()) return ship->PosInside();
  return std::nullopt;
}

std::optional<glm::vec3> SquadLevelLink::FinishPos() {
  if (Overrides().finishPos) return Overrides().finishPos();
  Level* level = CurrentLevel();
  // Each step may be null: gameplay, level, field, finish. The empty optional keeps "no finish"
  // distinct from a finish at the origin.
  Field* field = level ? level->Field() : nullptr;
  if (!field) return std::nullopt;
  if (::Finish* finish = field->Finish()) return finish->FinishPos();
  return std::nullopt;
}

void SquadLevelLink::EarnCoin(int coin) {
  // Returning the void call ends the method, so an override replaces the real payout instead of
  // adding to it.
  if (Overrides().earnCoin) return Overrides().earnCoin(coin);
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->EarnCoin(coin);
}

engine::Transform* SquadLevelLink::GameplayTransform() {
  if (Overrides().gameplayTransform) return Overrides().gameplayTransform();
  Gameplay* gameplay = Gameplay::Instance();
  return gameplay ? &gameplay->transform() : nullptr;
}

bool SquadLevelLink::SquadRunning() {
  if (Overrides().squadRunning) return Overrides().squadRunning();
  BabyGroup* group = BabyGroup::Instance();
  return group && group->IsRunning();
}

void SquadLevelLink::PlaySfx(const std::string& key, float volume) {
  if (Overrides().sound) return Overrides().sound(key, volume);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(key, volume);
}

void SquadLevelLink::RunSfx() {
  // The named sounds share one hook and report a fixed volume of 1.0; the SoundManager call below
  // takes no volume.
  if (Overrides().sound) return Overrides().sound("run", 1.0f);
  if (SoundManager* sound = SoundManager::Instance()) sound->DoRunSFX();
}

void SquadLevelLink::SwimSfx() {
  if (Overrides().sound) return Overrides().sound("swim", 1.0f);
  if (SoundManager* sound = SoundManager::Instance()) sound->DoSwimSFX();
}

void SquadLevelLink::DeadSfx() {
  if (Overrides().sound) return Overrides().sound("dead", 1.0f);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayDeadSFX();
}

void SquadLevelLink::CuttingSfx() {
  if (Overrides().sound) return Overrides().sound("cutting", 1.0f);
  if (SoundManager* sound = SoundManager::Instance()) sound->DoCuttingSFX();
}

}  // namespace Tavik
