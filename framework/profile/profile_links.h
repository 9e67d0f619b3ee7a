// ProfileLinks: what the profile rules read from, and call in, other subsystems.
//
// Usage (each owner sets its link once at start-up; tests set and reset them):
//   Tavik::GetProfileLinks().playSfx = [](std::string_view name, float volume) { ... };
//   Tavik::ResetProfileLinks();   // back to the built-in behaviour below
//
// Every link may be left empty; an empty link gives the built-in value or does nothing:
//   characterIndex           Config.CharacterIndex (5)
//   shopA                    Config.ShopA (true)
//   skinProgressAmounts      Config.SkinProgressAmounts (17 entries)
//   weaponProgressAmounts    Config.WeaponProgressAmounts (9 entries)
//   shopUnlockPrices         Config.ShopUnlockPrices (8 entries)
//   skins                    AssetManager.Skins               no skins (squad's registration
//                                                             sets it to AssetManager's list, or
//                                                             every "Skins/" asset without one)
//   weapons                  WeaponController.WeaponList      no weapons (squad's registration
//                                                             sets it to WeaponList::Weapons)
//   shopCatalogue            ShopManager's two lists          no shop (meta's registration sets it)
//   playSfx                  SoundManager's effect player     SoundManager::PlaySFX
//   logEvent                 Analytics.LogEvent by name       Analytics::LogEvent
//   updateCurrentSkin/Weapon GameplayData reloads             nothing
//   now                      the local clock for firstTime    std::chrono::system_clock::now
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tavik {

struct SkinData;
struct WeaponData;

// One shop catalogue entry as the profile reads it; an empty id is an empty slot.
struct ProfileShopItem {
	std::string id;
	int price = 0;
};

struct ProfileLinks {
	std::function<int()> characterIndex;
	std::function<bool()> shopA;
	std::function<std::span<const int>()> skinProgressAmounts;
	std::function<std::span<const int>()> weaponProgressAmounts;
	std::function<std::span<const int>()> shopUnlockPrices;

	std::function<std::vector<std::shared_ptr<const SkinData>>()> skins;
	std::function<std::vector<std::shared_ptr<const WeaponData>>()> weapons;
	// Fills both lists in catalogue order and returns true; false when there is no shop.
	std::function<bool(std::vector<ProfileShopItem>& outSkins, std::vector<ProfileShopItem>& outWeapons)> shopCatalogue;

	std::function<void(std::string_view name, float volume)> playSfx;
	std::function<void(const std::string& name)> logEvent;
	std::function<void()> updateCurrentSkin;
	std::function<void()> updateCurrentWeapon;
	std::function<std::chrono::system_clock::time_point()> now;
};

ProfileLinks& GetProfileLinks();
void ResetProfileLinks();

// Config's tables and character index.
std::span<const int> DefaultSkinProgressAmounts();
std::span<const int> DefaultWeaponProgressAmounts();
std::span<const int> DefaultShopUnlockPrices();
int DefaultCharacterIndex();

}  // namespace Tavik
