#pragma once
// Screen identifiers and their engine scene names.
//
//   Tavik::SceneManager::Instance()->OpenScene(Tavik::SceneID::Reward, data, Tavik::SceneOpenType::Additive);
//   Tavik::SceneNames::GetSceneName(Tavik::SceneID::Gameplay);   // "Gameplay"
//
// Each screen is an engine scene named exactly as its SceneID enumerator. Only the ids 1..16 name
// loadable screens: GetSceneName answers "InvalidScene" for GameManager (0), END (17) and any
// other value.
#include <array>
#include <string>
#include <string_view>

namespace Tavik {

enum class SceneID {
  GameManager = 0,
  Home = 1,
  Gameplay = 2,
  ShopSkillsPopup = 3,
  Shop2 = 4,
  LosePopup = 5,
  LosePopup4 = 6,
  LosePopupFree = 7,
  Reward = 8,
  ChestRoom = 9,
  SkinReward = 10,
  Gacha = 11,
  RewardSkill = 12,
  WeaponReward = 13,
  BonusLevelPopup = 14,
  LosePopupC = 15,
  Settings = 16,  // the settings popup, opened from the home overlay
  END = 17,
};

// Single: opening releases every visible full screen; Additive: adds to them.
enum class SceneOpenType { Single = 0, Additive = 1 };

struct SceneNames {
  static constexpr std::array<std::string_view, 17> ScenesNameArray = {
      "GameManager", "Home",       "Gameplay",   "ShopSkillsPopup", "Shop2",        "LosePopup",
      "LosePopup4",  "LosePopupFree", "Reward",  "ChestRoom",       "SkinReward",   "Gacha",
      "RewardSkill", "WeaponReward", "BonusLevelPopup", "LosePopupC", "Settings"};
  static constexpr std::string_view INVALID_SCENE = "InvalidScene";

  static std::string GetSceneName(SceneID id) {
    const int i = static_cast<int>(id);
    if (i >= 1 && i < static_cast<int>(ScenesNameArray.size())) return std::string(ScenesNameArray[static_cast<std::size_t>(i)]);
    return std::string(INVALID_SCENE);
  }
  // The id whose name is `name` (GameManager included), or END when none.
  static SceneID FromName(std::string_view name) {
    for (std::size_t i = 0; i < ScenesNameArray.size(); ++i)
      if (ScenesNameArray[i] == name) return static_cast<SceneID>(i);
    return SceneID::END;
  }
};

struct ExtentionHelpers {
  static std::string GetName(SceneID id) { return SceneNames::GetSceneName(id); }
};

}  // namespace Tavik
