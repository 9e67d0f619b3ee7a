#pragma once
// Hooks of the level road into the screens around it (the skill gacha, the reward-skill popup,
// the home overlay's show flag, the lose popups' revive count). Each is set by the screen that
// owns it; while one is empty the level does what the game does with that screen's switch off.
// The record the level hands to the reward screen is RewardPopup::Data (meta/reward/reward_popup.h).
#include <functional>

#include "platform/core/process_reset.h"

namespace Tavik {

struct LevelHooks {
  // GachaController::RequestShowGacha (only asked while a skill switch is on); empty: the squad
  // starts at once.
  static inline std::function<void()> requestShowGacha;
  // GachaController::RequestShowRewardSkill; empty: false (the reward screen follows).
  static inline std::function<bool()> requestShowRewardSkill;
  // Home.show (the home overlay's win effect, with ReviveEnabled on).
  static inline std::function<void(bool)> setHomeShow;
  // UILose.ReviveCount = 0 (the win and the HUD replay reset it).
  static inline std::function<void()> resetLoseReviveCount;

  static void Reset() {
    requestShowGacha = {};
    requestShowRewardSkill = {};
    setHomeShow = {};
    resetLoseReviveCount = {};
  }
  static inline const engine::ProcessReset resetHooks_{&Reset};
};

}  // namespace Tavik
