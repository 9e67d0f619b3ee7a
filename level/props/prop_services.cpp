/*
 * Answers props' questions about the running level by looking up the gameplay, sound, profile and
 * analytics singletons on each call and falling back when one is absent, so no pointer is kept
 * between calls. A rebuild request is first raised on OnRebuildAsked and then passed to Field, so
 * listeners hear of it before the navigation update is asked for.
 */
#include "level/props/prop_services.h"

#include <algorithm>

#include "framework/audio/sound_manager.h"
#include "framework/profile/profile.h"
#include "framework/services/analytics.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace Tavik {

Field* PropServices::CurrentField() {
  Gameplay* gp = Gameplay::Instance();
  Tavik::Level* level = gp != nullptr ? gp->Level() : nullptr;
  return level != nullptr ? level->Field() : nullptr;
}

engine::GameObject* PropServices::LooseParent() {
  Gameplay* gp = Gameplay::Instance();
  return gp != nullptr ? &gp->gameObject() : nullptr;
}

void PropServices::KeepLoose(engine::GameObject& object) {
  engine::GameObject* parent = LooseParent();
  // Without a controller the wanted parent is null, so an object whose parent is already null is
  // left alone too.
  if (object.parent() != parent) object.SetParent(parent, true);
}

engine::Camera* PropServices::Camera() {
  Gameplay* gp = Gameplay::Instance();
  if (engine::Camera* cam = gp != nullptr ? gp->Camera() : nullptr) return cam;
  return engine::Camera::main();
}

engine::Transform* PropServices::OptimizingNav() {
  Gameplay* gp = Gameplay::Instance();
  return gp != nullptr ? gp->OptimizingNav() : nullptr;
}

void PropServices::RebuildAround(const glm::vec3& point, float radius) {
  // The box's second coordinate is world z. Point (4, 0, 6) with radius 2 gives (2, 4) to (6, 8).
  RebuildBox({point.x - radius, point.z - radius}, {point.x + radius, point.z + radius});
}

void PropServices::RebuildBox(glm::vec2 min, glm::vec2 max) {
  PropRebuild asked;
  // Corners may come in any order, since each axis is sorted by itself: (5, 1) and (2, 3) become
  // (2, 1) and (5, 3).
  asked.min = glm::min(min, max);
  asked.max = glm::max(min, max);
  OnRebuildAsked.Raise(asked);
  Field::UpdateNavRegion(asked.min, asked.max);
}

void PropServices::RebuildWhole() {
  PropRebuild asked;
  // The box stays at zero here, so listeners must test `whole` before reading min and max.
  asked.whole = true;
  OnRebuildAsked.Raise(asked);
  Field::UpdateNavMesh();
}

void PropServices::PlaySfx(const std::string& key, float volume) {
  if (key.empty()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(key, volume);
}

int PropServices::ProfileLevel() {
  Profile* profile = Profile::Instance();
  return profile != nullptr ? profile->Level() : 1;
}

std::string PropServices::LevelEventName(const std::string& pattern, int level, const std::string& second) {
  std::string out = pattern;
  auto replace = [&out](const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // is not expanded again and the loop ends.
    for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + with.size()))
      out.replace(at, what.size(), with);
  };
  // The level goes in first, so a "{0}" inside `second` stays as it is: "a_{0}_{1}" with 7 and
  // "x{0}" gives "a_7_x{0}".
  replace("{0}", std::to_string(level));
  replace("{1}", second);
  return out;
}

void PropServices::LogLevelEvent(const std::string& pattern, const std::string& second) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent(LevelEventName(pattern, ProfileLevel(), second));
}

}  // namespace Tavik
