/*
 * Writes the player record as compact JSON text and rebuilds a record from text that may be
 * damaged. Writing copies each field by hand into an ordered object, so the order of the
 * assignments is the order in the file. Reading runs a size check, a UTF-8 repair, a depth check
 * and a parse, in that order, and then member readers copy values into a record that starts at its
 * defaults. The readers for the top level and the nested records add to one shared problem list,
 * and that list alone decides whether the result is partly bad. A new field needs a line on both
 * sides, under the same key.
 */
#include "framework/profile/profile_json.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "framework/profile/utf8.h"
#include "platform/data/json_depth.h"

namespace Tavik {
namespace {

using Json = nlohmann::ordered_json;

// Starts from an explicit empty array: a default Json is null, so an empty list would be written
// as null and be refused by SkillList as not a list.
Json SkillsToJson(const std::vector<SkillItemType>& inList) {
	Json a = Json::array();
	for (SkillItemType s : inList) a.push_back(static_cast<int>(s));
	return a;
}

// The keys must match those in the Read overload for the same record. A key changed on one side
// only is ignored as unknown on loading, and the field silently falls back to its default.
Json ToJson(const ProfileRewardSkillProgess& r) {
	Json j = Json::object();
	j["rewardSkills"] = r.rewardSkills;
	j["availableSkills"] = SkillsToJson(r.availableSkills);
	j["notAvailableSkills"] = SkillsToJson(r.notAvailableSkills);
	j["newUnlockSkills"] = SkillsToJson(r.newUnlockSkills);
	j["adsSkills"] = SkillsToJson(r.adsSkills);
	j["rangedWeaponAdsSkills"] = SkillsToJson(r.rangedWeaponAdsSkills);
	j["rangedWeapon1PickCount"] = r.rangedWeapon1PickCount;
	return j;
}

// The list sits inside an object of its own, so one event "win" counted twice gives
// {"EventCount":[{"id":"win","count":2}]}.
Json ToJson(const ProgressEventData& p) {
	Json list = Json::array();
	for (const auto& e : p.EventCount) {
		Json item = Json::object();
		item["id"] = e.id;
		item["count"] = e.count;
		list.push_back(std::move(item));
	}
	Json j = Json::object();
	j["EventCount"] = std::move(list);
	return j;
}

// Reads members of one JSON object into fields, noting every member it cannot take.
class MemberReader {
public:
	// Keeps references to the object and the problem list, so both must outlive the reader. The
	// path is the prefix for problem lines and is empty for the top-level object.
	MemberReader(const Json& inObject, std::string inPath, std::vector<std::string>& ioProblems)
	    : mObject(inObject), mPath(std::move(inPath)), mProblems(ioProblems) {}

	// Leaves the field as it was both when the member is absent and when it is refused, since
	// ReadInt assigns only on success. Only the refusal is noted.
	void Int(const char* inKey, int& ioField) {
		if (const Json* v = Find(inKey)) {
			if (!ReadInt(*v, ioField)) Problem(inKey, "expected a whole number in the int range");
		}
	}

	void String(const char* inKey, std::string& ioField) {
		if (const Json* v = Find(inKey)) {
			// The type test has to come first, because get_ref throws when the value is not a
			// string.
			if (v->is_string()) ioField = v->get_ref<const std::string&>();
			else Problem(inKey, "expected a string");
		}
	}

	// A list in the file replaces the default list and is not added to it. With weapons at its
	// default, ["Axe", 7] gives just "Axe" and a problem for weapons[1], while [] leaves no
	// weapons at all.
	void StringList(const char* inKey, std::vector<std::string>& ioField) {
		const Json* v = Find(inKey);
		if (!v) return;
		if (!v->is_array()) return Problem(inKey, "expected a list");
		std::vector<std::string> out;
		for (std::size_t i = 0; i < v->size(); ++i) {
			const Json& e = (*v)[i];
			if (e.is_string()) out.push_back(e.get_ref<const std::string&>());
			else Problem(inKey, i, "expected a string; dropped");
		}
		ioField = std::move(out);
	}

	void SkillList(const char* inKey, std::vector<SkillItemType>& ioField) {
		const Json* v = Find(inKey);
		if (!v) return;
		if (!v->is_array()) return Problem(inKey, "expected a list");
		std::vector<SkillItemType> out;
		for (std::size_t i = 0; i < v->size(); ++i) {
			int n = -1;
			// The order matters: n is tested for range only after it was read, and cast to the
			// enum only after it passed. From [3, 11, 3.0] only the first 3 is kept; 11 is out of
			// range and 3.0 is a fraction type to the parser. Duplicates stay.
			if (ReadInt((*v)[i], n) && IsSkillItemType(n)) out.push_back(static_cast<SkillItemType>(n));
			else Problem(inKey, i, "not a skill item (0..10); dropped");
		}
		ioField = std::move(out);
	}

	// The nested object at inKey, or nullptr (absent, or of the wrong type: noted).
	const Json* Object(const char* inKey) {
		const Json* v = Find(inKey);
		if (v && !v->is_object()) {
			Problem(inKey, "expected an object");
			return nullptr;
		}
		return v;
	}

	// Under the path "progressEventData.EventCount[2]" the key "count" becomes
	// "progressEventData.EventCount[2].count"; at the top level the key stands alone.
	std::string PathOf(const char* inKey) const { return mPath.empty() ? inKey : mPath + "." + inKey; }

private:
	// The pointer leads into the parsed document and is good only while that lives. A member that
	// holds null is found, not absent, so the callers report it as a wrong type.
	const Json* Find(const char* inKey) const {
		auto it = mObject.find(inKey);
		return it == mObject.end() ? nullptr : &*it;
	}

	// Accepts whole numbers that fit an int and leaves out untouched otherwise. Unsigned values
	// are tested first because is_number_integer is true for them too: 18446744073709551615 read
	// as a signed 64-bit value would turn into -1 and pass the range check.
	static bool ReadInt(const Json& v, int& out) {
		if (v.is_number_unsigned()) {
			const auto u = v.get<std::uint64_t>();
			if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
			out = static_cast<int>(u);
			return true;
		}
		// Parsed text gets here with a minus sign only, as the parser stores other whole numbers
		// as unsigned. -2147483648 is taken and -2147483649 refused.
		if (v.is_number_integer()) {
			const auto s = v.get<std::int64_t>();
			if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return false;
			out = static_cast<int>(s);
			return true;
		}
		return false;
	}

	void Problem(const char* inKey, const char* inWhat) { mProblems.push_back(PathOf(inKey) + ": " + inWhat); }
	void Problem(const char* inKey, std::size_t inIndex, const char* inWhat) {
		mProblems.push_back(PathOf(inKey) + "[" + std::to_string(inIndex) + "]: " + inWhat);
	}

	const Json& mObject;
	std::string mPath;
	std::vector<std::string>& mProblems;
};

// The path is spelled out here, so it must be kept equal to the key that ProfileFromJson looks up.
// Members not taken leave the defaults that r already holds.
void Read(const Json& j, ProfileRewardSkillProgess& r, std::vector<std::string>& problems) {
	MemberReader m(j, "rewardSkillProgess", problems);
	m.StringList("rewardSkills", r.rewardSkills);
	m.SkillList("availableSkills", r.availableSkills);
	m.SkillList("notAvailableSkills", r.notAvailableSkills);
	m.SkillList("newUnlockSkills", r.newUnlockSkills);
	m.SkillList("adsSkills", r.adsSkills);
	m.SkillList("rangedWeaponAdsSkills", r.rangedWeaponAdsSkills);
	m.Int("rangedWeapon1PickCount", r.rangedWeapon1PickCount);
}

// Elements are objects, which MemberReader has no list method for, so the list is walked here
// under the same rules: absent or not a list keeps the field, and a list replaces it.
void Read(const Json& j, ProgressEventData& p, std::vector<std::string>& problems) {
	auto it = j.find("EventCount");
	if (it == j.end()) return;
	if (!it->is_array()) {
		problems.push_back("progressEventData.EventCount: expected a list");
		return;
	}
	std::vector<EventCount> out;
	for (std::size_t i = 0; i < it->size(); ++i) {
		const Json& e = (*it)[i];
		const std::string path = "progressEventData.EventCount[" + std::to_string(i) + "]";
		if (!e.is_object()) {
			problems.push_back(path + ": expected an object; dropped");
			continue;
		}
		// An element that is an object is kept even when its members are bad or missing.
		// {"id":"win","count":"3"} loads as "win" with count 0 and one problem line. Repeated ids
		// stay separate entries.
		EventCount c;
		MemberReader em(e, path, problems);
		em.String("id", c.id);
		em.Int("count", c.count);
		out.push_back(std::move(c));
	}
	p.EventCount = std::move(out);
}

}  // namespace

// The order of these assignments fixes the member order in the file, so keep it in step with the
// declaration order of the record.
std::string ProfileToJson(const ProfileUserData& d) {
	Json j = Json::object();
	j["nCoins"] = d.nCoins;
	j["level"] = d.level;
	j["playCount"] = d.playCount;
	j["keyCount"] = d.keyCount;
	j["firstTime"] = d.firstTime;
	j["testLevelName"] = d.testLevelName;
	j["skins"] = d.skins;
	j["currentSkin"] = d.currentSkin;
	j["weaponUnlockIndex"] = d.weaponUnlockIndex;
	j["weapons"] = d.weapons;
	j["currentWeapon"] = d.currentWeapon;
	j["rewardSkinIndex"] = d.rewardSkinIndex;
	j["rewardWeaponIndex"] = d.rewardWeaponIndex;
	j["skinRequirementIndex"] = d.skinRequirementIndex;
	j["weaponRequirementIndex"] = d.weaponRequirementIndex;
	j["progressSkinValue"] = d.progressSkinValue;
	j["progressWeaponValue"] = d.progressWeaponValue;
	j["progressEventData"] = ToJson(d.progressEventData);
	j["rewardSkillProgess"] = ToJson(d.rewardSkillProgess);
	j["failSceneAppearCount"] = d.failSceneAppearCount;
	j["failSceneReviveCount"] = d.failSceneReviveCount;
	j["failSceneReviveByGemCount"] = d.failSceneReviveByGemCount;
	j["failSceneReviveByAdsCount"] = d.failSceneReviveByAdsCount;
	j["skillPopupShow"] = d.skillPopupShow;
	j["skillPopupGetGems"] = d.skillPopupGetGems;
	j["numberFirstPopupShow"] = d.numberFirstPopupShow;
	j["numberSecondPopupShow"] = d.numberSecondPopupShow;
	j["numberRevive"] = d.numberRevive;
	j["reviveChapterCount"] = d.reviveChapterCount;
	j["usingSkills"] = SkillsToJson(d.usingSkills);
	j["idSkinUnlock"] = d.idSkinUnlock;
	j["idWeaponUnlock"] = d.idWeaponUnlock;
	j["numberClickAdsEarnGem"] = d.numberClickAdsEarnGem;
	// -1 puts everything on one line and false keeps non-ASCII letters as UTF-8 instead of
	// escapes. The replace handler is needed because the default one throws on invalid UTF-8.
	return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Each early return sets error and leaves data empty, so a caller can tell "no record" from "a
// record with problems". The text {} is a full default record without problems; {"level":"2"}
// gives level 1 and is partly bad.
ProfileParseResult ProfileFromJson(std::string_view inText) {
	ProfileParseResult result;
	if (inText.size() > kMaxProfileJsonBytes) {
		result.error = "record text too large (" + std::to_string(inText.size()) + " bytes)";
		return result;
	}
	bool replaced = false;
	const std::string text = ReplaceInvalidUtf8(inText, &replaced);
	// Runs on the text before the parse, so a too deeply nested document is never built. The limit
	// passed is one higher than allowed, so that 16 levels can be told from 17.
	if (engine::JsonNestingDepth(text, kMaxProfileJsonDepth + 1) > kMaxProfileJsonDepth) {
		result.error = "record text nests too deep";
		return result;
	}
	// With exceptions off, bad text comes back as a discarded value. That is tested before
	// is_object, which is false for it as well and would lead to the wrong message.
	const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
	if (j.is_discarded()) {
		result.error = "record text is not JSON";
		return result;
	}
	if (!j.is_object()) {
		result.error = "record text is not a JSON object";
		return result;
	}

	std::vector<std::string>& problems = result.problems;
	if (replaced) problems.push_back("invalid UTF-8 replaced");
	ProfileUserData d;
	MemberReader m(j, "", problems);
	m.Int("nCoins", d.nCoins);
	m.Int("level", d.level);
	m.Int("playCount", d.playCount);
	m.Int("keyCount", d.keyCount);
	m.String("firstTime", d.firstTime);
	m.String("testLevelName", d.testLevelName);
	m.StringList("skins", d.skins);
	m.String("currentSkin", d.currentSkin);
	m.Int("weaponUnlockIndex", d.weaponUnlockIndex);
	m.StringList("weapons", d.weapons);
	m.String("currentWeapon", d.currentWeapon);
	m.Int("rewardSkinIndex", d.rewardSkinIndex);
	m.Int("rewardWeaponIndex", d.rewardWeaponIndex);
	m.Int("skinRequirementIndex", d.skinRequirementIndex);
	m.Int("weaponRequirementIndex", d.weaponRequirementIndex);
	m.Int("progressSkinValue", d.progressSkinValue);
	m.Int("progressWeaponValue", d.progressWeaponValue);
	// Object gives nullptr for an absent or wrongly typed member, and the nested record then stays
	// at its defaults.
	if (const Json* p = m.Object("progressEventData")) Read(*p, d.progressEventData, problems);
	if (const Json* r = m.Object("rewardSkillProgess")) Read(*r, d.rewardSkillProgess, problems);
	m.Int("failSceneAppearCount", d.failSceneAppearCount);
	m.Int("failSceneReviveCount", d.failSceneReviveCount);
	m.Int("failSceneReviveByGemCount", d.failSceneReviveByGemCount);
	m.Int("failSceneReviveByAdsCount", d.failSceneReviveByAdsCount);
	m.Int("skillPopupShow", d.skillPopupShow);
	m.Int("skillPopupGetGems", d.skillPopupGetGems);
	m.Int("numberFirstPopupShow", d.numberFirstPopupShow);
	m.Int("numberSecondPopupShow", d.numberSecondPopupShow);
	m.Int("numberRevive", d.numberRevive);
	m.Int("reviveChapterCount", d.reviveChapterCount);
	m.SkillList("usingSkills", d.usingSkills);
	m.Int("idSkinUnlock", d.idSkinUnlock);
	m.Int("idWeaponUnlock", d.idWeaponUnlock);
	m.Int("numberClickAdsEarnGem", d.numberClickAdsEarnGem);

	result.data = std::move(d);
	// Must come after the last reader, since any of them may have added a problem.
	result.partlyBad = !problems.empty();
	return result;
}

}  // namespace Tavik
