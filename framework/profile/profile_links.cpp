#include "framework/profile/profile_links.h"

#include <array>

namespace Tavik {
namespace {

constexpr std::array<int, 17> kSkinProgressAmounts{12, 20, 30, 30, 45, 42, 48, 48, 20, 20, 25, 30, 45, 45, 50, 60, 65};
constexpr std::array<int, 9> kWeaponProgressAmounts{16, 22, 48, 38, 43, 34, 32, 50, 50};
constexpr std::array<int, 8> kShopUnlockPrices{500, 1000, 1500, 2000, 2500, 3000, 4000, 5000};

ProfileLinks& Links() {
	static ProfileLinks links;
	return links;
}

}  // namespace

ProfileLinks& GetProfileLinks() { return Links(); }
void ResetProfileLinks() { Links() = ProfileLinks{}; }

std::span<const int> DefaultSkinProgressAmounts() { return kSkinProgressAmounts; }
std::span<const int> DefaultWeaponProgressAmounts() { return kWeaponProgressAmounts; }
std::span<const int> DefaultShopUnlockPrices() { return kShopUnlockPrices; }

}  // namespace Tavik
