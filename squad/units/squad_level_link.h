#pragma once
// SquadLevelLink: the few questions the squad asks of the running level, in one place.
//
//   if (Tavik::SquadLevelLink::InWater(p)) ...
//   Tavik::SquadLevelLink::EarnCoin(50);
//
// By default each answer comes from the level play of the loaded gameplay screen
// (Gameplay::Instance(), its Level, Field, Ship and Finish); with no gameplay screen the answers
// are "no water", "no enemies", no vehicle and no-op calls. Tests (and tools) may replace any
// answer through Overrides(); an empty override falls back to the default.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace Tavik {

struct SquadLevelLink {
  struct Hooks {
    std::function<bool(const glm::vec3&)> inWater;
    std::function<std::vector<glm::vec3>()> livingEnemyPositions;
    std::function<std::optional<glm::vec3>()> shipPosInside;
    std::function<std::optional<glm::vec3>()> finishPos;
    std::function<void(int)> earnCoin;
    std::function<engine::Transform*()> gameplayTransform;
    std::function<bool()> squadRunning;
    // Every sound the squad plays: an effect key, or "run", "swim", "dead", "cutting".
    std::function<void(const std::string&, float)> sound;
  };
  static Hooks& Overrides();
  static void ResetOverrides();

  static bool InWater(const glm::vec3& position);
  static std::vector<glm::vec3> LivingEnemyPositions();
  static std::optional<glm::vec3> ShipPosInside();
  static std::optional<glm::vec3> FinishPos();
  static void EarnCoin(int coin);
  // The parent of everything made during play (nullptr without a gameplay screen).
  static engine::Transform* GameplayTransform();
  // BabyGroup::IsRunning of the scene's squad (false without one).
  static bool SquadRunning();

  // Sounds through SoundManager (or the sound override).
  static void PlaySfx(const std::string& key, float volume);
  static void RunSfx();
  static void SwimSfx();
  static void DeadSfx();
  static void CuttingSfx();
};

}  // namespace Tavik
