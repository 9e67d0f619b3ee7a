// The player's saved record: every field the save file holds, in file order.
//
// Usage:
//   Tavik::ProfileUserData data;            // a newly constructed record: the defaults
//   std::string json = Tavik::ProfileToJson(data);   (profile_json.h)
//
// The declaration order of the fields below is the order of the members in the
// save file's JSON; do not reorder, and add new fields only at the end of their
// record. A member missing from a file leaves its field at the default given here.
// The profile component exposes these as Profile::UserData and
// Profile::RewardSkillProgess.
//
// Field names are the save file's member names (they keep their historical
// spellings, e.g. rewardSkillProgess).
#pragma once

#include <string>
#include <vector>

#include "framework/profile/skill_item_type.h"

namespace Tavik {

// One named event counter.
struct EventCount {
	std::string id;
	int count = 0;

	bool operator==(const EventCount&) const = default;
};

// The per-name event counters.
struct ProgressEventData {
	std::vector<::Tavik::EventCount> EventCount;

	bool operator==(const ProgressEventData&) const = default;
};

// The reward-skill item lists.
struct ProfileRewardSkillProgess {
	std::vector<std::string> rewardSkills;
	std::vector<SkillItemType> availableSkills{SkillItemType::BonusBaby1, SkillItemType::BonusGem,
	                                           SkillItemType::BonusSpeed, SkillItemType::Armor1,
	                                           SkillItemType::BonusBaby2};
	std::vector<SkillItemType> notAvailableSkills{SkillItemType::MiniImposter,  SkillItemType::RangedWeapon1,
	                                              SkillItemType::RangedWeapon2, SkillItemType::Armor2,
	                                              SkillItemType::RangedWeapon3, SkillItemType::RangedWeapon4};
	std::vector<SkillItemType> newUnlockSkills;
	std::vector<SkillItemType> adsSkills{SkillItemType::BonusBaby2, SkillItemType::RangedWeapon2,
	                                     SkillItemType::RangedWeapon4, SkillItemType::RangedWeapon3,
	                                     SkillItemType::Armor2};
	std::vector<SkillItemType> rangedWeaponAdsSkills{SkillItemType::RangedWeapon2, SkillItemType::RangedWeapon4,
	                                                 SkillItemType::RangedWeapon3};
	int rangedWeapon1PickCount = 0;

	bool operator==(const ProfileRewardSkillProgess&) const = default;
};

inline constexpr const char* kDefaultWeapon = "Default";

struct ProfileUserData {
	int nCoins = 0;
	int level = 1;
	int playCount = 0;
	int keyCount = 0;
	std::string firstTime;
	std::string testLevelName;
	std::vector<std::string> skins;
	std::string currentSkin;
	int weaponUnlockIndex = 0;
	std::vector<std::string> weapons{kDefaultWeapon};
	std::string currentWeapon = kDefaultWeapon;
	int rewardSkinIndex = 0;
	int rewardWeaponIndex = 0;
	int skinRequirementIndex = 0;
	int weaponRequirementIndex = 0;
	int progressSkinValue = 0;
	int progressWeaponValue = 0;
	ProgressEventData progressEventData;
	ProfileRewardSkillProgess rewardSkillProgess;
	int failSceneAppearCount = 0;
	int failSceneReviveCount = 0;
	int failSceneReviveByGemCount = 0;
	int failSceneReviveByAdsCount = 0;
	int skillPopupShow = 0;
	int skillPopupGetGems = 0;
	int numberFirstPopupShow = 0;
	int numberSecondPopupShow = 0;
	int numberRevive = 0;
	int reviveChapterCount = 0;
	std::vector<SkillItemType> usingSkills;
	int idSkinUnlock = 0;
	int idWeaponUnlock = 0;
	int numberClickAdsEarnGem = 0;

	bool operator==(const ProfileUserData&) const = default;
};

}  // namespace Tavik
