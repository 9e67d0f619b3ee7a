// WeaponList: the catalogue of every weapon, in catalogue order; the data asset "WeaponList".
//
// Usage:
//   for (const auto& w : Tavik::WeaponList::Weapons()) Show(w->WeaponName());
//
// File form (content/WeaponList.json):
//   {"kind": "data", "type": "WeaponList", "weapons": ["Data/Default", ...]}
// Each entry is the resource id of a WeaponData. Weapons() loads the catalogue at its first
// use and keeps it while the same content is loaded (a new Content loads it afresh); an entry
// that does not load is left out (the content layer logs it), and a missing catalogue gives an
// empty list. Main thread only.
//
// RegisterSkinAndWeaponData registers the data-asset types "SkinData", "WeaponData" and
// "WeaponList" and points the profile's catalogue links (framework/profile/profile_links.h),
// when nothing else has set them, at Weapons() and at the skins of the scenes' AssetManager (in
// its order; every "Skins/" asset, in id order, when there is none or its list is empty).
#pragma once

#include <memory>
#include <vector>

#include "framework/profile/weapon_data.h"
#include "platform/data/fields.h"

namespace engine {
class Content;
class Registry;
}  // namespace engine

namespace Tavik {

struct WeaponList {
	std::vector<engine::ResourceRef> weapons;

	template <class V>
	void Describe(V& v) {
		v("weapons", weapons);
	}

	static constexpr const char* kResourceId = "WeaponList";

	// The catalogue's definitions, in order (see the note above).
	static const std::vector<std::shared_ptr<const WeaponData>>& Weapons(engine::Content* inContent = nullptr);
};

void RegisterSkinAndWeaponData(engine::Registry& ioRegistry);

}  // namespace Tavik
