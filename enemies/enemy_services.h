#pragma once
// What the enemies use of the level and the framework, in one place: the level controller's
// transform (the parent of everything made during play), sounds, the kill analytics, the camera
// shake, the effects service and the level's field. Each call does nothing (or answers nothing)
// while its service is not there, so enemies also run on small test scenes.
#include <string>

#include <glm/vec3.hpp>

class FxController;

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace Tavik {

class Field;
class Level;

namespace EnemyServices {

// Gameplay::Instance()'s transform (nullptr without a level controller).
engine::Transform* GameplayTransform();
// Where something made during play goes: the level controller's transform, or without one the
// parent of `maker` (nullptr: a root).
engine::Transform* PlayParent(const engine::Transform& maker);
engine::GameObject* GameplayObject();
Tavik::Level* CurrentLevel();
Tavik::Field* CurrentField();
// The profile's level (1-based; 0 without a profile).
int ProfileLevel();
// "level_" + the profile level + "_" + fragment, through Analytics.
void LogLevelEvent(const std::string& fragment);
void PlaySfx(const std::string& key, float volume);
void PlayHitSfx();
void PlaySplashSfx();
void ShakeCamera();
FxController* Fx();

}  // namespace EnemyServices
}  // namespace Tavik
