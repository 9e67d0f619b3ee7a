/*
 * Supplies the profile with its weapon and skin catalogues. RegisterSkinAndWeaponData hands out
 * two callbacks, so nothing loads until the profile calls one. The weapon callback goes through
 * Weapons(), which keeps its resolved list in function statics between calls; the skin callback
 * builds a new list at each call.
 */
#include "squad/weapons/weapon_list.h"

#include "framework/assets/asset_manager.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/skin_data.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace Tavik {

const std::vector<std::shared_ptr<const WeaponData>>& WeaponList::Weapons(engine::Content* inContent) {
	static std::shared_ptr<const WeaponList> source;
	static std::vector<std::shared_ptr<const WeaponData>> weapons;
	static const std::vector<std::shared_ptr<const WeaponData>> none;
	engine::Content* content = inContent ? inContent : engine::Content::Current();
	if (!content) return none;
	std::shared_ptr<const WeaponList> list = content->LoadData<WeaponList>(kResourceId);
	if (!list) return none;
	// Compares the asset's identity, not its contents. Because source shares ownership of the old
	// list, a new list can't reuse its address and pass for it. The refill changes the vector that
	// earlier callers hold by reference, so their iterators don't survive a change of content.
	if (list != source) {
		source = list;
		weapons.clear();
		for (const engine::ResourceRef& ref : list->weapons)
			if (auto w = LoadWeaponDataResource(ref.id, content)) weapons.push_back(std::move(w));
	}
	return weapons;
}

namespace {

// AssetManager's skins, in its order, when the loaded scenes hold one with skins set; every
// "Skins/" asset otherwise. A listed skin that does not load is left out (and logged).
std::vector<std::shared_ptr<const SkinData>> ProfileSkins() {
	AssetManager* assets = AssetManager::CachedInstance();
	// The world search is only a fallback for a missing cached instance, and is skipped during
	// shutdown.
	if (!assets && !AssetManager::IsShuttingDown())
		if (engine::World* world = engine::World::Current()) assets = world->FindObjectOfType<AssetManager>();
	if (!assets || assets->Skins().empty()) return LoadAllSkinData();
	std::vector<std::shared_ptr<const SkinData>> out;
	for (const engine::ResourceRef& ref : assets->Skins())
		if (auto skin = LoadSkinDataResource(ref.id)) out.push_back(std::move(skin));
	return out;
}

}  // namespace

void RegisterSkinAndWeaponData(engine::Registry& ioRegistry) {
	ioRegistry.AddDataAsset<SkinData>("SkinData");
	ioRegistry.AddDataAsset<WeaponData>("WeaponData");
	ioRegistry.AddDataAsset<WeaponList>("WeaponList");
	ProfileLinks& links = GetProfileLinks();
	// Fills an empty link only, so one set earlier stays. Calling Weapons() without an argument
	// looks up the current content at each call.
	if (!links.skins) links.skins = [] { return ProfileSkins(); };
	if (!links.weapons) links.weapons = [] { return WeaponList::Weapons(); };
}

}  // namespace Tavik
