// The profile rules: progress targets, locked lists, unlocks, prices, the shop test, skill lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "framework/assets/asset_manager.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "meta/shop/shop_manager.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "profile_test_support.h"
#include "squad/weapons/weapon_list.h"

namespace {

using namespace profile_test;
using Tavik::Profile;
using Tavik::SkillItemType;
using S = Tavik::SkillItemType;

// Checks the rules a Profile applies to its record, using a small made-up catalogue. The fixture
// points the process-wide profile links at its own lists, so a test changes the catalogue or the
// shop by changing a member, then acts through P() and reads back the record, the dirty flag or
// the logged events. Table-driven suites cover targets, prices, list positions, unlocks, the dirty
// flag and the shop test; single tests follow longer sequences such as skill items moving between
// lists. The last test leaves the fixture and loads the packaged content through the real
// registration.
std::shared_ptr<const Tavik::SkinData> Skin(const std::string& name, bool locked) {
	auto s = std::make_shared<Tavik::SkinData>();
	s->name = name;
	s->Locked = locked;
	return s;
}

// Sets the name and leaves the other fields at their defaults, since the rules tested here tell
// weapons apart by name.
std::shared_ptr<const Tavik::WeaponData> Weapon(const std::string& name) {
	auto w = std::make_shared<Tavik::WeaponData>();
	w->name = name;
	return w;
}

// Turns a list of definitions into names, so that a comparison checks content and order together.
// A null entry becomes "<null>" and shows up as a mismatch instead of crashing the test.
template <class List>
std::vector<std::string> Names(const List& list) {
	std::vector<std::string> out;
	for (const auto& e : list) out.push_back(e ? e->name : std::string("<null>"));
	return out;
}

// A fresh profile over a small catalogue: skins a..d (b unlocked in the catalogue, so never
// locked), the default "baby" flagged locked; weapons Default, W1, W2, W3.
class ProfileRules : public ProfileWorld {
protected:
	// The links are set before MakeProfile, so the profile meets this catalogue from the start.
	// The lambdas capture this and read the members at each call, which is why a test may clear or
	// extend mSkins later and see the effect at once. The closing frame leaves the record
	// unmarked; the dirty-flag tests assert that before they act.
	void SetUp() override {
		ProfileWorld::SetUp();
		auto& l = Tavik::GetProfileLinks();
		l.skins = [this] { return mSkins; };
		l.weapons = [this] { return mWeapons; };
		// False means there is no shop, and the output lists are then left untouched.
		l.shopCatalogue = [this](auto& outSkins, auto& outWeapons) {
			if (!mHasShop) return false;
			outSkins = mShopSkins;
			outWeapons = mShopWeapons;
			return true;
		};
		l.logEvent = [this](const std::string& n) { mEvents.push_back(n); };
		mProfile = &MakeProfile();
		Frames(1);
	}
	Profile& P() { return *mProfile; }

	// The order matters, because locked lists keep it and reward indices count along it. "baby5"
	// is flagged locked but owned on a fresh record, and "b" is not flagged, so the locked skins
	// start as baby, a, c, d.
	std::vector<std::shared_ptr<const Tavik::SkinData>> mSkins{Skin("baby", true), Skin("a", true), Skin("b", false),
	                                                           Skin("baby5", true), Skin("c", true), Skin("d", true)};
	std::vector<std::shared_ptr<const Tavik::WeaponData>> mWeapons{Weapon("Default"), Weapon("W1"), Weapon("W2"),
	                                                               Weapon("W3")};
	bool mHasShop = true;
	std::vector<Tavik::ProfileShopItem> mShopSkins, mShopWeapons;
	std::vector<std::string> mEvents;
	Profile* mProfile = nullptr;
};

TEST_F(ProfileRules, LockedListsFollowTheFlagAndTheOwnedIdsInCatalogueOrder) {
	// baby5 is owned on a fresh record; "baby" is a default skin missing from skins and flagged.
	EXPECT_EQ(Names(P().GetLockedSkins()), (std::vector<std::string>{"baby", "a", "c", "d"}));
	EXPECT_EQ(Names(P().GetLockedWeapons()), (std::vector<std::string>{"W1", "W2", "W3"}));
	// OwnedSkin and the locked list differ on default skins. OwnedSkin accepts them without
	// looking for them in the record, while GetLockedSkins goes by the flag and the recorded ids,
	// so "baby" is still listed as locked.
	EXPECT_TRUE(P().OwnedSkin("baby3")) << "default skins are owned without being listed";
	EXPECT_FALSE(P().OwnedSkin("a"));
	P().UnlockSkin("c", false);
	P().UnlockWeapon("W2");
	EXPECT_EQ(Names(P().GetLockedSkins()), (std::vector<std::string>{"baby", "a", "d"}));
	EXPECT_EQ(Names(P().GetLockedWeapons()), (std::vector<std::string>{"W1", "W3"}));
	mSkins.push_back(nullptr);  // a missing definition is skipped
	EXPECT_EQ(P().GetLockedSkins().size(), 3u);
}

// ---------------------------------------------------------------- targets and prices

struct TargetCase {
	const char* name;
	std::function<void(Profile&)> set;
	std::function<int(Profile&)> read;
	int expected;
};

// Uses WithParamInterface and not TestWithParam, because the fixture already brings in the
// GoogleTest base class and TestWithParam would add a second one.
class ProgressTargets : public ProfileRules, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ProgressTargets, ReadTheTableAtTheClampedIndex) {
	GetParam().set(P());
	EXPECT_EQ(GetParam().read(P()), GetParam().expected);
}

auto SkinTarget = [](Profile& p) { return p.SkinProgressAmount(); };
auto WeaponTarget = [](Profile& p) { return p.WeaponProgressAmount(); };
auto SkinPrice = [](Profile& p) { return p.CharacterSkinPrice(); };
auto WeaponPrice = [](Profile& p) { return p.WeaponSkinPrice(); };

// Indices are clamped to the table: a negative one reads the first entry (12 for skins, 16 for
// weapons) and one past the end reads the last (65 and 50). With no item left to win, the target
// is 9999 whatever the index. Prices clamp the same way, between 500 and 5000. The chapter length
// is 5 at level 5 and 7 at level 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTargets,
    ::testing::Values(
        TargetCase{"SkinFirst", [](Profile& p) { p.SetSkinRequirementIndex(0); }, SkinTarget, 12},
        TargetCase{"SkinFifth", [](Profile& p) { p.SetSkinRequirementIndex(4); }, SkinTarget, 45},
        TargetCase{"SkinPastTheEnd", [](Profile& p) { p.SetSkinRequirementIndex(20); }, SkinTarget, 65},
        TargetCase{"SkinNegative", [](Profile& p) { p.SetSkinRequirementIndex(-1); }, SkinTarget, 12},
        TargetCase{"SkinNoneLocked",
                   [](Profile& p) {
	                   // These four are all the locked skins of the fixture; leaving one out would
	                   // bring back the table value in place of 9999.
	                   for (const char* s : {"baby", "a", "c", "d"}) p.UnlockSkin(s, false);
                   },
                   SkinTarget, 9999},
        TargetCase{"WeaponLast", [](Profile& p) { p.SetWeaponRequirementIndex(8); }, WeaponTarget, 50},
        TargetCase{"WeaponPastTheEnd", [](Profile& p) { p.SetWeaponRequirementIndex(9); }, WeaponTarget, 50},
        TargetCase{"WeaponNegative", [](Profile& p) { p.SetWeaponRequirementIndex(INT_MIN); }, WeaponTarget, 16},
        TargetCase{"WeaponNoneLocked",
                   [](Profile& p) {
	                   for (const char* w : {"W1", "W2", "W3"}) p.UnlockWeapon(w);
                   },
                   WeaponTarget, 9999},
        TargetCase{"SkinPriceFourth", [](Profile& p) { p.SetIdSkinUnlock(3); }, SkinPrice, 2000},
        TargetCase{"SkinPricePastTheEnd", [](Profile& p) { p.SetIdSkinUnlock(8); }, SkinPrice, 5000},
        TargetCase{"WeaponPriceNegative", [](Profile& p) { p.SetIdWeaponUnlock(-7); }, WeaponPrice, 500},
        TargetCase{"WeaponPriceHuge", [](Profile& p) { p.SetIdWeaponUnlock(INT_MAX); }, WeaponPrice, 5000},
        TargetCase{"ChapterLengthAtFive", [](Profile& p) { p.SetLevel(5); }, [](Profile& p) { return p.ProgressLevel(); },
                   5},
        TargetCase{"ChapterLengthAtSix", [](Profile& p) { p.SetLevel(6); }, [](Profile& p) { return p.ProgressLevel(); },
                   7}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- positions into the locked lists

struct PositionCase {
	const char* name;
	int index;
	const char* expected;  // of W1, W2, W3
};

class LockedPositions : public ProfileRules, public ::testing::WithParamInterface<PositionCase> {};

// Puts one index into all three positions, so each case checks the two weapon lookups and the skin
// lookup together. The weapon list has three entries and the skin list four, so the same index can
// land on different places: 7 gives W2 (7 % 3 = 1) but "d" (7 % 4 = 3).
TEST_P(LockedPositions, TakeANonNegativeModulo) {
	P().SetWeaponUnlockIndex(GetParam().index);
	P().SetRewardWeaponIndex(GetParam().index);
	P().SetRewardSkinIndex(GetParam().index);  // over baby, a, c, d
	ASSERT_NE(P().NextWeapon(), nullptr);
	EXPECT_EQ(P().NextWeapon()->name, GetParam().expected);
	EXPECT_EQ(P().RewardWeapon()->name, GetParam().expected);
	const std::vector<std::string> skins{"baby", "a", "c", "d"};
	const int n = 4;
	// In C++ the remainder takes the sign of the dividend, so n is added before a second modulo.
	// For -1 that is -1 + 4 = 3, giving "d"; for -4 it is 0 + 4 = 4, which the second modulo
	// brings back to 0, "baby".
	EXPECT_EQ(P().RewardSkin()->name, skins[static_cast<std::size_t>(((GetParam().index % n) + n) % n)]);
}

// MinusFour over three weapons: -4 % 3 is -1, plus 3 is 2, so W3. Lowest: INT_MIN % 3 is -2, plus
// 3 is 1, so W2. Negating or taking the absolute value of INT_MIN would overflow, which is why
// that case is here.
INSTANTIATE_TEST_SUITE_P(Cases, LockedPositions,
                         ::testing::Values(PositionCase{"First", 0, "W1"}, PositionCase{"SevenOfThree", 7, "W2"},
                                           PositionCase{"MinusOne", -1, "W3"}, PositionCase{"MinusFour", -4, "W3"},
                                           PositionCase{"Lowest", INT_MIN, "W2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lists are emptied after the profile exists, and the links pass that on at once. The lookups
// must return null and the targets 9999, since a modulo by the list size would divide by zero.
TEST_F(ProfileRules, EmptyLockedListsGiveNothingInsteadOfAModuloByZero) {
	mSkins.clear();
	mWeapons.clear();
	P().SetWeaponUnlockIndex(-5);
	EXPECT_EQ(P().NextWeapon(), nullptr);
	EXPECT_EQ(P().RewardWeapon(), nullptr);
	EXPECT_EQ(P().RewardSkin(), nullptr);
	EXPECT_EQ(P().SkinProgressAmount(), 9999);
	EXPECT_EQ(P().WeaponProgressAmount(), 9999);
}

// ---------------------------------------------------------------- unlocks

struct UnlockCase {
	const char* name;
	std::function<void(Profile&)> before;
	std::function<void(Profile&)> act;
	std::vector<std::string> skins;
	std::string currentSkin;
	int rewardSkinIndex;
	std::vector<std::string> weapons;
	std::string currentWeapon;
	int rewardWeaponIndex;
	bool dirty;
};

class Unlocks : public ProfileRules, public ::testing::WithParamInterface<UnlockCase> {};

// The preparation step may mark the record, so a frame runs before acting to clear the flag. The
// assertion after it makes sure that a dirty record at the end comes from act alone.
TEST_P(Unlocks, ChangeTheOwnedListsTheEquippedItemAndTheIndex) {
	const UnlockCase& c = GetParam();
	c.before(P());
	Frames(1);
	ASSERT_FALSE(P().IsDirty());
	c.act(P());
	EXPECT_EQ(P().Data().skins, c.skins);
	EXPECT_EQ(P().CurrentSkin(), c.currentSkin);
	EXPECT_EQ(P().RewardSkinIndex(), c.rewardSkinIndex);
	EXPECT_EQ(P().Data().weapons, c.weapons);
	EXPECT_EQ(P().CurrentWeapon(), c.currentWeapon);
	EXPECT_EQ(P().RewardWeaponIndex(), c.rewardWeaponIndex);
	EXPECT_EQ(P().IsDirty(), c.dirty);
}

using V = std::vector<std::string>;
auto Nothing = [](Profile&) {};

// A new id is appended and equipped; an owned one changes neither the list nor the equipped item
// but still marks the record, and an empty id does nothing. The indices follow different rules.
// The skin index drops by one only for a new skin with the flag set (3 becomes 2) and is floored
// at 0 even without it (-2 becomes 0). The weapon index drops for owned weapons too and has no
// floor (0 becomes -1), except that INT_MIN stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unlocks,
    ::testing::Values(
        UnlockCase{"SkinEmptyId", Nothing, [](Profile& p) { p.UnlockSkin("", true); }, V{"baby5"}, "baby5", 0,
                   V{"Default"}, "Default", 0, false},
        UnlockCase{"SkinOwned", [](Profile& p) { p.SetRewardSkinIndex(2); }, [](Profile& p) { p.UnlockSkin("baby5", true); },
                   V{"baby5"}, "baby5", 2, V{"Default"}, "Default", 0, true},
        UnlockCase{"SkinOwnedKeepsTheEquippedOne",
                   [](Profile& p) {
	                   // Unlocking equips "a", so "baby5" is put back on; otherwise the case could
	                   // not show that unlocking an owned skin leaves the equipped one alone.
	                   p.UnlockSkin("a", false);
	                   p.SetCurrentSkin("baby5");
                   },
                   [](Profile& p) { p.UnlockSkin("a", false); }, V{"baby5", "a"}, "baby5", 0, V{"Default"}, "Default", 0,
                   true},
        UnlockCase{"SkinReduceAtZeroStaysZero", Nothing, [](Profile& p) { p.UnlockSkin("a", true); }, V{"baby5", "a"}, "a",
                   0, V{"Default"}, "Default", 0, true},
        UnlockCase{"SkinReduceLowersByOne", [](Profile& p) { p.SetRewardSkinIndex(3); },
                   [](Profile& p) { p.UnlockSkin("c", true); }, V{"baby5", "c"}, "c", 2, V{"Default"}, "Default", 0, true},
        UnlockCase{"SkinFloorAppliesWithoutReduce", [](Profile& p) { p.SetRewardSkinIndex(-2); },
                   [](Profile& p) { p.UnlockSkin("c", false); }, V{"baby5", "c"}, "c", 0, V{"Default"}, "Default", 0, true},
        UnlockCase{"WeaponNew", [](Profile& p) { p.SetRewardWeaponIndex(1); }, [](Profile& p) { p.UnlockWeapon("W2"); },
                   V{"baby5"}, "baby5", 0, V{"Default", "W2"}, "W2", 0, true},
        UnlockCase{"WeaponOwnedStillLowersAndKeepsTheEquippedOne",
                   [](Profile& p) {
	                   // Unlocking also equips W1 and lowers the index to -1, so both are reset
	                   // afterwards. The expected -1 then comes from the second unlock.
	                   p.UnlockWeapon("W1");
	                   p.SetCurrentWeapon("Default");
	                   p.SetRewardWeaponIndex(0);
                   },
                   [](Profile& p) { p.UnlockWeapon("W1"); }, V{"baby5"}, "baby5", 0, V{"Default", "W1"}, "Default", -1,
                   true},
        UnlockCase{"WeaponIndexHasNoFloorAndNoOverflow", [](Profile& p) { p.SetRewardWeaponIndex(INT_MIN); },
                   [](Profile& p) { p.UnlockWeapon("W3"); }, V{"baby5"}, "baby5", 0, V{"Default", "W3"}, "W3", INT_MIN,
                   true},
        UnlockCase{"WeaponEmptyId", Nothing, [](Profile& p) { p.UnlockWeapon(""); }, V{"baby5"}, "baby5", 0, V{"Default"},
                   "Default", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- which operations mark dirty

struct DirtyCase {
	const char* name;
	std::function<void(Profile&)> act;
	bool dirty;
};

class DirtyFlag : public ProfileRules, public ::testing::WithParamInterface<DirtyCase> {};

TEST_P(DirtyFlag, IsSetExactlyByTheOperationsThatChangeTheRecord) {
	ASSERT_FALSE(P().IsDirty());
	GetParam().act(P());
	EXPECT_EQ(P().IsDirty(), GetParam().dirty);
}

// The flag follows the operation, not a comparison of records. Buying leaves it clear, as do reads
// and the VIP setting. Operations that find nothing to work on, such as shuffling an empty list or
// cycling from an unknown skin, leave it clear too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyFlag,
    ::testing::Values(DirtyCase{"BuySkin", [](Profile& p) { p.BuySkin("a"); }, false},
                      DirtyCase{"BuyWeapon", [](Profile& p) { p.BuyWeapon("W1"); }, false},
                      DirtyCase{"Vip", [](Profile& p) { p.SetVip(true); }, false},
                      DirtyCase{"Reads",
                                [](Profile& p) {
	                                (void)p.GetLockedSkins();
	                                (void)p.NextWeapon();
	                                (void)p.NewItemInShop();
	                                (void)p.GetRandomAdsSkillItem();
	                                (void)p.GetAllAvailbleFreeSkillItem();
                                },
                                false},
                      DirtyCase{"SkipWeapon", [](Profile& p) { p.SkipWeapon(); }, true},
                      DirtyCase{"ShuffleSkins", [](Profile& p) { p.ShuffleSkins(); }, true},
                      DirtyCase{"ShuffleEmptyWeapons",
                                [](Profile& p) {
	                                // Data() hands out the record itself, and a change made
	                                // through it does not set the flag, so the result here depends
	                                // on ShuffleWeapons alone.
	                                p.Data().weapons.clear();
	                                p.ShuffleWeapons();
                                },
                                false},
                      DirtyCase{"ClearUsingSkill", [](Profile& p) { p.ClearUsingSkill(); }, true},
                      DirtyCase{"UseSkillItem", [](Profile& p) { p.UseSkillItem(S::Armor2); }, true},
                      DirtyCase{"ChangeSkinUnknownCurrent",
                                [](Profile& p) {
	                                p.Data().currentSkin = "zzz";
	                                p.ChangeSkin();
                                },
                                false},
                      DirtyCase{"IncreaseEventCount", [](Profile& p) { p.IncreaseEventCount("x"); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- equip cycling, buying

TEST_F(ProfileRules, ChangeSkinAndWeaponCycleThroughTheOwnedListsAndReloadTheDefinition) {
	// The counters are in place before the unlocks, so the totals of 2 and 1 also show that
	// unlocking does not call these links, although it changes the equipped item.
	int skinReloads = 0, weaponReloads = 0;
	Tavik::GetProfileLinks().updateCurrentSkin = [&] { ++skinReloads; };
	Tavik::GetProfileLinks().updateCurrentWeapon = [&] { ++weaponReloads; };
	P().UnlockSkin("a", false);
	P().UnlockSkin("c", false);  // skins baby5, a, c; c equipped
	P().ChangeSkin();
	EXPECT_EQ(P().CurrentSkin(), "baby5") << "the last owned skin wraps to the first";
	P().ChangeSkin();
	EXPECT_EQ(P().CurrentSkin(), "a");
	EXPECT_EQ(skinReloads, 2);
	P().UnlockWeapon("W1");
	P().ChangeWeapon();
	EXPECT_EQ(P().CurrentWeapon(), "Default");
	EXPECT_EQ(weaponReloads, 1);
}

// The event name carries the number of owned ids after the purchase: baby5 plus "a" gives 2, and
// "c" makes it 3. Buying "a" again logs nothing. The shopA link is read at each purchase, so
// switching it to false changes the prefix from the next one on. Buying neither equips the item
// nor takes coins, so both are left to the caller.
TEST_F(ProfileRules, BuyingLogsTheOwnedCountOnceAndChangesNothingElse) {
	const int coins = P().CoinAmount();
	P().BuySkin("a");
	P().BuySkin("a");
	P().BuyWeapon("W1");
	Tavik::GetProfileLinks().shopA = [] { return false; };
	P().BuySkin("c");
	EXPECT_EQ(mEvents, (std::vector<std::string>{"shopA_2_skins_own", "shopA_2_weapons_own", "shopB_3_skins_own"}));
	EXPECT_EQ(P().CurrentSkin(), "baby5");
	EXPECT_EQ(P().CurrentWeapon(), "Default");
	EXPECT_EQ(P().CoinAmount(), coins);
}

// ---------------------------------------------------------------- the shop test

struct ShopCase {
	const char* name;
	int coins;
	std::vector<Tavik::ProfileShopItem> skins, weapons;
	bool hasShop;
	bool expected;
};

class NewItemInShop : public ProfileRules, public ::testing::WithParamInterface<ShopCase> {};

// An entry counts when it has an id, costs no more than the coins held and is not owned. One such
// entry in either list is enough, so weapons still decide when no skin qualifies.
TEST_P(NewItemInShop, IsAnAffordableEntryNotOwned) {
	mHasShop = GetParam().hasShop;
	mShopSkins = GetParam().skins;
	mShopWeapons = GetParam().weapons;
	P().SetCoinAmount(GetParam().coins);
	EXPECT_EQ(P().NewItemInShop(), GetParam().expected);
}

// The first two cases fix the limit: a price of 500 qualifies with 500 coins and not with 499. In
// NoShop the entry is free and not owned, so the missing shop alone makes the answer false.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewItemInShop,
    ::testing::Values(ShopCase{"SkinAtExactlyTheGemsHeld", 500, {{"a", 500}}, {}, true, true},
                      ShopCase{"SkinOneGemShort", 499, {{"a", 500}}, {}, true, false},
                      ShopCase{"DefaultSkinIsOwned", 9999, {{"baby3", 0}, {"baby5", 0}}, {}, true, false},
                      ShopCase{"WeaponWhenNoSkinQualifies", 300, {{"a", 900}}, {{"Default", 0}, {"W1", 300}}, true, true},
                      ShopCase{"OwnedWeaponOnly", 9999, {}, {{"Default", 0}}, true, false},
                      ShopCase{"EmptySlotIsNoItem", 9999, {{"", 0}}, {{"", 0}}, true, false},
                      ShopCase{"NoShop", 9999, {{"a", 0}}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileRules, NewItemInShopReadsTheShopManagerOfTheScenesAndIsFalseWithoutOne) {
	Tavik::GetProfileLinks().shopCatalogue = nullptr;
	engine::Registry registry;
	Tavik::RegisterShopTypes(registry);  // links the real ShopManager lookup
	P().SetCoinAmount(1000);
	EXPECT_FALSE(P().NewItemInShop());
	EXPECT_EQ(mWorld->FindObjectOfType<Tavik::ShopManager>(), nullptr) << "the lookup never creates a ShopManager";

	engine::GameObject* o = mWorld->CreateObject("ShopManager");
	auto& data = o->AddComponent<Tavik::ShopData>();
	// "baby2" is free but a default skin and therefore owned, which leaves W1 to decide: its price
	// of 1000 is exactly what the profile holds.
	data.characterSkins = {Tavik::CharacterSkin{{"baby2", "baby2", 0}}};
	data.weaponSkins = {Tavik::WeaponSkin{{"W1", "w1", 1000}}};
	auto& shop = o->AddComponent<Tavik::ShopManager>();
	EXPECT_FALSE(P().NewItemInShop()) << "no catalogue set yet";
	shop.data = engine::MakeHandle(&data);
	EXPECT_TRUE(P().NewItemInShop());
	// An unknown id falls back to an entry of the catalogue instead of giving null; W1 is the one
	// weapon here.
	EXPECT_EQ(shop.GetWeaponSkin("nope")->id, "W1");
	// Once bought, W1 counts as owned, and no entry is left that would make the shop show
	// something new.
	P().BuyWeapon("W1");
	EXPECT_FALSE(P().NewItemInShop());
}

// ---------------------------------------------------------------- reward-skill items

TEST_F(ProfileRules, SkillItemsMoveFromLockedToNewlyUnlockedToAvailable) {
	P().UnlockSkillItem(S::RangedWeapon2);
	// A reference to the live record, so the checks further down see each later change without
	// fetching it again.
	const auto& r = P().currentRewardSkillProgess();
	EXPECT_EQ(r.notAvailableSkills, (std::vector{S::MiniImposter, S::RangedWeapon1, S::Armor2, S::RangedWeapon3, S::RangedWeapon4}));
	EXPECT_EQ(r.availableSkills, (std::vector{S::BonusBaby1, S::BonusGem, S::BonusSpeed, S::Armor1, S::BonusBaby2, S::RangedWeapon2}));
	EXPECT_EQ(r.newUnlockSkills, (std::vector{S::RangedWeapon2}));
	EXPECT_FALSE(P().IsAdsSkillItem(S::RangedWeapon2)) << "free while newly unlocked";
	P().UnlockSkillItem(S::RangedWeapon2);  // twice: no duplicates
	EXPECT_EQ(r.availableSkills.size(), 6u);
	EXPECT_EQ(r.newUnlockSkills.size(), 1u);
	P().UseSkillItem(S::RangedWeapon2);
	EXPECT_TRUE(r.newUnlockSkills.empty());
	// RangedWeapon2 is in the default adsSkills, but being newly unlocked overrides that. Using it
	// once takes it off the new list, and from then on it costs a video.
	EXPECT_TRUE(P().IsAdsSkillItem(S::RangedWeapon2));
	EXPECT_EQ(P().RangedWeaponAdsUnlocked(), (std::vector{S::RangedWeapon2}));
	EXPECT_TRUE(P().HasRangeWeaponAdsUnlock());
	EXPECT_EQ(P().GetRandomRangeWeaponAdsUnlocked(), S::RangedWeapon2);
}

TEST_F(ProfileRules, RandomAdsItemComesFromTheVideoCandidatesMinusTheExpectedOnes) {
	// Candidates on a fresh record: available items that cost a video: BonusBaby2 only.
	for (int i = 0; i < 20; ++i) EXPECT_EQ(P().GetRandomAdsSkillItem(), S::BonusBaby2);
	const std::vector<SkillItemType> expect{S::BonusBaby2};
	// BonusBaby1 is a fallback here and not a draw: it is not in adsSkills, so it is no candidate
	// itself.
	EXPECT_EQ(P().GetRandomAdsSkillItem(&expect), S::BonusBaby1) << "nothing left gives the first item type";
	// Both calls are needed. Unlocking makes Armor2 available but free while it is new; using it
	// ends that and turns it into a candidate next to BonusBaby2.
	P().UnlockSkillItem(S::Armor2);
	P().UseSkillItem(S::Armor2);
	std::vector<SkillItemType> drawn;
	// With two candidates and one excluded, 200 draws make it practically certain that a failed
	// exclusion would show up.
	for (int i = 0; i < 200; ++i) drawn.push_back(P().GetRandomAdsSkillItem(&expect));
	EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](S s) { return s == S::Armor2; }));
}

TEST_F(ProfileRules, FreeItemsAreTheAvailableOnesThatCostNoVideoOrAreNew) {
	P().UnlockSkillItem(S::RangedWeapon4);  // a video item, but new
	auto free = P().GetAllAvailbleFreeSkillItem();
	// The order of the returned list is not part of the rule, so it is sorted by enum value before
	// comparing. BonusBaby2 is the one available item left out, as it costs a video and is not
	// new.
	std::sort(free.begin(), free.end());
	EXPECT_EQ(free, (std::vector{S::BonusBaby1, S::BonusGem, S::BonusSpeed, S::Armor1, S::RangedWeapon4}));
}

TEST_F(ProfileRules, FifthRangedWeapon1PickMakesItAVideoItemForGood) {
	P().UnlockSkillItem(S::RangedWeapon1);
	const auto& r = P().currentRewardSkillProgess();
	// Four picks change nothing but the count: the item stays new and outside the video list, so
	// the change can be pinned to the fifth.
	for (int i = 0; i < 4; ++i) P().OnPickRangedWeapon1();
	EXPECT_FALSE(std::count(r.adsSkills.begin(), r.adsSkills.end(), S::RangedWeapon1));
	EXPECT_EQ(r.newUnlockSkills, (std::vector{S::RangedWeapon1}));
	P().OnPickRangedWeapon1();
	EXPECT_EQ(r.rangedWeapon1PickCount, 5);
	EXPECT_EQ(r.adsSkills.back(), S::RangedWeapon1);
	EXPECT_EQ(r.rangedWeaponAdsSkills.back(), S::RangedWeapon1);
	EXPECT_TRUE(r.newUnlockSkills.empty());
	// Copies, not references: r shows the live record, so comparing it with itself after the sixth
	// pick would prove nothing. The pick must not append the item a second time.
	const auto ads = r.adsSkills;
	const auto ranged = r.rangedWeaponAdsSkills;
	P().OnPickRangedWeapon1();
	EXPECT_EQ(r.adsSkills, ads);
	EXPECT_EQ(r.rangedWeaponAdsSkills, ranged);
	EXPECT_TRUE(P().IsAdsSkillItem(S::RangedWeapon1));
}

TEST_F(ProfileRules, NothingToUnlockOnceEveryItemIsUnlocked) {
	EXPECT_FALSE(P().NothingToUnlock());
	// These six are the whole default notAvailableSkills list. An item added to that default must
	// be added here, or the final check fails.
	for (S s : {S::MiniImposter, S::RangedWeapon1, S::RangedWeapon2, S::Armor2, S::RangedWeapon3, S::RangedWeapon4})
		P().UnlockSkillItem(s);
	EXPECT_TRUE(P().NothingToUnlock());
}

TEST_F(ProfileRules, ShuffleKeepsTheOwnedIdsAndIsDeterministicForASeed) {
	for (const char* s : {"a", "c", "d", "e", "f", "g"}) P().UnlockSkin(s, false);
	auto sorted = [](std::vector<std::string> v) {
		std::sort(v.begin(), v.end());
		return v;
	};
	const auto before = P().Data().skins;
	mWorld->random().Seed(7);
	P().ShuffleSkins();
	const auto first = P().Data().skins;
	EXPECT_EQ(sorted(first), sorted(before));
	// The result depends on the starting order as well as the seed, so both are restored before
	// the second shuffle.
	P().Data().skins = before;
	mWorld->random().Seed(7);
	P().ShuffleSkins();
	EXPECT_EQ(P().Data().skins, first);
}

// ---------------------------------------------------------------- an empty record

TEST_F(ProfileRules, AnEmptyRecordReadsZeroAndIgnoresWrites) {
	// From here the profile holds no record. Getters must return zero or empty values and setters
	// must do nothing, not even mark the record, since there is nothing to save.
	P().DropRecordForTests();
	EXPECT_EQ(P().Level(), 0);
	EXPECT_EQ(P().CurrentSkin(), "");
	P().SetLevel(9);
	P().SetCoinAmount(9);
	P().UnlockSkin("a", true);
	P().UnlockWeapon("W1");
	P().OnPickRangedWeapon1();
	EXPECT_FALSE(P().IsDirty());
	// Level reads as 0 without a record, which falls in the first range, so the chapter length is
	// 5 and not 0.
	EXPECT_EQ(P().ProgressLevel(), 5);
	EXPECT_TRUE(P().GetLockedSkins().empty());
	EXPECT_EQ(P().NextWeapon(), nullptr);
	EXPECT_FALSE(P().NewItemInShop());
	EXPECT_TRUE(P().NothingToUnlock());
	EXPECT_FALSE(P().OwnedWeapon("Default"));
	// Default skins are known without a record, so they still count as owned, while "Default" as a
	// weapon is owned only through the record's list.
	EXPECT_TRUE(P().OwnedSkin("baby"));
	EXPECT_TRUE(P().UsingSkills().empty());
	Frames(2);  // nothing to write, nothing breaks
}

TEST_F(ProfileRules, DefaultSkinFollowsTheCharacterIndex) {
	auto& l = Tavik::GetProfileLinks();
	// Index 0 gives the plain name "baby", and 5 and 7 append their number. Anything outside 0 to
	// 7 falls back to "baby", tested on both sides with 8 and -1.
	for (auto [index, skin] : std::vector<std::pair<int, std::string>>{{5, "baby5"}, {0, "baby"}, {7, "baby7"}, {8, "baby"}, {-1, "baby"}}) {
		// Copies the value through an init-capture, because a structured binding cannot be
		// captured by name before C++20.
		l.characterIndex = [index = index] { return index; };
		EXPECT_EQ(Profile::DefaultSkin(), skin) << index;
	}
}

// ---------------------------------------------------------------- the packaged content

TEST(ProfileContent, SkinsWeaponsAndTheCatalogueLoadWithTheirNames) {
	// Registration writes to process-wide links, so the test resets that state before it starts
	// and again at the end; otherwise its links would reach into later tests.
	engine::ResetProcessState();
	engine::Registry registry;
	Tavik::RegisterSkinAndWeaponData(registry);
	engine::Content content(GAME_CONTENT_DIR, registry);
	// The default skins (one per character index) are owned; the others are won or bought.
	std::vector<std::string> defaults, locked;
	for (const auto& s : Tavik::LoadAllSkinData(&content)) {
		// Ties the two flags of the packaged data together: a skin is either a default one or
		// locked. An asset with both set, or neither, fails here under its own name.
		EXPECT_EQ(s->Locked, !s->DefaultSkin) << s->name;
		(s->Locked ? locked : defaults).push_back(s->name);
	}
	EXPECT_EQ(defaults, Profile::defaultSkins());
	EXPECT_EQ(locked, (std::vector<std::string>{"skins1", "skins2", "skins3", "skins4", "skins5", "skins6", "skins7", "skins8"}));
	auto baby5 = Tavik::LoadSkinData("baby5", &content);
	ASSERT_NE(baby5, nullptr);
	// Compares pointers, so a second load must return the same instance and not an equal copy.
	EXPECT_EQ(baby5, Tavik::LoadSkinData("baby5", &content)) << "one instance per id";
	// An id is a name, not a path: one that climbs out of the folder gives null even though a skin
	// called "baby5" exists.
	EXPECT_EQ(Tavik::LoadSkinData("../baby5", &content), nullptr);
	EXPECT_EQ(Names(Tavik::WeaponList::Weapons(&content)), (std::vector<std::string>{"Default", "DragonKick", "BombWeapon"}))
	    << "the starting weapon, then the unlock order";
	for (const char* w : {"Default", "DragonKick", "BombWeapon"}) {
		auto d = Tavik::LoadWeaponData(w, &content);
		ASSERT_NE(d, nullptr) << w;
		EXPECT_EQ(d->WeaponName(), w);
	}
	{
		// Holds the log output of the failed load within this scope, as asking for an unknown
		// weapon is intended here.
		engine::LogCapture quiet;
		EXPECT_EQ(Tavik::LoadWeaponData("NoSuchWeapon", &content), nullptr);
	}
	// The registration pointed the profile at the content's catalogue.
	ASSERT_TRUE(Tavik::GetProfileLinks().skins);
	ASSERT_TRUE(Tavik::GetProfileLinks().weapons);
	// The eight default and eight locked skins checked above.
	EXPECT_EQ(Tavik::GetProfileLinks().skins().size(), 16u);

	// With an AssetManager in the scenes, its list (and order) is the profile's skin catalogue.
	{
		// The world lives in its own scope, so the AssetManager is gone before the final reset.
		// The link is given no world and has to find the manager itself.
		engine::World world;
		auto& assets = world.CreateObject("AssetManager")->AddComponent<Tavik::AssetManager>();
		// Deliberately neither sorted nor complete: getting exactly these three back in this order
		// shows that the manager's list replaces the full catalogue. The names come without the
		// "Skins/" folder.
		assets.skins = {{"Skins/baby7"}, {"Skins/baby"}, {"Skins/baby2"}};
		EXPECT_EQ(Names(Tavik::GetProfileLinks().skins()), (std::vector<std::string>{"baby7", "baby", "baby2"}));
	}
	engine::ResetProcessState();
}

}  // namespace
