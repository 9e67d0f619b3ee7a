// The shop's catalogue: entries for character skins and weapons, set on a ShopData component.
//
// Usage (content, on the ShopManager's object in the boot scene):
//   {"type": "ShopData",
//    "characterSkins": [{"id": "baby1", "image": "baby1", "price": 500}, ...],
//    "weaponSkins":    [{"id": "Default", "image": "Default", "price": 0}, ...]}
//
// An entry's id is the item key the profile stores: a skin id (asset under "Skins/") or a
// weapon id (asset under "Data/"); image names its icon sprite; price is in gems. An entry
// with an empty id stands for an empty catalogue slot: it hides its shop cell and is never a
// new item.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Tavik {

struct ShopItemData {
	std::string id;
	std::string image;
	int price = 0;

	bool empty() const { return id.empty(); }

	template <class V>
	void Describe(V& v) {
		v("id", id);
		v("image", image);
		v("price", price);
	}
};

// A character skin entry.
struct CharacterSkin : ShopItemData {};

// A weapon entry.
struct WeaponSkin : ShopItemData {};

class ShopData : public engine::Component {
public:
	std::vector<CharacterSkin> characterSkins;  // display order
	std::vector<WeaponSkin> weaponSkins;        // display order

	template <class V>
	void Describe(V& v) {
		v("characterSkins", characterSkins);
		v("weaponSkins", weaponSkins);
	}
};

}  // namespace Tavik
