/*
 * Holds the player's record in memory, loads it when the component is created and writes it back
 * while it is marked dirty. LoadLocal makes the store and the writer, so the save steps do nothing
 * before it has run. Each frame SaveStep collects the result of an earlier write, then submits the
 * record if modifed is set and no back-off is running. A file that could not be fully used stays
 * in pendingKeep_ until it has been kept aside, which blocks writing. Catalogues, tables, the
 * clock, sound and analytics are reached through GetProfileLinks, some with a built-in fallback.
 */
#include "framework/profile/profile.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/core/event_manager.h"
#include "framework/core/tavik_utils.h"
#include "framework/profile/first_time.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/profile_json.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/services/analytics.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/storage/file_write.h"
#include "platform/storage/storage_paths.h"

namespace Tavik {
namespace {

// Also the answer when items are locked but the progress table is empty.
constexpr int kEndlessTarget = 9999;

int AddSat(int inValue, int inDelta) { return TavikUtils::AddSaturated(inValue, inDelta); }

// The sane range of the stored amounts and counters; a value outside is clamped on load.
struct StoredRange {
	const char* name;
	int ProfileUserData::*field;
	int min;
	int max;
};
// Well under the int limit of 2,147,483,647, so a counter clamped to it can still be increased.
constexpr int kMaxStoredCount = 1'000'000'000;
// List positions such as rewardWeaponIndex are not in this table and load as stored; their readers
// bring them into range by modulo or by clamping.
constexpr StoredRange kStoredRanges[] = {
    {"nCoins", &ProfileUserData::nCoins, 0, kMaxStoredCount},
    {"level", &ProfileUserData::level, 0, 1'000'000},
    {"playCount", &ProfileUserData::playCount, 0, kMaxStoredCount},
    {"keyCount", &ProfileUserData::keyCount, 0, 3},
    {"failSceneAppearCount", &ProfileUserData::failSceneAppearCount, 0, kMaxStoredCount},
    {"failSceneReviveCount", &ProfileUserData::failSceneReviveCount, 0, kMaxStoredCount},
    {"failSceneReviveByGemCount", &ProfileUserData::failSceneReviveByGemCount, 0, kMaxStoredCount},
    {"failSceneReviveByAdsCount", &ProfileUserData::failSceneReviveByAdsCount, 0, kMaxStoredCount},
    {"skillPopupShow", &ProfileUserData::skillPopupShow, 0, kMaxStoredCount},
    {"skillPopupGetGems", &ProfileUserData::skillPopupGetGems, 0, kMaxStoredCount},
    {"numberFirstPopupShow", &ProfileUserData::numberFirstPopupShow, 0, kMaxStoredCount},
    {"numberSecondPopupShow", &ProfileUserData::numberSecondPopupShow, 0, kMaxStoredCount},
    {"numberRevive", &ProfileUserData::numberRevive, 0, kMaxStoredCount},
    {"reviveChapterCount", &ProfileUserData::reviveChapterCount, 0, kMaxStoredCount},
    {"numberClickAdsEarnGem", &ProfileUserData::numberClickAdsEarnGem, 0, kMaxStoredCount},
};

// Clamps the stored amounts and counters into their sane ranges, one log line for each value
// changed; values inside are kept as stored.
void ClampStoredValues(ProfileUserData& ioData) {
	// With a stored keyCount of 7 and the range 0..3, this logs one line and stores 3.
	auto clamp = [](const std::string& inName, int& ioValue, int inMin, int inMax) {
		const int v = std::clamp(ioValue, inMin, inMax);
		if (v == ioValue) return;
		engine::Log::Warning("Profile: stored " + inName + " " + std::to_string(ioValue) + " is outside " +
		                     std::to_string(inMin) + ".." + std::to_string(inMax) + "; using " + std::to_string(v));
		ioValue = v;
	};
	for (const StoredRange& r : kStoredRanges) clamp(r.name, ioData.*r.field, r.min, r.max);
	// This count and the event counts sit in nested structures, which a pointer to an int member
	// of ProfileUserData cannot name, so they are clamped outside the table loop.
	clamp("rangedWeapon1PickCount", ioData.rewardSkillProgess.rangedWeapon1PickCount, 0, kMaxStoredCount);
	for (EventCount& e : ioData.progressEventData.EventCount) clamp("event count '" + e.id + "'", e.count, 0, kMaxStoredCount);
}

// inIndex modulo inCount, never negative (inCount > 0).
std::size_t PositiveModulo(int inIndex, std::size_t inCount) {
	// For index -1 and count 3, -1 % 3 is -1, adding 3 gives 2, and the last % leaves 2. The wider
	// type keeps the addition from overflowing int.
	const long long n = static_cast<long long>(inCount);
	return static_cast<std::size_t>(((static_cast<long long>(inIndex) % n) + n) % n);
}

// The table entry at inIndex clamped to the table; inEmpty for an empty table.
int TableAt(std::span<const int> inTable, int inIndex, int inEmpty) {
	// Must come first: with an empty table last would be -1, and std::clamp needs its low bound
	// not above its high one. With five entries, index 9 reads entry 4 and index -2 reads entry 0.
	if (inTable.empty()) return inEmpty;
	const int last = static_cast<int>(inTable.size()) - 1;
	return inTable[static_cast<std::size_t>(std::clamp(inIndex, 0, last))];
}

template <class T>
bool Contains(const std::vector<T>& inList, const T& inItem) {
	return std::find(inList.begin(), inList.end(), inItem) != inList.end();
}

// Takes out one match only, so a duplicate further on stays. An absent item changes nothing.
template <class T>
void RemoveFirst(std::vector<T>& ioList, const T& inItem) {
	auto it = std::find(ioList.begin(), ioList.end(), inItem);
	if (it != ioList.end()) ioList.erase(it);
}

template <class T>
void Shuffle(std::vector<T>& ioList) {
	TavikUtils::Shuffle(ioList);
}

// One element, each equally likely; the first item type for an empty list.
SkillItemType RandomElement(const std::vector<SkillItemType>& inList) { return TavikUtils::GetRandomElement(inList); }

// The span does not own its numbers, so the table a link returns must outlive the read. The same
// holds for the weapon and price tables.
std::span<const int> SkinTable() {
	const ProfileLinks& l = GetProfileLinks();
	return l.skinProgressAmounts ? l.skinProgressAmounts() : DefaultSkinProgressAmounts();
}
std::span<const int> WeaponTable() {
	const ProfileLinks& l = GetProfileLinks();
	return l.weaponProgressAmounts ? l.weaponProgressAmounts() : DefaultWeaponProgressAmounts();
}
std::span<const int> PriceTable() {
	const ProfileLinks& l = GetProfileLinks();
	return l.shopUnlockPrices ? l.shopUnlockPrices() : DefaultShopUnlockPrices();
}

std::chrono::system_clock::time_point LocalNow() {
	const ProfileLinks& l = GetProfileLinks();
	return l.now ? l.now() : std::chrono::system_clock::now();
}

// A linked logger replaces Analytics rather than adding to it. With neither present the event is
// dropped.
void LogEvent(const std::string& inName) {
	const ProfileLinks& l = GetProfileLinks();
	if (l.logEvent) l.logEvent(inName);
	else if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(inName);
}

// Nine skins with shop A give "shopA_9_skins_own".
std::string OwnedCountEvent(const char* inKind, std::size_t inCount) {
	const ProfileLinks& l = GetProfileLinks();
	const bool shopA = l.shopA ? l.shopA() : Config::ShopA;
	return std::string(shopA ? "shopA_" : "shopB_") + std::to_string(inCount) + "_" + inKind + "_own";
}

}  // namespace

// The order matters, because DefaultSkin uses the character index as a position in this list. The
// list is built on the first call, so it does not depend on the order of static initialisation.
const std::vector<std::string>& Profile::defaultSkins() {
	static const std::vector<std::string> skins{"baby", "baby1", "baby2", "baby3", "baby4", "baby5", "baby6", "baby7"};
	return skins;
}

// ---------------------------------------------------------------------------------------------
// Load and save

namespace {
// A function-local static, so it exists whenever it is first asked for, even during static
// initialisation.
bool& WriteInBackground() {
	static bool value = false;
	return value;
}
// A new game writes inline until its app asks for the writer thread again.
const engine::ProcessReset resetWriteInBackground{[] { WriteInBackground() = false; }};
}  // namespace

void Profile::SetWriteInBackground(bool inValue) { WriteInBackground() = inValue; }
bool Profile::WritesInBackground() { return WriteInBackground(); }

void Profile::OnCreate() { LoadLocal(); }

void Profile::OnUpdate() { SaveStep(false); }

void Profile::OnDestroy() { SaveStep(true); }

void Profile::OnApplicationQuit() {
	SaveStep(true);
	Singleton<Profile>::OnApplicationQuit();
}

// A paused phone app may be ended without another callback, so the write is finished before this
// returns. Resuming needs no save.
void Profile::OnApplicationPause(bool inPaused) {
	if (inPaused) SaveStep(true);
}

double Profile::Now() const { return world().time().realtimeSinceStartupAsDouble(); }

void Profile::LoadLocal() {
	std::string folderError;
	const std::filesystem::path folder = engine::PersistentDataPath(&folderError);
	if (!folderError.empty()) engine::Log::Warning("Profile: " + folderError);
	store_ = std::make_unique<SaveFileStore>(folder);
	writer_ = std::make_unique<SaveWriter>(WriteInBackground() ? SaveWriter::Mode::Background : SaveWriter::Mode::Inline);
	// Halves of writes a crash cut short; the save file itself is always whole.
	if (const int stale = engine::RemoveStaleTempFiles(store_->path()); stale > 0)
		engine::Log::Info("Profile: removed " + std::to_string(stale) + " temporary file(s) left by an unfinished write");

	SaveFileLoad loaded = store_->Load(SavePassphrase());
	loadStatus_ = loaded.status;
	if (loaded.usable()) {
		data_ = std::move(loaded.data);
		if (loaded.status == SaveFileStatus::PartlyBad) {
			engine::Log::Warning("Profile: the save file was partly unreadable (" + std::to_string(loaded.problems.size()) +
			                     " member(s) took defaults); a copy of it is kept");
			// Noted before the attempt, so that a failed copy stays pending and SaveStep tries
			// again before it writes. Copy leaves save.dat in place, since it is still the only
			// full save until the next change is written.
			pendingKeep_ = SaveFileStore::KeepMode::Copy;
			KeptPendingFile();
		}
		// Read clamped; the file keeps its values until the next change is written.
		ClampStoredValues(*data_);
		return;
	}
	if (loaded.unreadable()) {
		engine::Log::Warning(std::string("Profile: the save file cannot be used (") + ToString(loaded.status) + ": " +
		                     loaded.error + "); it is kept aside and a new profile starts");
		// Move rather than Copy: nothing could be loaded from this file, and the new record will
		// be written at the same path.
		pendingKeep_ = SaveFileStore::KeepMode::Move;
		KeptPendingFile();
	}
	// The record must exist before UnlockSkin is called, because that method does nothing without
	// one. UnlockSkin also makes the default skin the current one.
	data_ = UserData{};
	data_->firstTime = FormatFirstTime(LocalNow());
	UnlockSkin(DefaultSkin(), false);
	modifed = true;
}

// True means that the save path may be written; false makes SaveStep hold back the write and start
// a back-off.
bool Profile::KeptPendingFile() {
	if (!pendingKeep_) return true;
	std::error_code ec;
	// symlink_status does not follow links, so a link whose target is missing still counts as
	// present. The error_code form reports a failure without throwing.
	if (!std::filesystem::exists(std::filesystem::symlink_status(store_->path(), ec))) {
		pendingKeep_.reset();  // gone meanwhile: nothing left to lose
		return true;
	}
	SaveFileStore::KeepAsideResult r = store_->KeepAside(*pendingKeep_);
	if (!r) return false;
	keptAs_ = r.keptAs;
	pendingKeep_.reset();
	engine::Log::Info("Profile: the old save file is kept as '" + keptAs_.string() + "'");
	return true;
}

void Profile::SaveFailed(const std::string& inWhy, double inNow) {
	// Only the first failure of a run records its reason and tells the player; later ones just
	// lengthen the delay, so the toast does not come back on every retry.
	if (failedWrites_ == 0) {
		lastSaveError_ = inWhy;
		engine::Log::Warning("Profile: " + inWhy + "; will retry");
		engine::PhoneBridge::Get().ShowToast(kSaveFailedToast);
	}
	modifed = true;  // keep the change; try again after the back-off
	++failedWrites_;
	// Successive failures wait 0.5, 1, 2, 4, 8 and 16 seconds, then 30 each time, because doubling
	// 16 would pass the maximum. CollectWrite sets the delay back to 0 after a success.
	retryDelay_ = retryDelay_ <= 0.0 ? kRetryFirstDelay : std::min(retryDelay_ * 2.0, kRetryMaxDelay);
	retryAt_ = inNow + retryDelay_;
}

void Profile::CollectWrite() {
	if (!writer_) return;
	// Two levels to tell apart: an empty optional means that no write has finished, while a false
	// status inside it means that one finished and failed.
	std::optional<engine::WriteStatus> done = writer_->TakeResult();
	if (!done) return;
	if (!*done) {
		SaveFailed("cannot write the save file (" + done->error + ")", Now());
		return;
	}
	if (failedWrites_ > 0)
		engine::Log::Info("Profile: save file written after " + std::to_string(failedWrites_) + " failed attempt(s)");
	// modifed is left alone here. SaveStep cleared it when it submitted the write, so if it is set
	// now, it stands for a change made since then.
	failedWrites_ = 0;
	retryDelay_ = 0.0;
	lastSaveError_.clear();
	++writeCount_;
}

void Profile::SaveStep(bool inForce) {
	if (!writer_) return;
	// Comes first because a failed result marks the record dirty again and sets retryAt_, and both
	// are tested below.
	CollectWrite();
	if (writer_->busy()) {
		if (!inForce) return;  // one write at a time; the change goes with the next one
		writer_->Wait();
		// Collecting here means that a failure of the write just waited for sets modifed again, so
		// this forced step makes one more attempt at once.
		CollectWrite();
	}
	if (!modifed || !data_ || !store_) return;
	const double now = Now();
	// A failure at 10.0 s with a delay of 0.5 s skips the steps until 10.5 s. The test stands
	// before the keep-aside, so that a failing keep-aside is not repeated every frame either.
	if (!inForce && failedWrites_ > 0 && now < retryAt_) return;
	if (!KeptPendingFile()) {
		SaveFailed("cannot keep the unusable save file aside; not writing over it", now);
		return;
	}
	// Cleared before the submit, so that a failure collected below can set it again. Clearing it
	// afterwards would lose the retry.
	modifed = false;
	// The writer gets finished JSON instead of the live record, so the main thread may go on
	// changing data_ during a background write.
	writer_->Submit(*store_, ProfileToJson(*data_), SavePassphrase());
	if (inForce) writer_->Wait();  // quit, pause and the profile's end wait for the write
	// An inline write has its result ready here. A background one that was not waited for is
	// normally collected by a later step.
	CollectWrite();
}

// Covers only a write already submitted; a change that is merely marked dirty is not written by
// this call.
void Profile::WaitForWrite() {
	if (!writer_) return;
	writer_->Wait();
	CollectWrite();
}

// ---------------------------------------------------------------------------------------------
// Fields

void Profile::SetInt(int UserData::*inField, int inValue) {
	// The single-field setters in the header share this method through a member pointer. Storing
	// an equal value marks the record dirty too.
	if (!data_) return;
	(*data_).*inField = inValue;
	modifed = true;
}

void Profile::SetVip(bool inValue) {
	// The flag lives outside data_, so this works without a record. It is stored before the
	// announcement, so a listener that reads Vip() gets the new value.
	if (inValue == vip) return;
	vip = inValue;
	if (EventManager* bus = EventManager::Instance()) bus->Annouce(EventType::VipChanged);
}

void Profile::SetCoinAmount(int v) {
	if (!data_) return;
	data_->nCoins = v;
	// Announced after the store, so a listener that reads CoinAmount() sees the new amount.
	if (EventManager* bus = EventManager::Instance()) bus->Annouce(EventType::CoinAmountChanged);
	modifed = true;
}

void Profile::SetKeyAmount(int v) {
	if (!data_) return;
	data_->keyCount = v;
	// A linked player replaces SoundManager, so the sound is not played twice.
	if (const auto& play = GetProfileLinks().playSfx) play("coin_collect", 1.0f);
	else if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("coin_collect", 1.0f);
	modifed = true;
}

void Profile::SetCurrentSkin(const std::string& v) {
	if (!data_) return;
	data_->currentSkin = v;
	modifed = true;
}

void Profile::SetCurrentWeapon(const std::string& v) {
	if (!data_) return;
	data_->currentWeapon = v;
	modifed = true;
}

// ---------------------------------------------------------------------------------------------
// Read-only properties

int Profile::ProgressLevel() const { return (!data_ || data_->level < 6) ? 5 : 7; }

int Profile::SkinCount() const { return data_ ? static_cast<int>(data_->skins.size()) : 0; }

int Profile::WeaponCount() const { return data_ ? static_cast<int>(data_->weapons.size()) : 0; }

int Profile::SkinProgressAmount() const {
	if (GetLockedSkins().empty()) return kEndlessTarget;
	return TableAt(SkinTable(), SkinRequirementIndex(), kEndlessTarget);
}

int Profile::WeaponProgressAmount() const {
	if (GetLockedWeapons().empty()) return kEndlessTarget;
	return TableAt(WeaponTable(), WeaponRequirementIndex(), kEndlessTarget);
}

// Skin and weapon prices come from the same table. An index past the end costs the last price, and
// an empty table gives 0.
int Profile::CharacterSkinPrice() const { return TableAt(PriceTable(), IdSkinUnlock(), 0); }

int Profile::WeaponSkinPrice() const { return TableAt(PriceTable(), IdWeaponUnlock(), 0); }

std::shared_ptr<const WeaponData> Profile::NextWeapon() const {
	WeaponDataList locked = GetLockedWeapons();
	if (locked.empty()) return nullptr;
	// With four locked weapons, index 5 names position 1 and index -1 names position 3. The locked
	// list is rebuilt on each call, so the same index can name another weapon after an unlock.
	return locked[PositiveModulo(WeaponUnlockIndex(), locked.size())];
}

std::shared_ptr<const SkinData> Profile::RewardSkin() const {
	SkinList locked = GetLockedSkins();
	if (locked.empty()) return nullptr;
	return locked[PositiveModulo(RewardSkinIndex(), locked.size())];
}

std::shared_ptr<const WeaponData> Profile::RewardWeapon() const {
	WeaponDataList locked = GetLockedWeapons();
	if (locked.empty()) return nullptr;
	return locked[PositiveModulo(RewardWeaponIndex(), locked.size())];
}

// The default skins count as owned here, entries with an empty id are skipped, and a price equal
// to the coins held is affordable.
bool Profile::NewItemInShop() const {
	if (!data_) return false;
	const auto& catalogue = GetProfileLinks().shopCatalogue;
	if (!catalogue) return false;
	std::vector<ProfileShopItem> skins, weapons;
	if (!catalogue(skins, weapons)) return false;
	for (const ProfileShopItem& e : skins)
		if (!e.id.empty() && !OwnedSkin(e.id) && e.price <= data_->nCoins) return true;
	for (const ProfileShopItem& e : weapons)
		if (!e.id.empty() && !OwnedWeapon(e.id) && e.price <= data_->nCoins) return true;
	return false;
}

std::vector<SkillItemType>& Profile::UsingSkills() {
	if (data_) return data_->usingSkills;
	// Emptied on each call, so items pushed while there was no record do not reappear. Four list
	// accessors share scratch_, so a reference from one is cleared by the next call to another.
	scratch_.clear();
	return scratch_;
}

Profile::RewardSkillProgess& Profile::currentRewardSkillProgess() {
	static RewardSkillProgess scratch;
	if (data_) return data_->rewardSkillProgess;
	// Reset on each call for the same reason as scratch_: values written without a record must not
	// linger.
	scratch = RewardSkillProgess{};
	return scratch;
}

std::vector<SkillItemType>& Profile::AvailbleSkillList() {
	if (data_) return data_->rewardSkillProgess.availableSkills;
	scratch_.clear();
	return scratch_;
}

std::vector<SkillItemType>& Profile::NotAvailbleSkillList() {
	if (data_) return data_->rewardSkillProgess.notAvailableSkills;
	scratch_.clear();
	return scratch_;
}

std::vector<SkillItemType>& Profile::NewSkillOwnedList() {
	if (data_) return data_->rewardSkillProgess.newUnlockSkills;
	scratch_.clear();
	return scratch_;
}

std::vector<SkillItemType> Profile::RangedWeaponAdsUnlocked() const {
	std::vector<SkillItemType> out;
	if (!data_) return out;
	const RewardSkillProgess& r = data_->rewardSkillProgess;
	for (SkillItemType item : r.availableSkills)
		if (Contains(r.rangedWeaponAdsSkills, item) && !Contains(out, item)) out.push_back(item);
	return out;
}

// With nothing unlocked this still returns an item type, the first one, so check
// HasRangeWeaponAdsUnlock() beforehand.
SkillItemType Profile::GetRandomRangeWeaponAdsUnlocked() const { return RandomElement(RangedWeaponAdsUnlocked()); }

bool Profile::NothingToUnlock() const { return !data_ || data_->rewardSkillProgess.notAvailableSkills.empty(); }

// ---------------------------------------------------------------------------------------------
// Skins and weapons

Profile::SkinList Profile::GetLockedSkins() const {
	// Keeps the order of the linked source, which the stored positions count in. A skin must be
	// flagged Locked and be absent from the record; GetLockedWeapons tests only for absence.
	SkinList out;
	if (!data_) return out;
	const auto& source = GetProfileLinks().skins;
	if (!source) return out;
	for (auto& skin : source())
		if (skin && skin->Locked && !Contains(data_->skins, skin->name)) out.push_back(std::move(skin));
	return out;
}

Profile::WeaponDataList Profile::GetLockedWeapons() const {
	WeaponDataList out;
	if (!data_) return out;
	const auto& source = GetProfileLinks().weapons;
	if (!source) return out;
	for (auto& weapon : source())
		if (weapon && !Contains(data_->weapons, weapon->name)) out.push_back(std::move(weapon));
	return out;
}

void Profile::UnlockSkin(const std::string& inSkin, bool inReduce) {
	if (!data_ || inSkin.empty()) return;
	// An already owned skin is not selected and leaves rewardSkinIndex as it is.
	if (Contains(data_->skins, inSkin)) {
		modifed = true;
		return;
	}
	data_->skins.push_back(inSkin);
	data_->currentSkin = inSkin;
	if (inReduce) data_->rewardSkinIndex = AddSat(data_->rewardSkinIndex, -1);
	// Runs even when inReduce is false, so a negative stored index is raised to 0 by the next new
	// skin. With inReduce, 2 becomes 1 and 0 stays 0.
	if (data_->rewardSkinIndex < 0) data_->rewardSkinIndex = 0;
	modifed = true;
}

// The weapon is selected only when it is new, but rewardWeaponIndex steps back on every call with
// a record and a non-empty name, whereas UnlockSkin returns early for an owned skin.
void Profile::UnlockWeapon(const std::string& inWeapon) {
	if (!data_ || inWeapon.empty()) return;
	if (!Contains(data_->weapons, inWeapon)) {
		data_->weapons.push_back(inWeapon);
		data_->currentWeapon = inWeapon;
	}
	// Kept without a floor, as stored; readers take a non-negative modulo.
	data_->rewardWeaponIndex = AddSat(data_->rewardWeaponIndex, -1);
	modifed = true;
}

void Profile::SkipWeapon() {
	if (!data_) return;
	// Grows without wrapping; NextWeapon takes the modulo, so skipping past the last locked weapon
	// comes round to the first.
	data_->weaponUnlockIndex = AddSat(data_->weaponUnlockIndex, 1);
	modifed = true;
}

void Profile::ChangeSkin() {
	if (!data_ || data_->skins.empty()) return;
	auto& skins = data_->skins;
	auto it = std::find(skins.begin(), skins.end(), data_->currentSkin);
	// A current skin that is missing from the list has no successor, so nothing changes and
	// nothing is marked dirty.
	if (it == skins.end()) return;
	// With three skins, position 2 moves on to (2 + 1) % 3 = 0.
	const std::size_t next = (static_cast<std::size_t>(it - skins.begin()) + 1) % skins.size();
	data_->currentSkin = skins[next];
	// Called after currentSkin is stored, so the callback can already read the new choice.
	if (const auto& reload = GetProfileLinks().updateCurrentSkin) reload();
	modifed = true;
}

void Profile::ChangeWeapon() {
	if (!data_ || data_->weapons.empty()) return;
	auto& weapons = data_->weapons;
	auto it = std::find(weapons.begin(), weapons.end(), data_->currentWeapon);
	if (it == weapons.end()) return;
	const std::size_t next = (static_cast<std::size_t>(it - weapons.begin()) + 1) % weapons.size();
	data_->currentWeapon = weapons[next];
	if (const auto& reload = GetProfileLinks().updateCurrentWeapon) reload();
	modifed = true;
}

void Profile::ShuffleSkins() {
	if (!data_ || data_->skins.empty()) return;
	// Changes the order in which ChangeSkin steps, and that order is saved. The current skin is
	// stored by name, so it stays selected.
	Shuffle(data_->skins);
	modifed = true;
}

void Profile::ShuffleWeapons() {
	if (!data_ || data_->weapons.empty()) return;
	Shuffle(data_->weapons);
	modifed = true;
}

void Profile::ClearUsingSkill() {
	if (!data_) return;
	data_->usingSkills.clear();
	modifed = true;
}

bool Profile::OwnedSkin(const std::string& inId) const {
	// Default skins are owned even without a record. BuySkin and UnlockSkin look only at the
	// record's list, so they can still add a default skin to it.
	return Contains(defaultSkins(), inId) || (data_ && Contains(data_->skins, inId));
}

bool Profile::OwnedWeapon(const std::string& inId) const { return data_ && Contains(data_->weapons, inId); }

void Profile::BuySkin(const std::string& inId) {
	if (!data_ || Contains(data_->skins, inId)) return;
	data_->skins.push_back(inId);
	// Logged after the push, so the count includes the new skin. Unlike UnlockSkin, buying does
	// not select it.
	LogEvent(OwnedCountEvent("skins", data_->skins.size()));
}

void Profile::BuyWeapon(const std::string& inId) {
	if (!data_ || Contains(data_->weapons, inId)) return;
	data_->weapons.push_back(inId);
	LogEvent(OwnedCountEvent("weapons", data_->weapons.size()));
}

// ---------------------------------------------------------------------------------------------
// Reward-skill items

void Profile::UnlockSkillItem(SkillItemType inItem) {
	if (!data_) return;
	RewardSkillProgess& r = data_->rewardSkillProgess;
	RemoveFirst(r.notAvailableSkills, inItem);
	if (!Contains(r.availableSkills, inItem)) r.availableSkills.push_back(inItem);
	// While an item is in newUnlockSkills it counts as free even if it is also an ads item;
	// UseSkillItem ends that. The membership tests keep a repeated unlock from adding duplicates.
	if (!Contains(r.newUnlockSkills, inItem)) r.newUnlockSkills.push_back(inItem);
	modifed = true;
}

void Profile::UseSkillItem(SkillItemType inItem) {
	if (!data_) return;
	RemoveFirst(data_->rewardSkillProgess.newUnlockSkills, inItem);
	modifed = true;
}

SkillItemType Profile::GetRandomAdsSkillItem(const std::vector<SkillItemType>* inExpect) const {
	if (!data_) return SkillItemType::BonusBaby1;
	const RewardSkillProgess& r = data_->rewardSkillProgess;
	std::vector<SkillItemType> candidates;
	// A candidate is available, listed as an ads item and no longer newly unlocked, the same ads
	// test as in IsAdsSkillItem.
	for (SkillItemType item : r.availableSkills)
		if (Contains(r.adsSkills, item) && !Contains(r.newUnlockSkills, item)) candidates.push_back(item);
	// The items in inExpect are left out of the draw. This pass also drops repeats, so each
	// remaining item has the same chance.
	if (inExpect) {
		std::vector<SkillItemType> kept;
		for (SkillItemType item : candidates)
			if (!Contains(*inExpect, item) && !Contains(kept, item)) kept.push_back(item);
		candidates = std::move(kept);
	}
	return RandomElement(candidates);
}

SkillItemType Profile::GetRandomRangedWeaponAds() const {
	if (!data_) return SkillItemType::BonusBaby1;
	// Draws from the whole ads list of ranged weapons, whether or not the item is available yet;
	// GetRandomRangeWeaponAdsUnlocked keeps to available ones.
	return RandomElement(data_->rewardSkillProgess.rangedWeaponAdsSkills);
}

std::vector<SkillItemType> Profile::GetAllAvailbleFreeSkillItem() const {
	std::vector<SkillItemType> out;
	if (!data_) return out;
	const RewardSkillProgess& r = data_->rewardSkillProgess;
	// The opposite of the ads test: an item is free when it is not in adsSkills or is still newly
	// unlocked. Only the copy is shuffled, so the record keeps its order.
	for (SkillItemType item : r.availableSkills)
		if (!Contains(r.adsSkills, item) || Contains(r.newUnlockSkills, item)) out.push_back(item);
	Shuffle(out);
	return out;
}

bool Profile::IsAdsSkillItem(SkillItemType inItem) const {
	if (!data_) return false;
	const RewardSkillProgess& r = data_->rewardSkillProgess;
	return Contains(r.adsSkills, inItem) && !Contains(r.newUnlockSkills, inItem);
}

void Profile::ConvertToAdsSkill(SkillItemType inItem) {
	if (!data_) return;
	RewardSkillProgess& r = data_->rewardSkillProgess;
	if (!Contains(r.adsSkills, inItem)) r.adsSkills.push_back(inItem);
	if (!Contains(r.rangedWeaponAdsSkills, inItem)) r.rangedWeaponAdsSkills.push_back(inItem);
	// Needed for the change to take effect, because IsAdsSkillItem answers false while the item is
	// still newly unlocked.
	RemoveFirst(r.newUnlockSkills, inItem);
	modifed = true;
}

void Profile::OnPickRangedWeapon1() {
	if (!data_) return;
	RewardSkillProgess& r = data_->rewardSkillProgess;
	r.rangedWeapon1PickCount = AddSat(r.rangedWeapon1PickCount, 1);
	// Picks one to four leave the weapon as it is; the fifth converts it. Later picks call this
	// again, but the membership tests keep the lists free of duplicates.
	if (r.rangedWeapon1PickCount > 4) ConvertToAdsSkill(SkillItemType::RangedWeapon1);
	modifed = true;
}

// ---------------------------------------------------------------------------------------------
// Event counters, first start, developer entries

int Profile::ContainsEventKey(const std::string& inId) const {
	// Returns a position, not a yes or no: 0 means found at the front, and -1 means absent or no
	// record.
	if (!data_) return -1;
	const auto& list = data_->progressEventData.EventCount;
	for (std::size_t i = 0; i < list.size(); ++i)
		if (list[i].id == inId) return static_cast<int>(i);
	return -1;
}

int Profile::IncreaseEventCount(const std::string& inId) {
	if (!data_) return 0;
	auto& list = data_->progressEventData.EventCount;
	const int at = ContainsEventKey(inId);
	// Set before the branch, since both a new counter and an increased one need saving.
	modifed = true;
	if (at < 0) {
		list.push_back(EventCount{inId, 1});
		return 1;
	}
	EventCount& e = list[static_cast<std::size_t>(at)];
	e.count = AddSat(e.count, 1);
	return e.count;
}

std::chrono::system_clock::time_point Profile::FirstOpenTime() const {
	// Read once, so the result without a record and the fallback for bad text come from the same
	// clock.
	const auto now = LocalNow();
	if (!data_) return now;
	return FirstOpenTimeOr(data_->firstTime, now);
}

std::string Profile::DefaultSkin() {
	const auto& l = GetProfileLinks();
	const int index = l.characterIndex ? l.characterIndex() : DefaultCharacterIndex();
	const auto& skins = defaultSkins();
	if (index >= 0 && index < static_cast<int>(skins.size())) return skins[static_cast<std::size_t>(index)];
	return skins.front();
}

void Profile::SetLevelTest(const std::string& inLevel) {
	// Works on the file through a store of its own. A running Profile does not see the new value
	// until it loads again, and its next write puts back the value it holds in memory.
	SaveFileStore store(engine::PersistentDataPath());
	SaveFileLoad loaded = store.Load(SavePassphrase());
	if (!loaded.usable()) return;
	loaded.data.testLevelName = inLevel;
	store.Save(loaded.data, SavePassphrase());
}

}  // namespace Tavik
