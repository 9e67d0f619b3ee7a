#pragma once
// Config: the values the remote configuration may change, the switches, constants and tables
// fixed in the build, and the owner of the experiment object.
//
// Usage:
//   Tavik::Config::Instance()->Init();                        // once, by GameManager
//   float cap = Tavik::Config::Instance()->InterstitialCappingTime();
//   if (Tavik::Config::ReviveEnabled) ...
//   int target = Tavik::Config::SkinProgressAmounts[i];
//   Tavik::Config::Instance()->ExperiementManager().TestIndex();
//
// Remote configuration (platform/sdk/remote_config.h):
//   Init (first call only; state None -> Initializing) builds a new ExperimentManager, registers
//   the defaults (keys below, in this order) and, when the service reports them registered,
//   sets state Initialized, enables the per-frame check and starts the fetch; when the fetch
//   reports finished (ok or not), state Fetched and the check is enabled again. Both reports
//   arrive on the main thread.
//   The per-frame check (OnUpdate while enabled): with state Initialized or Fetched it runs
//   LoadConfigs: disables itself, reads the seven values from the service (activated value, else
//   the default), announces EventType::ConfigsLoaded on the event bus and calls Ads::Init (which
//   acts once). So the values are read twice (defaults, then after the fetch), or once when the
//   fetch finished before the first read. The values keep the constructor's numbers until then.
// Main thread only; `state` is an atomic word.
#include <array>
#include <atomic>
#include <memory>

#include "framework/config/experiment_manager.h"
#include "framework/core/singleton.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class Config : public Singleton<Config> {
 public:
  enum class State { None = 0, Initializing = 1, Initialized = 2, Fetched = 3 };

  Config();
  ~Config() override;

  // Remote keys.
  static constexpr const char* kInterstitialCappingTime = "interstitial_capping_time";
  static constexpr const char* kInterstitialRewardCappingTime = "interstitial_reward_capping_time";
  static constexpr const char* kFirstInterstitialCappingTime = "first_interstitial_capping_time";
  static constexpr const char* kInterstitialAsRewardedVideo = "interstitial_as_rewarded_video";
  static constexpr const char* kGamesForInterstitial = "games_for_interstitial";
  static constexpr const char* kGamesForRating = "games_for_rating";
  static constexpr const char* kCheatEnabled = "cheat_enabled";

  // The experiment object; made on first use when Init has not made it yet.
  ExperimentManager& ExperiementManager();

  int ShopSkillPrice = 400;
  int ShopSkillReRollPrice = 200;

  float InterstitialCappingTime() const { return interstitialCappingTime_; }
  float FirstInterstitialCappingTime() const { return firstInterstitialCappingTime_; }
  float InterstitialRewardedVideoCappingTime() const { return interstitialRewardedVideoCappingTime_; }
  bool InterstitialAsRewadedVideo() const { return interstitialAsRewadedVideo_; }
  int GamesForInterstitial() const { return gamesForInterstitial_; }
  int GamesForRating() const { return gamesForRating_; }
  bool CheatEnabled() const { return cheatEnabled_; }
  State state() const { return state_.load(); }
  // Times LoadConfigs ran (diagnostics and tests).
  int loadCount() const { return loadCount_; }

  void Init();

  // Constants.
  static constexpr float DieForce = 4.32f;
  static constexpr float timeResetKillStreak = 3.0f;
  static constexpr int ANDROID_DEFAULT_CHARACTER_INDEX = 5;
  static constexpr int IOS_DEFAULT_CHARACTER_INDEX = 6;

  // Tables.
  static constexpr std::array<int, 17> SkinProgressAmounts{12, 20, 30, 30, 45, 42, 48, 48, 20,
                                                           20, 25, 30, 45, 45, 50, 60, 65};
  static constexpr std::array<int, 9> WeaponProgressAmounts{16, 22, 48, 38, 43, 34, 32, 50, 50};
  static constexpr std::array<int, 8> ShopUnlockPrices{500, 1000, 1500, 2000, 2500, 3000, 4000, 5000};

  // Fixed switches.
  static constexpr bool AttackAnimation = true;
  static constexpr bool UsingShatter = true;
  static constexpr bool ShowSkillOneTime = false;
  static constexpr bool ShowSkillEveryReplay = false;
  // The revive offers after a loss: off in the build; tests and tools may switch them
  // (ResetReviveSwitches puts them back, with the process reset).
  static inline bool ReviveEnabled = false;
  static inline bool ReviveChapterA = false;
  static inline bool ReviveChapterB = false;
  static inline bool ReviveChapterC = false;
  static inline bool ReviveChapterD = false;
  static void ResetReviveSwitches() {
    ReviveEnabled = ReviveChapterA = ReviveChapterB = ReviveChapterC = ReviveChapterD = false;
  }
  static inline const engine::ProcessReset resetReviveSwitches_{&ResetReviveSwitches};
  static constexpr bool ShopA = true;
  static constexpr bool ShopB = false;
  static constexpr int CharacterIndex = ANDROID_DEFAULT_CHARACTER_INDEX;
  static constexpr bool NewGrassEnabled = true;
  static constexpr bool RemoveDummy = false;
  static constexpr bool AttackControl = false;

  // How LoadConfigs initialises the ads; empty: Ads::Instance()->Init().
  static void SetAdsInitHook(void (*hook)());

 protected:
  void OnUpdate() override;

 private:
  void LoadConfigs();

  std::unique_ptr<ExperimentManager> experimentManager_;
  float interstitialCappingTime_ = 45.0f;
  float firstInterstitialCappingTime_ = 30.0f;
  float interstitialRewardedVideoCappingTime_ = 45.0f;
  bool interstitialAsRewadedVideo_ = false;
  int gamesForInterstitial_ = 10;
  int gamesForRating_ = 20;
  bool cheatEnabled_ = true;
  std::atomic<State> state_{State::None};
  int loadCount_ = 0;
};

}  // namespace Tavik
