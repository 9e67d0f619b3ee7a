// Profile: the player's progress, kept in the enciphered save file "<data folder>/save.dat".
//
// Usage:
//   Tavik::Profile* p = Tavik::Profile::Instance();
//   p->SetCoinAmount(p->CoinAmount() + 50);      // announces CoinAmountChanged, marks dirty
//   p->UnlockSkin("baby3", true);
//   p->UsingSkills().push_back(Tavik::SkillItemType::BonusGem);
//   p->RequestSave();                            // in-place list changes must mark dirty
//
// Load (when the component is created): the save file is read and decoded (save_file.h).
//   - usable record: taken as it is, except that an amount or counter outside its sane range
//     (gems 0..10^9, level 0..10^6, keys 0..3, counters 0..10^9) reads clamped, with a log line
//     for each (not marked dirty, so the file keeps it until the next change is written);
//   - partly bad record (members of the wrong type, dropped items, replaced bad UTF-8): the good
//     part is loaded and a copy of the file is kept as "save.dat.bad-N";
//   - no file: a new record;
//   - a file that cannot be used (read error, not Base64, wrong pass phrase, damaged, empty,
//     truncated, not a record): the file is moved aside to "save.dat.bad-N" first, then a new
//     record starts.
//   A new record gets firstTime (ISO 8601 UTC, first_time.h), the default skin unlocked, and is
//   marked dirty, so it is written in the first frame.
//   A keep-aside that fails is retried before every write; nothing is written over a file that
//   has not been kept.
//
// Save (every frame, OnUpdate): when dirty, the flag is cleared, the record is serialised to JSON
// on the main thread and handed to the save writer (save_writer.h), which enciphers it and
// writes it atomically (temp file, flush, rename, folder sync; the data folder is made when
// missing). Any number of changes within one frame give one write; one write is in flight at a
// time, and changes made meanwhile go with the next. With SetWriteInBackground(true) (the
// windowed game) the writer works on its own thread and the main thread pays only the JSON;
// otherwise (simulated runs, tests) the write is done when the frame's save step returns. A
// failed write leaves the old file as it was, marks the record dirty again and is retried after
// 0.5 s, doubling up to 30 s of real time; the first failure of a run of failures is logged once
// (never with the pass phrase) and shown as the toast kSaveFailedToast. A dirty record is also
// written when the application quits or pauses and when the profile goes, and those wait for the
// write in flight. Temporary files an interrupted write left are removed at load.
//
// Rules: every setter stores the value and marks dirty; CoinAmount also announces
// CoinAmountChanged (every write), KeyAmount plays "coin_collect" (every write). BuySkin,
// BuyWeapon and Vip do not mark dirty. Positions into the locked lists (RewardSkinIndex,
// RewardWeaponIndex, WeaponUnlockIndex) are kept as stored, and read through a non-negative
// modulo (RewardSkin, RewardWeapon, NextWeapon), so a negative stored value still names a
// locked item; an empty locked list gives nullptr. Table indices read the nearest end of the
// table. Counters saturate instead of overflowing.
//
// What the rules read from other subsystems (configuration tables, skins, weapons, the shop,
// sound, analytics, GameplayData) goes through ProfileLinks (profile_links.h).
//
// "Empty record": only before the first load ends. The rules tolerate it as their tables say:
// reads give 0 / "" / empty lists, writes do nothing.
//
// Main thread only. A write costs one key derivation plus the file I/O, on the writer's thread
// when it writes in the background (bench/results/crypto.md).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton.h"
#include "framework/profile/profile_data.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_writer.h"
#include "framework/profile/skill_item_type.h"

namespace Tavik {

struct SkinData;
struct WeaponData;

class Profile : public Singleton<Profile> {
public:
	using UserData = ProfileUserData;
	using RewardSkillProgess = ProfileRewardSkillProgess;
	using SkinList = std::vector<std::shared_ptr<const SkinData>>;
	using WeaponDataList = std::vector<std::shared_ptr<const WeaponData>>;

	static constexpr const char* SAVE_FILE = "/save.dat";
	static constexpr const char* DEFAULT_WEAPON = kDefaultWeapon;
	static const std::vector<std::string>& defaultSkins();

	// Back-off of a failed write: first retry after kRetryFirstDelay, doubling up to kRetryMaxDelay.
	static constexpr double kRetryFirstDelay = 0.5;
	static constexpr double kRetryMaxDelay = 30.0;
	static constexpr const char* kSaveFailedToast = "Your progress could not be saved. Trying again";

	// Where the save file is written: on the writer's own thread (true) or inside the frame's
	// save step (false, the default). Read when the profile loads.
	static void SetWriteInBackground(bool inValue);
	static bool WritesInBackground();

	// --- Record, dirty flag, Vip ---
	bool HasRecord() const { return data_.has_value(); }
	// The record itself (requires HasRecord()).
	UserData& Data() { return *data_; }
	const UserData& Data() const { return *data_; }
	void RequestSave() { modifed = true; }
	bool IsDirty() const { return modifed; }
	bool Vip() const { return vip; }
	// A different value is stored and VipChanged announced; never marks dirty.
	void SetVip(bool inValue);

	// --- Single-field properties ---
	int Level() const { return GetInt(&UserData::level); }
	void SetLevel(int v) { SetInt(&UserData::level, v); }
	int PlayCount() const { return GetInt(&UserData::playCount); }
	void SetPlayCount(int v) { SetInt(&UserData::playCount, v); }
	int CoinAmount() const { return GetInt(&UserData::nCoins); }
	void SetCoinAmount(int v);
	int KeyAmount() const { return GetInt(&UserData::keyCount); }
	void SetKeyAmount(int v);
	std::string CurrentSkin() const { return data_ ? data_->currentSkin : std::string(); }
	void SetCurrentSkin(const std::string& v);
	std::string CurrentWeapon() const { return data_ ? data_->currentWeapon : std::string(); }
	void SetCurrentWeapon(const std::string& v);
	int WeaponUnlockIndex() const { return GetInt(&UserData::weaponUnlockIndex); }
	void SetWeaponUnlockIndex(int v) { SetInt(&UserData::weaponUnlockIndex, v); }
	int RewardSkinIndex() const { return GetInt(&UserData::rewardSkinIndex); }
	void SetRewardSkinIndex(int v) { SetInt(&UserData::rewardSkinIndex, v); }
	int RewardWeaponIndex() const { return GetInt(&UserData::rewardWeaponIndex); }
	void SetRewardWeaponIndex(int v) { SetInt(&UserData::rewardWeaponIndex, v); }
	int SkinRequirementIndex() const { return GetInt(&UserData::skinRequirementIndex); }
	void SetSkinRequirementIndex(int v) { SetInt(&UserData::skinRequirementIndex, v); }
	int WeaponRequirementIndex() const { return GetInt(&UserData::weaponRequirementIndex); }
	void SetWeaponRequirementIndex(int v) { SetInt(&UserData::weaponRequirementIndex, v); }
	int ProgressSkinValue() const { return GetInt(&UserData::progressSkinValue); }
	void SetProgressSkinValue(int v) { SetInt(&UserData::progressSkinValue, v); }
	int ProgressWeaponValue() const { return GetInt(&UserData::progressWeaponValue); }
	void SetProgressWeaponValue(int v) { SetInt(&UserData::progressWeaponValue, v); }
	int ReviveChapterCount() const { return GetInt(&UserData::reviveChapterCount); }
	void SetReviveChapterCount(int v) { SetInt(&UserData::reviveChapterCount, v); }
	int FailSceneAppearCount() const { return GetInt(&UserData::failSceneAppearCount); }
	void SetFailSceneAppearCount(int v) { SetInt(&UserData::failSceneAppearCount, v); }
	int FailSceneReviveCount() const { return GetInt(&UserData::failSceneReviveCount); }
	void SetFailSceneReviveCount(int v) { SetInt(&UserData::failSceneReviveCount, v); }
	int FailSceneReviveByGemCount() const { return GetInt(&UserData::failSceneReviveByGemCount); }
	void SetFailSceneReviveByGemCount(int v) { SetInt(&UserData::failSceneReviveByGemCount, v); }
	int FailSceneReviveByAdsCount() const { return GetInt(&UserData::failSceneReviveByAdsCount); }
	void SetFailSceneReviveByAdsCount(int v) { SetInt(&UserData::failSceneReviveByAdsCount, v); }
	int SkillPopUpShow() const { return GetInt(&UserData::skillPopupShow); }
	void SetSkillPopUpShow(int v) { SetInt(&UserData::skillPopupShow, v); }
	int SkillPopUpGetGems() const { return GetInt(&UserData::skillPopupGetGems); }
	void SetSkillPopUpGetGems(int v) { SetInt(&UserData::skillPopupGetGems, v); }
	int NumberFirstPopupShow() const { return GetInt(&UserData::numberFirstPopupShow); }
	void SetNumberFirstPopupShow(int v) { SetInt(&UserData::numberFirstPopupShow, v); }
	int NumberSecondPopupShow() const { return GetInt(&UserData::numberSecondPopupShow); }
	void SetNumberSecondPopupShow(int v) { SetInt(&UserData::numberSecondPopupShow, v); }
	int NumberRevive() const { return GetInt(&UserData::numberRevive); }
	void SetNumberRevive(int v) { SetInt(&UserData::numberRevive, v); }
	int IdSkinUnlock() const { return GetInt(&UserData::idSkinUnlock); }
	void SetIdSkinUnlock(int v) { SetInt(&UserData::idSkinUnlock, v); }
	int IdWeaponUnlock() const { return GetInt(&UserData::idWeaponUnlock); }
	void SetIdWeaponUnlock(int v) { SetInt(&UserData::idWeaponUnlock, v); }
	int NumberClickAdsEarnGem() const { return GetInt(&UserData::numberClickAdsEarnGem); }
	void SetNumberClickAdsEarnGem(int v) { SetInt(&UserData::numberClickAdsEarnGem, v); }

	// --- Read-only properties ---
	// The length of the chapter that holds the current level: 5 below level 6, else 7.
	int ProgressLevel() const;
	int SkinCount() const;
	int WeaponCount() const;
	// 9999 when nothing is locked; else the table entry at the index, clamped to the table.
	int SkinProgressAmount() const;
	int WeaponProgressAmount() const;
	int CharacterSkinPrice() const;
	int WeaponSkinPrice() const;
	// The locked weapon at WeaponUnlockIndex (non-negative modulo); nullptr when none is locked.
	std::shared_ptr<const WeaponData> NextWeapon() const;
	// The locked skin / weapon the reward screen's bars offer: at RewardSkinIndex /
	// RewardWeaponIndex, non-negative modulo; nullptr when none is locked.
	std::shared_ptr<const SkinData> RewardSkin() const;
	std::shared_ptr<const WeaponData> RewardWeapon() const;
	// Some shop entry that is not owned costs at most the gems held (skins first, then weapons);
	// false with no record or no shop.
	bool NewItemInShop() const;

	// The record's lists themselves (callers change them in place and call RequestSave); with no
	// record, an empty scratch list.
	std::vector<SkillItemType>& UsingSkills();
	RewardSkillProgess& currentRewardSkillProgess();
	std::vector<SkillItemType>& AvailbleSkillList();
	std::vector<SkillItemType>& NotAvailbleSkillList();
	std::vector<SkillItemType>& NewSkillOwnedList();
	// Items of availableSkills that are also in rangedWeaponAdsSkills, in order, each once.
	std::vector<SkillItemType> RangedWeaponAdsUnlocked() const;
	bool HasRangeWeaponAdsUnlock() const { return !RangedWeaponAdsUnlocked().empty(); }
	SkillItemType GetRandomRangeWeaponAdsUnlocked() const;
	bool NothingToUnlock() const;

	// --- Operations ---
	SkinList GetLockedSkins() const;
	WeaponDataList GetLockedWeapons() const;
	void UnlockSkin(const std::string& inSkin, bool inReduce);
	void UnlockWeapon(const std::string& inWeapon);
	void SkipWeapon();
	void ChangeSkin();
	void ChangeWeapon();
	void ShuffleSkins();
	void ShuffleWeapons();
	void ClearUsingSkill();
	bool OwnedSkin(const std::string& inId) const;
	bool OwnedWeapon(const std::string& inId) const;
	void BuySkin(const std::string& inId);
	void BuyWeapon(const std::string& inId);
	void UnlockSkillItem(SkillItemType inItem);
	void UseSkillItem(SkillItemType inItem);
	SkillItemType GetRandomAdsSkillItem(const std::vector<SkillItemType>* inExpect = nullptr) const;
	SkillItemType GetRandomRangedWeaponAds() const;
	std::vector<SkillItemType> GetAllAvailbleFreeSkillItem() const;
	bool IsAdsSkillItem(SkillItemType inItem) const;
	void ConvertToAdsSkill(SkillItemType inItem);
	void OnPickRangedWeapon1();

	// --- Event counters, first start, developer entries ---
	// Adds one to the counter named inId (exact comparison) and returns it; 0 with no record.
	int IncreaseEventCount(const std::string& inId);
	int ContainsEventKey(const std::string& inId) const;
	// firstTime parsed; the current time (ProfileLinks::now) when absent or not parsable.
	std::chrono::system_clock::time_point FirstOpenTime() const;
	// "baby5" with character index 5; the first default skin for an index outside 0..7.
	static std::string DefaultSkin();
	// Writes inLevel into the save file's testLevelName (not into the record in memory). Does
	// nothing when the file cannot be read.
	static void SetLevelTest(const std::string& inLevel);

	// --- Save-file state, for diagnostics and tests ---
	const SaveFileStore& store() const { return *store_; }
	// How the last load went (Ok, PartlyBad, Absent, Unreadable, WrongPassphraseOrCorrupt).
	SaveFileStatus loadStatus() const { return loadStatus_; }
	// Where the unusable or partly bad file was kept (empty when nothing was kept).
	const std::filesystem::path& keptAs() const { return keptAs_; }
	int writeCount() const { return writeCount_; }        // successful writes this run
	int failedWriteCount() const { return failedWrites_; }  // failed attempts in the current run of failures
	// Why the current run of failures began (empty after a successful write).
	const std::string& lastSaveError() const { return lastSaveError_; }
	// Blocks until the write in flight (if any) has landed and takes its result.
	void WaitForWrite();

	// For tests: forget the record, as before the first load.
	void DropRecordForTests() { data_.reset(); }

protected:
	void OnCreate() override;
	void OnUpdate() override;
	void OnDestroy() override;
	void OnApplicationQuit() override;
	void OnApplicationPause(bool inPaused) override;

private:
	int GetInt(int UserData::*inField) const { return data_ ? (*data_).*inField : 0; }
	void SetInt(int UserData::*inField, int inValue);
	void LoadLocal();
	// Writes the record when dirty and not waiting out a back-off; inForce ignores the back-off.
	void SaveStep(bool inForce);
	void CollectWrite();
	void SaveFailed(const std::string& inWhy, double inNow);
	double Now() const;
	bool KeptPendingFile();

	std::optional<UserData> data_;
	bool vip = false;
	bool modifed = false;

	std::unique_ptr<SaveFileStore> store_;
	std::unique_ptr<SaveWriter> writer_;
	std::string lastSaveError_;
	SaveFileStatus loadStatus_ = SaveFileStatus::Absent;
	std::optional<SaveFileStore::KeepMode> pendingKeep_;
	std::filesystem::path keptAs_;
	double retryAt_ = 0.0;
	double retryDelay_ = 0.0;
	int failedWrites_ = 0;
	int writeCount_ = 0;
	std::vector<SkillItemType> scratch_;
};

}  // namespace Tavik
