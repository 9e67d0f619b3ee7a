/*
 * Loads skin definitions and gives each a name taken from its resource id. The public loaders all
 * end in LoadNamed, which copies the content's read-only object, sets the name on the copy and
 * caches it. The cache is one static map without a lock, keyed by id alone, so two Content objects
 * used in turn replace each other's entries.
 */
#include "framework/profile/skin_data.h"

#include <map>
#include <utility>

#include "platform/data/content.h"

namespace Tavik {
namespace {

// One named copy per id, rebuilt when the content hands out a different source (a new
// Content, or a reloaded file). Holding the source keeps its address from being reused.
struct NamedSkin {
	std::shared_ptr<const SkinData> source;
	std::shared_ptr<const SkinData> named;
};
std::map<std::string, NamedSkin, std::less<>>& Cache() {
	static std::map<std::string, NamedSkin, std::less<>> cache;
	return cache;
}

std::shared_ptr<const SkinData> LoadNamed(engine::Content& content, const std::string& resourceId) {
	std::shared_ptr<const SkinData> source = content.LoadData<SkinData>(resourceId);
	if (!source) return nullptr;
	auto& cache = Cache();
	auto it = cache.find(resourceId);
	// Pointer equality shows the content still hands out the object this copy was made from; a
	// reload gives another pointer and so a new copy.
	if (it != cache.end() && it->second.source == source) return it->second.named;
	auto named = std::make_shared<SkinData>(*source);
	// For "Skins/baby5" rfind gives 5, so the name starts at 6: "baby5".
	named->name = resourceId.substr(resourceId.rfind('/') + 1);
	cache[resourceId] = NamedSkin{source, named};
	return named;
}

}  // namespace

std::shared_ptr<const SkinData> LoadSkinData(std::string_view inSkinId, engine::Content* inContent) {
	engine::Content* content = inContent ? inContent : engine::Content::Current();
	if (!content || inSkinId.empty() || inSkinId.find('/') != std::string_view::npos) return nullptr;
	return LoadNamed(*content, std::string(kSkinsFolder) + std::string(inSkinId));
}

std::shared_ptr<const SkinData> LoadSkinDataResource(std::string_view inResourceId, engine::Content* inContent) {
	const std::string_view folder(kSkinsFolder);
	// substr clamps the length, so an id shorter than the folder compares unequal instead of
	// throwing. "Skins/" alone passes here, then fails as an empty id in LoadSkinData.
	if (inResourceId.substr(0, folder.size()) != folder) return nullptr;
	return LoadSkinData(inResourceId.substr(folder.size()), inContent);
}

std::vector<std::shared_ptr<const SkinData>> LoadAllSkinData(engine::Content* inContent) {
	std::vector<std::shared_ptr<const SkinData>> out;
	engine::Content* content = inContent ? inContent : engine::Content::Current();
	if (!content) return out;
	// Definitions that fail to load are skipped, so the result can be shorter than the list.
	for (const std::string& id : content->List(kSkinsFolder))
		if (auto skin = LoadNamed(*content, id)) out.push_back(std::move(skin));
	return out;
}

}  // namespace Tavik
