#pragma once
// GameEventController: the catalogue of the game's named analytics events. Each method builds
// its name from fixed fragments and numbers and hands it to Analytics::LogEvent at once.
//
// Usage:
//   if (auto* events = Tavik::GameEventController::Instance()) events->LogEvent_GameplayStart(level);
//   Tavik::GameEventController::Replay = true;                // the gameplay screen's replay
//
// Conventions: whole numbers in decimal; bools as "True" / "False"; float parameter values as
// InvariantNumber (shortest, locale-free). L below is the profile's level at the call
// (framework/config/profile_hooks.h). P is versions()[0] ("test").
// Buckets: the time is compared with the bounds in ascending order and the first bucket whose
// bound it does not exceed is taken; a time that is not a number takes the last bucket.
// Counter-numbered events first add 1 to the profile's counter of their key
// (IncreaseEventCount) and put the new count into the name; when the analytics facade is gone
// (application quitting) the counter still moves and nothing is logged.
// Main thread only.
#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class GameEventController : public Singleton<GameEventController> {
 public:
  static inline bool Replay = false;
  static inline const engine::ProcessReset resetReplay_{[] { Replay = false; }};
  static const std::vector<std::string>& versions();

  static std::string WinTimeBucket(float seconds);   // "015", "1530", "3045", "4560", "6090", "90vc"
  static std::string PlayTimeBucket(float seconds);  // "05", "0515", "1530", "3050", "50vc"

  // Level events.
  void LogEvent_HomeStart(int level);
  void LogEvent_GameplayStart(int level);
  void LogEvent_CompleteWithStars(int level, int stars);
  void LogEvent_LevelComplete(int level, int starAmount, int saveAmount);
  void LogEvent_CompleteTime(int level, float time);
  void LogEvent_BabyRecuse(int level, bool recuseAll);
  void LogEvent_KillRed(int level, bool all);
  void LogEvent_LevelTakeKey(int level);
  void LoseLevelTime(float time);
  void LogEventPlayingTime(float time);
  void LogEventFailCountByLevel(int count);
  void LogEvent_LevelReplayButton(int level);
  void LogEvent_LevelFail(int level);
  void LogEvent_LevelFail_ReplayClick(int level);
  void LogEvent_X5BonusClick(int level);
  void LogEvent_OpenChestAppear(int level);
  void LogEvent_Get3Key(int level);
  void LogEvent_RewardLoading100(int level);
  void LogEvent_GetitCar(int level);

  // Item events.
  void LogEvent_SkinShow(const std::string& skinName);
  void LogEvent_SkinUnlock(const std::string& skinName);
  void LogEvent_CarShow(const std::string& carName);
  void LogEvent_CarUnlock(const std::string& carName);

  // Counter-numbered events.
  void LogEventShowProgressSkin();
  void LogEventShowProgressSkin(const std::string& skinName);
  void LogEventWatchProgressSkin();
  void LogEventWatchProgressSkin(const std::string& skinName);
  void LogEventTakenProgressSkin();
  void LogEventTakenProgressSkin(const std::string& skinName);
  void LogEventShowProgressWeapon();
  void LogEventShowProgressWeapon(const std::string& skinName);
  void LogEventWatchProgressWeapon();
  void LogEventWatchProgressWeapon(const std::string& skinName);
  void LogEventTakenProgressWeapon();
  void LogEventTakenProgressWeapon(const std::string& skinName);
  void LogEventBuyWeaponShopA();
  void LogEventBuySkinShopA();
  void LogEventWatchADCountShopA();

  // Lose-popup and revive events.
  void LogEventNumberFailSceneAppear(int level, const std::string& failSceneType, int numberAppear);
  void LogEventNumberReviveClick(int level, const std::string& failSceneType, int numberClick);
  void LogEventNumberReviveClickByGemSuccess(int level, const std::string& failSceneType, int numberClick, int numberSuccess);
  void LogEventNumberReviveClickByAdsSuccess(int level, const std::string& failSceneType, int numberClick, int numberSuccess);
  void LogEventLoseProgressClickAfterNumberRevive(int level, const std::string& failSceneType, int numberClick);
  void RevivePopUpShow(int level, const std::string& type, const std::string& popup, int number);
  void RevivePopupClickRevive(int level, const std::string& type, const std::string& popup, int number);
  void RevivePopupClickReviveGem(int level, const std::string& type, const std::string& popup, int number);
  void RevivePopupClickReviveAds(int level, const std::string& type, const std::string& popup, int number);
  void RevivePopupClickReviveLose(int level, const std::string& type, const std::string& popup, int number);
  void ReviveTotalShowClickReviveGem(const std::string& type, const std::string& popup);
  void ReviveTotalShowClickReviveAds(const std::string& type, const std::string& popup);
  void ReviveTotalShowClickReviveLose(const std::string& type, const std::string& popup);

  // Reward-skill popup events: S = Profile.SkillPopUpShow, G = Profile.SkillPopUpGetGems (read
  // through the profile hooks).
  void SkillsPopupTotalShow();
  void SkillsPopupShow();
  void SkillsPopupSkip();
  void SkillsPopupTotalSkip();
  void SkillsPopupNumberGetOneItem();
  void SkillsPopupNumberGetTwoItem();
  void SkillsPopupGetItem(const std::string& itemName);
  void SkillsPopupGetNumberBuyItem(int numberBuy);
  void SkillsPopupTotalGet();
  void SkillsPopupGetItemName(const std::string& itemName);
  void SkillsPopupGetAllItem();
  void SkillsPopupNumberClickEarnGem(int numberBuy);
  void SkillsPopupTotalGetGems();

  // Skill gacha events ({0} is L).
  void SkillsGachaTotalShow();
  void SkillsGachaShow();
  void SkillsGachaReplay();
  void SkillsGachaTotalReplay();
  void SkillsGachaGet(const std::string& itemName);
  void SkillsGachaReplayGet(const std::string& itemName);
  void SkillsGachaReplayTotalGet(const std::string& itemName);
  void SkillsGachaGetFirstTimeShow(const std::string& itemName);
  void SkillsGachaTotalGet(const std::string& itemName);

 private:
  static void Log(const std::string& name);
  // Adds 1 to the counter of `key`; logs prefix + count (+ suffix) unless the facade is gone.
  static void LogCounted(const std::string& key, const std::string& prefix, const std::string& suffix = {});
  static std::string L();
  static std::string P();
};

}  // namespace Tavik
