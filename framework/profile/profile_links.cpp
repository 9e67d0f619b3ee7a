#include "framework/profile/profile_links.h"

#include "framework/config/config.h"

namespace Tavik {
namespace {

ProfileLinks& Links() {
	static ProfileLinks links;
	return links;
}

}  // namespace

ProfileLinks& GetProfileLinks() { return Links(); }
void ResetProfileLinks() { Links() = ProfileLinks{}; }

std::span<const int> DefaultSkinProgressAmounts() { return Config::SkinProgressAmounts; }
std::span<const int> DefaultWeaponProgressAmounts() { return Config::WeaponProgressAmounts; }
std::span<const int> DefaultShopUnlockPrices() { return Config::ShopUnlockPrices; }
int DefaultCharacterIndex() { return Config::CharacterIndex; }

}  // namespace Tavik
