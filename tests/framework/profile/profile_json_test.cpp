// The saved record's JSON: exact layout, defaults for missing members, type checks.
#include "framework/profile/profile_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>

namespace {

using Tavik::ProfileFromJson;
using Tavik::ProfileToJson;
using Tavik::ProfileUserData;
using Tavik::SkillItemType;

// Pins how a saved profile becomes JSON and how it is read back. An exact text and a full round
// trip check writer and reader on good data; the table-driven suites then feed hand-written text
// to ProfileFromJson and sort the outcomes into three: a whole record, a record with partlyBad set
// and its problems listed, or no record and an error. The missing-member and wrong-type suites
// edit a default ProfileUserData into the wanted record and compare both through ProfileToJson, so
// they lean on the writer being right. The closing tests cover strings that are not valid UTF-8,
// in both directions.
constexpr const char* kDefaultJson =
    R"({"nCoins":0,"level":1,"playCount":0,"keyCount":0,"firstTime":"","testLevelName":"","skins":[],)"
    R"("currentSkin":"","weaponUnlockIndex":0,"weapons":["Default"],"currentWeapon":"Default","rewardSkinIndex":0,)"
    R"("rewardWeaponIndex":0,"skinRequirementIndex":0,"weaponRequirementIndex":0,"progressSkinValue":0,)"
    R"("progressWeaponValue":0,"progressEventData":{"EventCount":[]},"rewardSkillProgess":{"rewardSkills":[],)"
    R"("availableSkills":[0,2,3,4,1],"notAvailableSkills":[6,7,8,5,9,10],"newUnlockSkills":[],)"
    R"("adsSkills":[1,8,10,9,5],"rangedWeaponAdsSkills":[8,10,9],"rangedWeapon1PickCount":0},)"
    R"("failSceneAppearCount":0,"failSceneReviveCount":0,"failSceneReviveByGemCount":0,)"
    R"("failSceneReviveByAdsCount":0,"skillPopupShow":0,"skillPopupGetGems":0,"numberFirstPopupShow":0,)"
    R"("numberSecondPopupShow":0,"numberRevive":0,"reviveChapterCount":0,"usingSkills":[],"idSkinUnlock":0,)"
    R"("idWeaponUnlock":0,"numberClickAdsEarnGem":0})";

// The adjacent raw literals join into one line, so this pins member order, the lack of spaces and
// each default at once. A field added, renamed or moved in the record needs the same change in the
// text. Several defaults are neither zero nor empty: level is 1, weapons holds "Default", and the
// skill lists start filled.
TEST(ProfileJson, DefaultRecordIsExactText) { EXPECT_EQ(ProfileToJson(ProfileUserData{}), kDefaultJson); }

// Every field set away from its default, so a field that is not written, not
// read, or read into the wrong field breaks the round trip.
ProfileUserData EveryFieldChanged() {
	ProfileUserData d;
	int n = 100;
	// The 25 ints get distinct values, from nCoins = 100 up to rangedWeapon1PickCount = 124, so
	// two fields swapped on the way cannot compare equal. An int added to the record has to join
	// this list, or the round trip sees it at its default and proves little.
	for (int* f : {&d.nCoins, &d.level, &d.playCount, &d.keyCount, &d.weaponUnlockIndex, &d.rewardSkinIndex,
	               &d.rewardWeaponIndex, &d.skinRequirementIndex, &d.weaponRequirementIndex, &d.progressSkinValue,
	               &d.progressWeaponValue, &d.failSceneAppearCount, &d.failSceneReviveCount,
	               &d.failSceneReviveByGemCount, &d.failSceneReviveByAdsCount, &d.skillPopupShow,
	               &d.skillPopupGetGems, &d.numberFirstPopupShow, &d.numberSecondPopupShow, &d.numberRevive,
	               &d.reviveChapterCount, &d.idSkinUnlock, &d.idWeaponUnlock, &d.numberClickAdsEarnGem,
	               &d.rewardSkillProgess.rangedWeapon1PickCount})
		*f = n++;
	// Set after the loop, which would otherwise overwrite them. The two limits of int must survive
	// unchanged, so the reader's range check has to include both ends.
	d.level = INT_MIN;
	d.nCoins = INT_MAX;
	d.firstTime = "2024-06-11T08:05:09Z";
	d.testLevelName = "Level_007";
	// The second id carries quotes, which JSON must escape, and a two-byte UTF-8 character (C3
	// A9). It also holds the two spaces that the round trip counts.
	d.skins = {"baby5", "ninja \"quoted\" \xC3\xA9"};
	d.currentSkin = "ninja";
	d.weapons = {"Default", "Axe"};
	d.currentWeapon = "Axe";
	d.progressEventData.EventCount = {{"progress_skin_showtotal", 3}, {"x", -1}};
	auto& r = d.rewardSkillProgess;
	r.rewardSkills = {"a"};
	r.availableSkills = {SkillItemType::RangedWeapon4};
	// This list is filled by default, so emptying it shows that an empty list is written as [] and
	// read back as empty, not replaced by the default.
	r.notAvailableSkills = {};
	r.newUnlockSkills = {SkillItemType::Armor2, SkillItemType::BonusBaby1};
	r.adsSkills = {SkillItemType::MiniImposter};
	r.rangedWeaponAdsSkills = {SkillItemType::RangedWeapon1};
	// The same item twice: the list must come back with its duplicate and in order, not as a set.
	d.usingSkills = {SkillItemType::BonusSpeed, SkillItemType::BonusSpeed};
	return d;
}

TEST(ProfileJson, EveryFieldRoundTrips) {
	const ProfileUserData d = EveryFieldChanged();
	const std::string text = ProfileToJson(d);
	// Checks compactness without repeating the text: a space after a colon or comma would raise
	// the count above the two that belong to the data.
	EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 2);  // only the two inside the skin id
	EXPECT_EQ(text.find('\n'), std::string::npos);
	auto r = ProfileFromJson(text);
	// ASSERT stops the test here when there is no record, because the code below dereferences
	// r.data; the error text then explains the failure.
	ASSERT_TRUE(r.data) << r.error;
	EXPECT_FALSE(r.partlyBad);
	EXPECT_TRUE(r.problems.empty());
	EXPECT_EQ(*r.data, d);
}

// ---------------------------------------------------------------- missing members

struct MissingCase {
	const char* name;
	std::string text;
	std::function<void(ProfileUserData&)> expected;  // applied to a default record
	// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages;
	// without it, a struct it cannot print is shown as raw bytes.
	friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class MissingMembers : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingMembers, KeepTheirDefaults) {
	const auto& c = GetParam();
	auto r = ProfileFromJson(c.text);
	ASSERT_TRUE(r.data) << r.error;
	EXPECT_FALSE(r.partlyBad);
	ProfileUserData want;
	c.expected(want);
	// Comparing the written texts makes a failure print both records as readable JSON.
	EXPECT_EQ(ProfileToJson(*r.data), ProfileToJson(want));
}

// A missing member is not an error, so partlyBad stays false. Defaults are kept member by member,
// also inside nested records: {"adsSkills":[]} empties that one list while its sibling lists keep
// theirs. An EventCount entry without a count gets 0. Values are not judged for sense, so level -3
// is kept. The names become test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Defaults, MissingMembers,
    ::testing::Values(
        MissingCase{"EmptyObject", "{}", [](ProfileUserData&) {}},
        MissingCase{"OnlyLevel", R"({"level":1})", [](ProfileUserData&) {}},
        MissingCase{"NoUsingSkills", R"({"nCoins":5,"idSkinUnlock":2})",
                    [](ProfileUserData& d) { d.nCoins = 5, d.idSkinUnlock = 2; }},
        MissingCase{"NoRewardSkillProgess", R"({"usingSkills":[4]})",
                    [](ProfileUserData& d) { d.usingSkills = {SkillItemType::Armor1}; }},
        MissingCase{"NestedRecordPartlyPresent", R"({"rewardSkillProgess":{"adsSkills":[]}})",
                    [](ProfileUserData& d) { d.rewardSkillProgess.adsSkills.clear(); }},
        MissingCase{"EventCountWithoutCount", R"({"progressEventData":{"EventCount":[{"id":"a"}]}})",
                    [](ProfileUserData& d) { d.progressEventData.EventCount = {{"a", 0}}; }},
        MissingCase{"NegativeLevelKept", R"({"level":-3})", [](ProfileUserData& d) { d.level = -3; }},
        MissingCase{"UnknownMembersIgnored", R"({"version":2,"level":4,"extra":{"x":[1]}})",
                    [](ProfileUserData& d) { d.level = 4; }},
        MissingCase{"WhitespaceAndNewlinesAccepted", "{\n  \"keyCount\" : 2\n}\n",
                    [](ProfileUserData& d) { d.keyCount = 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- wrong types

struct WrongTypeCase {
	const char* name;
	// Goes in without a comma at either end, since the test adds both.
	std::string members;  // inserted after "nCoins":7
	std::function<void(ProfileUserData&)> expected;
	std::string problem;  // a listed problem starts with this
	friend void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.name; }
};

class WrongTypes : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(WrongTypes, TakeDefaultsAndTheRestLoads) {
	const auto& c = GetParam();
	// Builds, for example, {"nCoins":7,"level":"5","keyCount":2}. The good members on both sides
	// of the bad one show that reading neither stops at it nor discards what came before.
	auto r = ProfileFromJson(R"({"nCoins":7,)" + c.members + R"(,"keyCount":2})");
	ASSERT_TRUE(r.data) << r.error;
	EXPECT_TRUE(r.partlyBad);
	ProfileUserData want;
	want.nCoins = 7;
	want.keyCount = 2;
	c.expected(want);
	EXPECT_EQ(ProfileToJson(*r.data), ProfileToJson(want));
	bool listed = false;
	// rfind with position 0 can match only at the start, which makes it a "starts with" test. One
	// matching problem is enough; further problems and the wording after the path are left open.
	for (const auto& p : r.problems) listed = listed || p.rfind(c.problem, 0) == 0;
	EXPECT_TRUE(listed) << "no problem starting with '" << c.problem << "'";
}

// A bad scalar or a non-list falls back to the member's default, while a bad list element is
// dropped and its neighbours stay. From [3,11,-1,"x",7,2.0] only 3 and 7 remain: 11 and -1 are
// outside the enum, and 2.0 is refused although its value is whole. Numbers beyond int, such as
// 3000000000, are neither clamped nor wrapped, and null counts as a wrong type, not as missing.
// The index in a problem's path is the position in the JSON, before dropping.
INSTANTIATE_TEST_SUITE_P(
    Checks, WrongTypes,
    ::testing::Values(
        WrongTypeCase{"IntAsString", R"("level":"5")", [](ProfileUserData&) {}, "level:"},
        WrongTypeCase{"IntAsFraction", R"("level":2.5)", [](ProfileUserData&) {}, "level:"},
        WrongTypeCase{"IntAboveRange", R"("playCount":3000000000)", [](ProfileUserData&) {}, "playCount:"},
        WrongTypeCase{"IntBelowRange", R"("playCount":-3000000000)", [](ProfileUserData&) {}, "playCount:"},
        WrongTypeCase{"IntAsNull", R"("level":null)", [](ProfileUserData&) {}, "level:"},
        WrongTypeCase{"IntAsBool", R"("numberRevive":true)", [](ProfileUserData&) {}, "numberRevive:"},
        WrongTypeCase{"StringAsNumber", R"("firstTime":12)", [](ProfileUserData&) {}, "firstTime:"},
        WrongTypeCase{"ListAsString", R"("weapons":"Axe")", [](ProfileUserData&) {}, "weapons:"},
        WrongTypeCase{"ListElementDropped", R"("skins":[1,"baby2",null])",
                      [](ProfileUserData& d) { d.skins = {"baby2"}; }, "skins[0]:"},
        WrongTypeCase{"SkillOutOfRangeDropped", R"("usingSkills":[3,11,-1,"x",7,2.0])",
                      [](ProfileUserData& d) { d.usingSkills = {SkillItemType::BonusSpeed, SkillItemType::RangedWeapon1}; },
                      "usingSkills[1]:"},
        WrongTypeCase{"NestedSkillOutOfRange", R"("rewardSkillProgess":{"adsSkills":[99,5]})",
                      [](ProfileUserData& d) { d.rewardSkillProgess.adsSkills = {SkillItemType::Armor2}; },
                      "rewardSkillProgess.adsSkills[0]:"},
        WrongTypeCase{"NestedRecordAsNumber", R"("rewardSkillProgess":5)", [](ProfileUserData&) {},
                      "rewardSkillProgess:"},
        WrongTypeCase{"NestedIntAsBool", R"("rewardSkillProgess":{"rangedWeapon1PickCount":true})",
                      [](ProfileUserData&) {}, "rewardSkillProgess.rangedWeapon1PickCount:"},
        WrongTypeCase{"EventCountNotList", R"("progressEventData":{"EventCount":{}})", [](ProfileUserData&) {},
                      "progressEventData.EventCount:"},
        WrongTypeCase{"EventCountElementNotObject", R"("progressEventData":{"EventCount":[5,{"id":"b","count":2}]})",
                      [](ProfileUserData& d) { d.progressEventData.EventCount = {{"b", 2}}; },
                      "progressEventData.EventCount[0]:"},
        WrongTypeCase{"EventCountMemberWrong", R"("progressEventData":{"EventCount":[{"id":"a","count":"2"}]})",
                      [](ProfileUserData& d) { d.progressEventData.EventCount = {{"a", 0}}; },
                      "progressEventData.EventCount[0].count:"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- not a record

struct NotRecordCase {
	const char* name;
	std::string text;
	friend void PrintTo(const NotRecordCase& c, std::ostream* os) { *os << c.name; }
};

class NotARecord : public ::testing::TestWithParam<NotRecordCase> {};

// The third outcome: text that cannot be read as one JSON object gives no record at all, not a
// default one, so a caller can tell it from "{}", which loads with defaults.
TEST_P(NotARecord, GivesNoRecordAndAReason) {
	auto r = ProfileFromJson(GetParam().text);
	EXPECT_FALSE(r.data);
	EXPECT_FALSE(r.error.empty());
}

// The DeepNesting brackets are balanced, so that text is refused for its depth or size and not for
// its syntax. In OverSizeCap the string value alone fills kMaxProfileJsonBytes, and the text
// around it goes past the cap. JSON forbids raw control characters inside strings, hence the \x01
// case.
INSTANTIATE_TEST_SUITE_P(
    Rejected, NotARecord,
    ::testing::Values(NotRecordCase{"Empty", ""}, NotRecordCase{"Array", "[]"}, NotRecordCase{"Number", "5"},
                      NotRecordCase{"String", "\"level\""}, NotRecordCase{"Unclosed", R"({"level":1)"},
                      NotRecordCase{"TrailingGarbage", R"({"level":1}x)"},
                      NotRecordCase{"Comment", R"({"level":1 /* c */})"},
                      NotRecordCase{"RawControlCharInString", std::string("{\"firstTime\":\"a\x01\"}")},
                      NotRecordCase{"DeepNesting", R"({"skins":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
                      NotRecordCase{"OverSizeCap", R"({"testLevelName":")" + std::string(Tavik::kMaxProfileJsonBytes, 'a') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileJson, NestingInsideStringsDoesNotCount) {
	// In the JSON the middle part is an escaped quote. A depth scan that took it for the end of
	// the string would count the 100 braces after it as nesting. Decoded, the name is 201
	// characters: 100 brackets, one quote, 100 braces.
	const std::string deepLooking = std::string(100, '[') + "\\\"" + std::string(100, '{');
	auto r = ProfileFromJson(R"({"testLevelName":")" + deepLooking + "\"}");
	ASSERT_TRUE(r.data) << r.error;
	EXPECT_EQ(r.data->testLevelName, std::string(100, '[') + "\"" + std::string(100, '{'));
}

// ---------------------------------------------------------------- UTF-8

TEST(ProfileJson, InvalidUtf8IsReplacedAndTheRecordLoads) {
	// The literal is split after \xFF because a hex escape takes in as many hex digits as follow,
	// and the "b" of "by" is one. FF cannot occur in UTF-8, and C3 opens a two-byte character that
	// the closing quote cuts short.
	auto r = ProfileFromJson("{\"level\":4,\"currentSkin\":\"ba\xFF" "by\",\"skins\":[\"\xC3\"]}");
	ASSERT_TRUE(r.data) << r.error;
	EXPECT_TRUE(r.partlyBad);
	EXPECT_EQ(r.data->level, 4);
	// EF BF BD is U+FFFD, the replacement character. Only the bad byte changes; the text on both
	// sides of it stays.
	EXPECT_EQ(r.data->currentSkin, "ba\xEF\xBF\xBD" "by");
	EXPECT_EQ(r.data->skins, std::vector<std::string>{"\xEF\xBF\xBD"});
}

TEST(ProfileJson, WritingInvalidUtf8NeverThrowsAndReadsBackReplaced) {
	ProfileUserData d;
	d.currentSkin = "\xFF\xFE";
	d.skins = {"ok\xC3"};
	// ED A0 80 would encode a surrogate, which UTF-8 does not allow even though the bytes have the
	// shape of a three-byte character. As an event id it takes the check into the nested list.
	d.progressEventData.EventCount = {{"\xED\xA0\x80", 1}};
	std::string text;
	ASSERT_NO_THROW(text = ProfileToJson(d));
	auto r = ProfileFromJson(text);
	ASSERT_TRUE(r.data) << r.error;
	EXPECT_FALSE(r.partlyBad);  // what was written is valid UTF-8
	EXPECT_EQ(r.data->skins, std::vector<std::string>{"ok\xEF\xBF\xBD"});
	// Checks only that the bad byte is gone, leaving open how many replacement characters stand
	// for the two bytes.
	EXPECT_EQ(r.data->currentSkin.find('\xFF'), std::string::npos);
}

}  // namespace
