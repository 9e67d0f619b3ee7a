/*
 * Looks up each service at the moment of the call and keeps no pointer between calls, so a screen
 * that closes or is replaced leaves nothing stale here. The getters build on each other, from the
 * gameplay screen to its level to its field, and a null at one step passes through to the caller.
 */
#include "enemies/enemy_services.h"

#include "framework/audio/sound_manager.h"
#include "framework/profile/profile.h"
#include "framework/services/analytics.h"
#include "level/camera/camera_controller.h"
#include "level/control/gameplay.h"
#include "level/effects/fx_controller.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"

namespace Tavik::EnemyServices {

engine::Transform* GameplayTransform() {
  Gameplay* gp = Gameplay::Instance();
  return gp != nullptr ? &gp->transform() : nullptr;
}

engine::Transform* PlayParent(const engine::Transform& maker) {
  engine::Transform* root = GameplayTransform();
  return root != nullptr ? root : maker.parent();
}

engine::GameObject* GameplayObject() {
  Gameplay* gp = Gameplay::Instance();
  return gp != nullptr ? &gp->gameObject() : nullptr;
}

Tavik::Level* CurrentLevel() {
  Gameplay* gp = Gameplay::Instance();
  return gp != nullptr ? gp->Level() : nullptr;
}

Tavik::Field* CurrentField() {
  Tavik::Level* level = CurrentLevel();
  return level != nullptr ? level->Field() : nullptr;
}

// Level 0 doubles as the sign that there is no profile, so callers must not use it as a list
// position.
int ProfileLevel() {
  Profile* p = Profile::Instance();
  return p != nullptr ? p->Level() : 0;
}

// On profile level 3 the fragment "enemy_killed" is logged as "level_3_enemy_killed".
void LogLevelEvent(const std::string& fragment) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent("level_" + std::to_string(ProfileLevel()) + "_" + fragment);
}

void PlaySfx(const std::string& key, float volume) {
  if (key.empty()) return;
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(key, volume);
}

void PlayHitSfx() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayHitSFX();
}

void PlaySplashSfx() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySplashSFX();
}

void ShakeCamera() {
  if (CameraController* c = CameraController::Instance()) c->Shake();
}

FxController* Fx() { return FxController::Instance(); }

}  // namespace Tavik::EnemyServices
