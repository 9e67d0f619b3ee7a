/*
 * Serves the shop catalogue to the game and to the profile. The getters read the linked ShopData,
 * Find locates the manager, and RegisterShopTypes installs a hook through which the profile pulls
 * ids and prices.
 */
#include "meta/shop/shop_manager.h"

#include "framework/profile/profile_links.h"
#include "meta/shop/ui_shop.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"

namespace Tavik {
namespace {

// Empty lists that outlive each call, so the getters can return a reference even without ShopData.
const std::vector<CharacterSkin> kNoSkins;
const std::vector<WeaponSkin> kNoWeapons;

}  // namespace

const std::vector<CharacterSkin>& ShopManager::CharacterSkins() const {
	const ShopData* d = data.get();
	return d ? d->characterSkins : kNoSkins;
}

const std::vector<WeaponSkin>& ShopManager::WeaponSkins() const {
	const ShopData* d = data.get();
	return d ? d->weaponSkins : kNoWeapons;
}

const WeaponSkin* ShopManager::GetWeaponSkin(const std::string& inId) const {
	const auto& list = WeaponSkins();
	for (const WeaponSkin& w : list)
		if (w.id == inId) return &w;
	// An unknown id falls back to the first weapon; null comes back only when the list is empty.
	return list.empty() ? nullptr : &list.front();
}

ShopManager* ShopManager::Find() {
	if (ShopManager* cached = CachedInstance()) return cached;
	// Avoids searching the world during shutdown.
	if (IsShuttingDown()) return nullptr;
	engine::World* world = engine::World::Current();
	return world ? world->FindObjectOfType<ShopManager>() : nullptr;
}

void RegisterShopTypes(engine::Registry& ioRegistry) {
	ioRegistry.AddComponent<ShopData>("ShopData");
	ioRegistry.AddComponent<ShopManager>("ShopManager");
	RegisterShopScreens(ioRegistry);
	ProfileLinks& links = GetProfileLinks();
	// An already installed hook is kept.
	if (!links.shopCatalogue) {
		links.shopCatalogue = [](std::vector<ProfileShopItem>& outSkins, std::vector<ProfileShopItem>& outWeapons) {
			// Looked up on each call, so registration may precede the manager's creation. False
			// leaves both output lists untouched; otherwise entries are appended.
			const ShopManager* shop = ShopManager::Find();
			if (!shop) return false;
			for (const CharacterSkin& e : shop->CharacterSkins()) outSkins.push_back({e.id, e.price});
			for (const WeaponSkin& e : shop->WeaponSkins()) outWeapons.push_back({e.id, e.price});
			return true;
		};
	}
}

}  // namespace Tavik
