#pragma once
// The reward screen's widgets, built in code under the screen's object (no UI types are read
// from content). BuildRewardView makes the canvas and every widget RewardPopup names and fills
// the screen's handles; pictures are SpriteLibrary vector icons ("gem", "rescue", "skull",
// "character", "weapon", "unknown", "panel", "rays", "sparkle", "play").
//
//   Tavik::BuildRewardView(popup);            // from RewardPopup::OnCreate
//   Tavik::ShowSkinPicture(popup, *skin);     // tints the skin bar's character in the skin colour
//   Tavik::MakeFlyingGem(popup, spawnObject, i);
//
// Object paths under the screen (for tests and the UI driver): "Canvas/Wallet/Gem",
// "Canvas/Wallet/Amount", "Canvas/Summary/LevelName", "Canvas/Summary/Gems/Amount",
// "Canvas/Bars/SkinBar/Panel/Fill", "Canvas/Bars/WeaponBar/Panel/Fill",
// "Canvas/Continue", "Canvas/Bonus/X5", "Canvas/Bonus/NoThanks", "Canvas/Summary/GemSpawn".
#include <vector>

namespace engine {
class GameObject;
}

namespace Tavik {

class RewardPopup;
struct SkinData;

// The icon names the screen draws.
const std::vector<const char*>& RewardIconNames();

void BuildRewardView(RewardPopup& popup);
void ShowSkinPicture(RewardPopup& popup, const SkinData& skin);
// One gem icon of the flight under `parent`; nullptr when it could not be made.
engine::GameObject* MakeFlyingGem(RewardPopup& popup, engine::GameObject& parent, int index);

}  // namespace Tavik
