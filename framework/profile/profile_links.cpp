/*
 * Holds the one ProfileLinks table that callers share by reference, and serves the Config values
 * behind the Default functions.
 */
#include "framework/profile/profile_links.h"

#include "framework/config/config.h"
#include "platform/core/process_reset.h"

namespace Tavik {
namespace {

// Built on the first call, so static initialisers in other files can use it whatever order they
// run in.
ProfileLinks& Links() {
	static ProfileLinks links;
	return links;
}

}  // namespace

ProfileLinks& GetProfileLinks() { return Links(); }
// Assigns in place, so references handed out earlier stay valid and see the emptied links.
void ResetProfileLinks() { Links() = ProfileLinks{}; }
namespace {
// Registering the components links the subsystems again.
const engine::ProcessReset resetLinks{&ResetProfileLinks};
}  // namespace

std::span<const int> DefaultSkinProgressAmounts() { return Config::SkinProgressAmounts; }
std::span<const int> DefaultWeaponProgressAmounts() { return Config::WeaponProgressAmounts; }
std::span<const int> DefaultShopUnlockPrices() { return Config::ShopUnlockPrices; }
int DefaultCharacterIndex() { return Config::CharacterIndex; }

}  // namespace Tavik
