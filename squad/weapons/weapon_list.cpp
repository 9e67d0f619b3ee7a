#include "squad/weapons/weapon_list.h"

#include "framework/profile/profile_links.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "squad/skins/skin_data.h"

namespace Tavik {

const std::vector<std::shared_ptr<const WeaponData>>& WeaponList::Weapons(engine::Content* inContent) {
	static std::shared_ptr<const WeaponList> source;
	static std::vector<std::shared_ptr<const WeaponData>> weapons;
	static const std::vector<std::shared_ptr<const WeaponData>> none;
	engine::Content* content = inContent ? inContent : engine::Content::Current();
	if (!content) return none;
	std::shared_ptr<const WeaponList> list = content->LoadData<WeaponList>(kResourceId);
	if (!list) return none;
	if (list != source) {
		source = list;
		weapons.clear();
		for (const engine::ResourceRef& ref : list->weapons)
			if (auto w = LoadWeaponDataResource(ref.id, content)) weapons.push_back(std::move(w));
	}
	return weapons;
}

void RegisterSkinAndWeaponData(engine::Registry& ioRegistry) {
	ioRegistry.AddDataAsset<SkinData>("SkinData");
	ioRegistry.AddDataAsset<WeaponData>("WeaponData");
	ioRegistry.AddDataAsset<WeaponList>("WeaponList");
	ProfileLinks& links = GetProfileLinks();
	if (!links.skins) links.skins = [] { return LoadAllSkinData(); };
	if (!links.weapons) links.weapons = [] { return WeaponList::Weapons(); };
}

}  // namespace Tavik
