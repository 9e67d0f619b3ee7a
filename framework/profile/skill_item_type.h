// The reward-skill items, stored in the save file as their numbers.
#pragma once

namespace Tavik {

enum class SkillItemType : int {
	BonusBaby1 = 0,
	BonusBaby2 = 1,
	BonusGem = 2,
	BonusSpeed = 3,
	Armor1 = 4,
	Armor2 = 5,
	MiniImposter = 6,
	RangedWeapon1 = 7,
	RangedWeapon2 = 8,
	RangedWeapon3 = 9,
	RangedWeapon4 = 10,
};

inline constexpr int kSkillItemTypeCount = 11;

// True for the numbers 0..10 that name an item; anything else read from a file is dropped.
constexpr bool IsSkillItemType(long long inValue) { return inValue >= 0 && inValue < kSkillItemTypeCount; }

}  // namespace Tavik
