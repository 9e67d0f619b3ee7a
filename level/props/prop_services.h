#pragma once
// PropServices: what the level's props ask of the running level, in one place.
//
//   if (Tavik::Field* field = Tavik::PropServices::CurrentField()) field->Carve(p, 0.4f);
//   Tavik::PropServices::KeepLoose(pieces);                 // under the level controller, world pose kept
//   Tavik::PropServices::RebuildAround(wing.position(), 2.0f);
//   Tavik::PropServices::RebuildWhole();
//   Tavik::PropServices::PlaySfx("glass", 1.0f);
//   Tavik::PropServices::LogLevelEvent("level_{0}_gas ");   // {0} = Profile.Level
//
// Navigation rebuilds asked by props go through RebuildAround (the square of half-side `radius`
// about the point's x and z: Field.UpdateNavRegion) and RebuildWhole (Field.UpdateNavMesh); each
// request is also raised on OnRebuildAsked, so tools and tests see what a prop asked and when.
// Without a gameplay screen CurrentField, LooseParent, Camera and OptimizingNav answer null and
// KeepLoose moves the object to the top of its scene; the rebuilds go to whatever navigation
// context the field set (none: nothing is rebuilt). Main thread only.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/event.h"
#include "platform/core/process_reset.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace Tavik {

class Field;

// One navigation rebuild a prop asked for: `whole`, or the box min..max (x and z).
struct PropRebuild {
  bool whole = false;
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

struct PropServices {
  static inline engine::Event<const PropRebuild&> OnRebuildAsked;
  static inline const engine::ProcessReset resetAsked_{[] { OnRebuildAsked.Clear(); }};

  // The field of the loaded level, or null.
  static Field* CurrentField();
  // The level controller's object (Gameplay), the parent of loose effects and pieces; or null.
  static engine::GameObject* LooseParent();
  // Moves `object` under the level controller's object, keeping its world pose (to the top of
  // its scene without a controller), so it outlives the prop that let it go.
  static void KeepLoose(engine::GameObject& object);
  // The level's camera (Gameplay.Camera), else the main camera; or null.
  static engine::Camera* Camera();
  // The level controller's root of partial navigation rebuilds (Gameplay.optimizingNav), or null.
  static engine::Transform* OptimizingNav();

  static void RebuildAround(const glm::vec3& point, float radius);
  static void RebuildBox(glm::vec2 min, glm::vec2 max);
  static void RebuildWhole();

  // A one-shot effect through the sound manager (nothing without one, or with sound off).
  static void PlaySfx(const std::string& key, float volume);
  // Profile.Level (1 without a profile).
  static int ProfileLevel();
  // Logs `pattern` with every "{0}" replaced by Profile.Level and "{1}" by `second`.
  static void LogLevelEvent(const std::string& pattern, const std::string& second = std::string());
  // The event name LogLevelEvent sends (for tests).
  static std::string LevelEventName(const std::string& pattern, int level, const std::string& second = std::string());
};

}  // namespace Tavik
