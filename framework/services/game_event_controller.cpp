/*
 * Builds the names of the game's analytics events from levels, items, counts and time buckets, and
 * logs them through Analytics. Most methods join the pieces and call Log; the few that carry
 * parameters call Analytics directly. Events numbered by a running count go through LogCounted,
 * which advances a counter in the profile and puts the result in the name. Some names take the
 * level from the caller and others read it from the profile through L, so the moment of the call
 * matters for the latter. The names are the only link to whatever reads the events, so changing a
 * piece of text starts a new event.
 */
#include "framework/services/game_event_controller.h"

#include <cmath>

#include "framework/config/profile_hooks.h"
#include "framework/services/analytics.h"

namespace Tavik {

namespace {
std::string N(int value) { return std::to_string(value); }
}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It must keep at least one entry, because P takes the front one without checking.
const std::vector<std::string>& GameEventController::versions() {
  static const std::vector<std::string> list{"test"};
  return list;
}

// Gives the bucket text for a win time in seconds. The bounds are inclusive and tested in rising
// order, so 30 gives "1530" and 30.5 gives "3045"; a negative time lands in "015".
std::string GameEventController::WinTimeBucket(float t) {
  if (t <= 15) return "015";
  if (t <= 30) return "1530";
  if (t <= 45) return "3045";
  if (t <= 60) return "4560";
  if (t <= 90) return "6090";
  return "90vc";  // above 90, or not a number
}

// Works like WinTimeBucket but with its own bounds, so the two sets of texts can't be compared: 40
// seconds is "3050" here and "3045" there. Not-a-number fails every test and ends in "50vc".
std::string GameEventController::PlayTimeBucket(float t) {
  if (t <= 5) return "05";
  if (t <= 15) return "0515";
  if (t <= 30) return "1530";
  if (t <= 50) return "3050";
  return "50vc";
}

// With no Analytics instance the event is dropped without a message.
void GameEventController::Log(const std::string& name) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent(name);
}

// The key names the counter in the profile, while prefix and suffix surround the number it
// returns. With the key "shopA_watch" and a returned count of 4, the event is "shopA_watch_4".
void GameEventController::LogCounted(const std::string& key, const std::string& prefix, const std::string& suffix) {
  const int count = IncreaseProfileEventCount(key);
  // Checked after the counter call, so the profile's counter is still advanced during shutdown and
  // only the event is left out.
  if (Analytics::IsShuttingDown()) return;
  Log(prefix + N(count) + suffix);
}

// Reads the profile at each call; used by the events whose callers pass no level.
std::string GameEventController::L() { return N(ProfileLevel()); }
// The first entry of versions() opens every skill popup and gacha name, which makes them start
// with "test_" at present.
std::string GameEventController::P() { return versions().front(); }

// ---- Level events ----

void GameEventController::LogEvent_HomeStart(int level) { Log("level_" + N(level) + "_home"); }
void GameEventController::LogEvent_GameplayStart(int level) { Log("level_" + N(level) + "_start"); }
// Shares its prefix with the time bucket event below: level 3 with 2 stars gives
// "level_3_complete_2", while a win in 20 seconds gives "level_3_complete_1530".
void GameEventController::LogEvent_CompleteWithStars(int level, int stars) {
  Log("level_" + N(level) + "_complete_" + N(stars));
}

// Here the level closes the name and the amounts travel as parameters, so level 3 has one event
// name whatever the stars and saves.
void GameEventController::LogEvent_LevelComplete(int level, int starAmount, int saveAmount) {
  if (Analytics* a = Analytics::Instance())
    a->LogEvent("level_complete_" + N(level), "star", N(starAmount), "save", N(saveAmount));
}

// Logs two events: one with the bucket in its name and one with the exact time as a parameter. For
// level 3 and 42.5 seconds these are "level_3_complete_3045" and "level_3_duration_win" with
// "time" set to "42.5".
void GameEventController::LogEvent_CompleteTime(int level, float time) {
  Log("level_" + N(level) + "_complete_" + WinTimeBucket(time));
  if (Analytics* a = Analytics::Instance()) a->LogEvent("level_" + N(level) + "_duration_win", "time", InvariantNumber(time));
}

// InvariantBool writes a capital letter, so the name ends in "True" or "False", as in
// "level_3_babyrecuse_True".
void GameEventController::LogEvent_BabyRecuse(int level, bool recuseAll) {
  Log("level_" + N(level) + "_babyrecuse_" + InvariantBool(recuseAll));
}
void GameEventController::LogEvent_KillRed(int level, bool all) {
  Log("level_" + N(level) + "_killredman_" + InvariantBool(all));
}
void GameEventController::LogEvent_LevelTakeKey(int level) { Log("level_" + N(level) + "_complete_takekey"); }

// Takes the level from the profile, unlike the win event, so it must be called before the profile
// moves on to another level if the lost level is meant.
void GameEventController::LoseLevelTime(float time) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent("level_" + L() + "_duration_lose", "time", InvariantNumber(time));
}

// Also uses the profile's level: 20 seconds at level 7 gives "level_7_per_play_1530".
void GameEventController::LogEventPlayingTime(float time) { Log("level_" + L() + "_per_play_" + PlayTimeBucket(time)); }
void GameEventController::LogEventFailCountByLevel(int count) { Log("level_" + L() + "_die_" + N(count)); }
void GameEventController::LogEvent_LevelReplayButton(int level) { Log("level_" + N(level) + "_replay"); }
void GameEventController::LogEvent_LevelFail(int level) { Log("level_" + N(level) + "_fail"); }
// The "_popup" ending keeps this apart from LogEvent_LevelReplayButton, which logs
// "level_3_replay" for the same level.
void GameEventController::LogEvent_LevelFail_ReplayClick(int level) { Log("level_" + N(level) + "_replay_popup"); }
void GameEventController::LogEvent_X5BonusClick(int level) { Log("level_" + N(level) + "_bonus_x5"); }
void GameEventController::LogEvent_OpenChestAppear(int level) { Log("level_" + N(level) + "_chest_open"); }
void GameEventController::LogEvent_Get3Key(int level) { Log("level_" + N(level) + "_get3key"); }
void GameEventController::LogEvent_RewardLoading100(int level) { Log("level_" + N(level) + "_reward_loading100"); }
void GameEventController::LogEvent_GetitCar(int level) { Log("level_" + N(level) + "_loading100_getcar"); }

// ---- Item events ----

void GameEventController::LogEvent_SkinShow(const std::string& skinName) { Log("skin_" + skinName + "_show"); }
// Leaves during shutdown before Log can ask for the Analytics instance.
void GameEventController::LogEvent_SkinUnlock(const std::string& skinName) {
  if (Analytics::IsShuttingDown()) return;
  Log("skin_" + skinName + "_taken");
}
void GameEventController::LogEvent_CarShow(const std::string& carName) { Log("car_" + carName + "_show"); }
void GameEventController::LogEvent_CarUnlock(const std::string& carName) { Log("car_" + carName + "_taken"); }

// ---- Counter-numbered events ----

void GameEventController::LogEventShowProgressSkin() {
  LogCounted("progress_skin_showtotal", "progress_skin_showtotal_");
}
// Each skin name has its own counter, since the name is part of the key. A changed skin name
// therefore counts under a new key.
void GameEventController::LogEventShowProgressSkin(const std::string& skinName) {
  LogCounted("progress_skin_" + skinName + "_show", "progress_skin_" + skinName + "_show_");
}
void GameEventController::LogEventWatchProgressSkin() {
  LogCounted("progress_skin_watchtotal", "progress_skin_watchtotal_");
}
void GameEventController::LogEventWatchProgressSkin(const std::string& skinName) {
  LogCounted("progress_skin_" + skinName + "_watch", "progress_skin_" + skinName + "_watch_");
}
void GameEventController::LogEventTakenProgressSkin() {
  LogCounted("progress_skin_takentotal", "progress_skin_takentotal_");
}
void GameEventController::LogEventTakenProgressSkin(const std::string& skinName) {
  LogCounted("progress_skin_" + skinName + "_taken", "progress_skin_" + skinName + "_taken_");
}
void GameEventController::LogEventShowProgressWeapon() {
  LogCounted("progress_weapon_showtotal", "progress_weapon_showtotal_");
}
// The text passed in goes after "progress_weapon_", so its counter stays apart from the skin
// counters even when a skin and a weapon share a name.
void GameEventController::LogEventShowProgressWeapon(const std::string& skinName) {
  LogCounted("progress_weapon_" + skinName + "_show", "progress_weapon_" + skinName + "_show_");
}
void GameEventController::LogEventWatchProgressWeapon() {
  LogCounted("progress_weapon_watchtotal", "progress_weapon_watchtotal_");
}
void GameEventController::LogEventWatchProgressWeapon(const std::string& skinName) {
  LogCounted("progress_weapon_" + skinName + "_watch", "progress_weapon_" + skinName + "_watch_");
}
void GameEventController::LogEventTakenProgressWeapon() {
  LogCounted("progress_weapon_takentotal", "progress_weapon_takentotal_");
}
void GameEventController::LogEventTakenProgressWeapon(const std::string& skinName) {
  LogCounted("progress_weapon_" + skinName + "_taken", "progress_weapon_" + skinName + "_taken_");
}
// The shop keys hold no level or item name, so each of these three counters runs across all levels
// and items.
void GameEventController::LogEventBuyWeaponShopA() { LogCounted("shopA_buyweapon", "shopA_buyweapon_"); }
void GameEventController::LogEventBuySkinShopA() { LogCounted("shopA_buyskin", "shopA_buyskin_"); }
void GameEventController::LogEventWatchADCountShopA() { LogCounted("shopA_watch", "shopA_watch_"); }

// ---- Lose-popup and revive events ----

void GameEventController::LogEventNumberFailSceneAppear(int level, const std::string& t, int numberAppear) {
  Log("level_" + N(level) + "_" + t + "_show_" + N(numberAppear));
}
void GameEventController::LogEventNumberReviveClick(int level, const std::string& t, int numberClick) {
  Log("level_" + N(level) + "_" + t + "_revive_" + N(numberClick));
}
// Carries two numbers, the click before "_gem_" and the success after it: level 4, "a", click 3
// and success 1 give "level_4_a_revive_3_gem_1". The ads variant differs only in that word.
void GameEventController::LogEventNumberReviveClickByGemSuccess(int level, const std::string& t, int numberClick,
                                                                int numberSuccess) {
  Log("level_" + N(level) + "_" + t + "_revive_" + N(numberClick) + "_gem_" + N(numberSuccess));
}
void GameEventController::LogEventNumberReviveClickByAdsSuccess(int level, const std::string& t, int numberClick,
                                                                int numberSuccess) {
  Log("level_" + N(level) + "_" + t + "_revive_" + N(numberClick) + "_ads_" + N(numberSuccess));
}
void GameEventController::LogEventLoseProgressClickAfterNumberRevive(int level, const std::string& t, int numberClick) {
  Log("level_" + N(level) + "_" + t + "_revive_" + N(numberClick) + "_lose");
}
// The number follows the popup text directly, as in "level_4_a_b_2"; the click events put
// "_revive_" before it, which keeps showing and clicking apart.
void GameEventController::RevivePopUpShow(int level, const std::string& type, const std::string& popup, int number) {
  Log("level_" + N(level) + "_" + type + "_" + popup + "_" + N(number));
}
void GameEventController::RevivePopupClickRevive(int level, const std::string& type, const std::string& popup, int number) {
  Log("level_" + N(level) + "_" + type + "_" + popup + "_revive_" + N(number));
}
// The outcome comes after the number, so this name is the click event's name plus an ending:
// "level_4_a_b_revive_2" becomes "level_4_a_b_revive_2_gem".
void GameEventController::RevivePopupClickReviveGem(int level, const std::string& type, const std::string& popup,
                                                    int number) {
  Log("level_" + N(level) + "_" + type + "_" + popup + "_revive_" + N(number) + "_gem");
}
void GameEventController::RevivePopupClickReviveAds(int level, const std::string& type, const std::string& popup,
                                                    int number) {
  Log("level_" + N(level) + "_" + type + "_" + popup + "_revive_" + N(number) + "_ads");
}
void GameEventController::RevivePopupClickReviveLose(int level, const std::string& type, const std::string& popup,
                                                     int number) {
  Log("level_" + N(level) + "_" + type + "_" + popup + "_revive_" + N(number) + "_lose");
}
// The total events leave out level and number, so one name gathers every use of a type and popup
// pair.
void GameEventController::ReviveTotalShowClickReviveGem(const std::string& type, const std::string& popup) {
  Log("total_" + type + "_" + popup + "_gem");
}
void GameEventController::ReviveTotalShowClickReviveAds(const std::string& type, const std::string& popup) {
  Log("total_" + type + "_" + popup + "_ads");
}
void GameEventController::ReviveTotalShowClickReviveLose(const std::string& type, const std::string& popup) {
  Log("total_" + type + "_" + popup + "_lose");
}

// ---- Reward-skill popup events ----

void GameEventController::SkillsPopupTotalShow() { Log(P() + "_item_shop_totalshow"); }
// The number is asked of the profile at each call and not advanced through LogCounted. The skip,
// get, buytime and money events ask for it again, so they share a number with the show event only
// while the profile returns the same one.
void GameEventController::SkillsPopupShow() { Log(P() + "_item_shop_show_" + N(ProfileSkillPopUpShow())); }
void GameEventController::SkillsPopupSkip() { Log(P() + "_item_shop_show_" + N(ProfileSkillPopUpShow()) + "_skip"); }
void GameEventController::SkillsPopupTotalSkip() { Log(P() + "_item_shop_totalskip"); }
void GameEventController::SkillsPopupNumberGetOneItem() { Log(P() + "_item_shop_buy1"); }
void GameEventController::SkillsPopupNumberGetTwoItem() { Log(P() + "_item_shop_buy2"); }
void GameEventController::SkillsPopupGetItem(const std::string& itemName) {
  Log(P() + "_item_shop_show_" + N(ProfileSkillPopUpShow()) + "_get_" + itemName);
}
// The first number is the popup's and the second the purchase's: 5 and 2 give
// "test_item_shop_show_5_buytime_2".
void GameEventController::SkillsPopupGetNumberBuyItem(int numberBuy) {
  Log(P() + "_item_shop_show_" + N(ProfileSkillPopUpShow()) + "_buytime_" + N(numberBuy));
}
void GameEventController::SkillsPopupTotalGet() { Log(P() + "_item_shop_totalget"); }
void GameEventController::SkillsPopupGetItemName(const std::string& itemName) { Log(P() + "_item_get_" + itemName); }
void GameEventController::SkillsPopupGetAllItem() { Log(P() + "_item_get_all"); }
void GameEventController::SkillsPopupNumberClickEarnGem(int numberBuy) {
  Log(P() + "_item_shop_show_" + N(ProfileSkillPopUpShow()) + "_money_" + N(numberBuy));
}
// The number at the end is the profile's gem figure, so each different figure makes a different
// event name.
void GameEventController::SkillsPopupTotalGetGems() { Log(P() + "_item_shop_total_" + N(ProfileSkillPopUpGetGems())); }

// ---- Skill gacha events ----

void GameEventController::SkillsGachaTotalShow() { Log(P() + "_gacha_totalshow"); }
// The level comes from the profile, giving "test_gacha_level_7" at level 7; the replay and get
// events extend this same stem.
void GameEventController::SkillsGachaShow() { Log(P() + "_gacha_level_" + L()); }
void GameEventController::SkillsGachaReplay() { Log(P() + "_gacha_level_" + L() + "_replay"); }
void GameEventController::SkillsGachaTotalReplay() { Log(P() + "_gacha_totalreplay"); }
void GameEventController::SkillsGachaGet(const std::string& itemName) { Log(P() + "_gacha_level_" + L() + "_get_" + itemName); }
void GameEventController::SkillsGachaReplayGet(const std::string& itemName) {
  Log(P() + "_gacha_level_" + L() + "_replay_get_" + itemName);
}
// Counts the item over all levels, so it has no level part, unlike SkillsGachaReplayGet.
void GameEventController::SkillsGachaReplayTotalGet(const std::string& itemName) {
  Log(P() + "_gacha_totalreplay_get_" + itemName);
}
void GameEventController::SkillsGachaGetFirstTimeShow(const std::string& itemName) {
  Log(P() + "_gacha_totalshow_get_" + itemName);
}
// "totalget" is one word here, which separates this name from the "totalshow_get" and
// "totalreplay_get" names above.
void GameEventController::SkillsGachaTotalGet(const std::string& itemName) { Log(P() + "_gacha_totalget_" + itemName); }

}  // namespace Tavik
