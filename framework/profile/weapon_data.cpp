/*
 * Loads weapon definitions and returns named copies, reusing a copy while the content keeps
 * handing out the same source object. LoadWeaponData only adds the folder to a bare id;
 * LoadWeaponDataResource does the loading and caching and takes an id from any folder.
 */
#include "framework/profile/weapon_data.h"

#include <map>
#include <utility>

#include "platform/data/content.h"

namespace Tavik {
namespace {

struct NamedWeapon {
	// Held so that the address cannot be reused by a new object while the entry lives, which would
	// make the pointer comparison match wrongly.
	std::shared_ptr<const WeaponData> source;
	std::shared_ptr<const WeaponData> named;
};
std::map<std::string, NamedWeapon, std::less<>>& Cache() {
	static std::map<std::string, NamedWeapon, std::less<>> cache;
	return cache;
}

}  // namespace

std::shared_ptr<const WeaponData> LoadWeaponDataResource(std::string_view inResourceId, engine::Content* inContent) {
	engine::Content* content = inContent ? inContent : engine::Content::Current();
	if (!content || inResourceId.empty()) return nullptr;
	const std::string id(inResourceId);
	std::shared_ptr<const WeaponData> source = content->LoadData<WeaponData>(id);
	if (!source) return nullptr;
	auto& cache = Cache();
	auto it = cache.find(id);
	if (it != cache.end() && it->second.source == source) return it->second.named;
	auto named = std::make_shared<WeaponData>(*source);
	// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole id becomes the
	// name.
	named->name = id.substr(id.rfind('/') + 1);
	cache[id] = NamedWeapon{source, named};
	return named;
}

std::shared_ptr<const WeaponData> LoadWeaponData(std::string_view inWeaponId, engine::Content* inContent) {
	if (inWeaponId.empty() || inWeaponId.find('/') != std::string_view::npos) return nullptr;
	return LoadWeaponDataResource(std::string(kWeaponDataFolder) + std::string(inWeaponId), inContent);
}

}  // namespace Tavik
