// ShopManager: the singleton that holds the shop's catalogue (a ShopData component).
//
// Usage:
//   if (auto* shop = Tavik::ShopManager::Instance())
//     for (const Tavik::CharacterSkin& e : shop->CharacterSkins()) ...
//
// It stands on an object of the boot scene with `data` (and the unread `dataNew`) set in the
// content; creating it does nothing of its own. With no data set, both lists read empty.
//
// RegisterShopTypes registers the components "ShopData" and "ShopManager" (and the shop's cells
// and screens, ui_shop.h) and points the
// profile's shop link (Profile::NewItemInShop) at the ShopManager found in the loaded scenes.
// The link never creates one: with no ShopManager the profile sees no shop.
#pragma once

#include <vector>

#include "framework/core/singleton.h"
#include "meta/shop/shop_data.h"
#include "platform/core/handle.h"

namespace engine {
class Registry;
}

namespace Tavik {

class ShopManager : public Singleton<ShopManager> {
public:
	engine::ComponentHandle<ShopData> data;     // the catalogue
	engine::ComponentHandle<ShopData> dataNew;  // a second catalogue that nothing reads

	template <class V>
	void Describe(V& v) {
		v("data", data);
		v("dataNew", dataNew);
	}

	ShopData* Data() const { return data.get(); }
	const std::vector<CharacterSkin>& CharacterSkins() const;
	const std::vector<WeaponSkin>& WeaponSkins() const;

	// The first weapon entry with this id; else the first weapon entry; nullptr when the list is empty.
	const WeaponSkin* GetWeaponSkin(const std::string& inId) const;

	// The live ShopManager of the loaded scenes, never created here (nullptr when none).
	static ShopManager* Find();
};

void RegisterShopTypes(engine::Registry& ioRegistry);

}  // namespace Tavik
