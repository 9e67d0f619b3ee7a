// WeaponData: one weapon definition, a data asset loaded from "Data/" + weapon id.
//
// Usage:
//   std::shared_ptr<const Tavik::WeaponData> w = Tavik::LoadWeaponData("Default");
//   if (!w) throw std::runtime_error("weapon data not exist NAME:" + id);   // the equip rule
//   w->WeaponName();      // "Default": the id the profile stores
//
// File form (content/Data/<id>.json):
//   {"kind": "data", "type": "WeaponData", "Icon": "", "AttackClip": "", "Animator": "", "Dagger": false}
// Only Animator is used in play (the unit's attack animations for this weapon); the others are
// content data for the screens. The weapon's behaviour is the object template named like the definition.
//
// The asset name is the resource id's last part; LoadWeaponData fills it in. Definitions are
// shared and read-only, one instance per id while the content is loaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/fields.h"

namespace engine {
class Content;
}

namespace Tavik {

struct WeaponData {
	engine::ResourceRef Icon;        // sprite
	engine::ResourceRef AttackClip;  // animation clip
	engine::ResourceRef Animator;    // animator override controller
	bool Dagger = false;

	// The asset name: the weapon id (not a file field; set by the loaders).
	std::string name;
	const std::string& WeaponName() const { return name; }

	template <class V>
	void Describe(V& v) {
		v("Icon", Icon);
		v("AttackClip", AttackClip);
		v("Animator", Animator);
		v("Dagger", Dagger);
	}
};

inline constexpr const char* kWeaponDataFolder = "Data/";

// The definition "Data/" + inWeaponId from inContent (Content::Current() when null), with its
// name set; nullptr when missing, malformed or not a WeaponData (the content layer logs why).
std::shared_ptr<const WeaponData> LoadWeaponData(std::string_view inWeaponId, engine::Content* inContent = nullptr);

// The same for a full resource id ("Data/Default"); the name is the id's last part.
std::shared_ptr<const WeaponData> LoadWeaponDataResource(std::string_view inResourceId,
                                                         engine::Content* inContent = nullptr);

}  // namespace Tavik
