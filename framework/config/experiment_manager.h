#pragma once
// ExperimentManager: the player's A/B group and the experiment switches. Owned by Config and
// reached through Config::ExperiementManager().
//
// Construction draws the group once per device: the stored integer "Experiment" (key-value
// store; -1 when absent) is kept when it lies in [0, TestCount()), else a uniform index in that
// range is drawn from the world's shared generator and stored (not flushed). Every construction
// then logs the analytics event "Experiment_<group>" and sets LevelListName to Levels.
// NextTestIndex (developer switch) moves to the next group, stores and flushes it at once, and
// reloads the level list.
// Main thread only.
#include <string>
#include <vector>

#include "platform/core/process_reset.h"

namespace Tavik {

enum class AB { Origin = 0 };
enum class LeveListType { Levels = 0 };
const char* ToString(LeveListType type);

class ExperimentManager {
 public:
  static constexpr const char* EXPERIMENT_NAME = "Experiment";
  static constexpr bool IsAndroid = true;

  ExperimentManager();

  LeveListType LevelListName = LeveListType::Levels;

  // The platform's variant at TestIndex (throws std::out_of_range for an index outside it).
  AB ABTest() const;
  int TestCount() const { return static_cast<int>(Variants().size()); }
  int TestIndex() const { return testIndex_; }
  void NextTestIndex();

  const std::vector<AB>& androidAbTests() const { return androidAbTests_; }
  const std::vector<AB>& iosAbTests() const { return iosAbTests_; }

  // Experiment switches, fixed in the build.
  static constexpr bool NewJoystickControl = true;
  static constexpr bool SoundKillStreak1 = true;
  static constexpr bool WeaponAttackAnimation = true;
  static constexpr bool OptimizeReward = false;
  // Off in the build; tests may switch it (the process reset puts it back).
  static inline bool WatchAdsToPlayBonus = false;
  static inline const engine::ProcessReset resetWatchAds_{[] { WatchAdsToPlayBonus = false; }};
  static constexpr bool ShowSkillStore = false;
  static constexpr bool EnemyWithColors = false;
  static constexpr bool LevelsEnemy = false;
  static constexpr bool BannerShow = false;
  static constexpr bool AddKillStreak = false;
  static constexpr bool NewCharacter = false;

 private:
  const std::vector<AB>& Variants() const { return IsAndroid ? androidAbTests_ : iosAbTests_; }
  static int DrawGroup(int range);
  void SetupLevelList();

  std::vector<AB> androidAbTests_;
  std::vector<AB> iosAbTests_;
  int testIndex_ = 0;
};

}  // namespace Tavik
