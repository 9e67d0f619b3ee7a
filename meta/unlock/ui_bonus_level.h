#pragma once
// UIBonusLevel: the bonus-level offer (SceneID::BonusLevelPopup), opened with
// ExperimentManager::WatchAdsToPlayBonus on after the profile level was raised past a coming bonus
// level. It shows the bonus level's picture; play pops in over 1 s, no-thanks 2 s later.
//   OnPlayClick:    rewarded video "watch_ads_to_play_bonus"; on Watched the profile level goes
//                   back to the bonus level, the gameplay screen reloads, the home overlay and
//                   this popup close. Other results change nothing.
//   OnNothankClick: closes the popup; play goes on with the level after the bonus level.
// Left once: later taps do nothing. The back key does nothing. Destroyed when closed.
// Main thread only.
#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_base.h"
#include "framework/services/ads_types.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace Tavik {

class UIBonusLevel : public Popup {
 public:
  UIBonusLevel();

  engine::ComponentHandle<engine::ui::Image> capture;
  engine::ComponentHandle<engine::ui::Button> playButton;
  engine::ComponentHandle<engine::ui::Button> nothankButton;

  void OnPlayClick();
  void OnNothankClick();
  bool leaving() const { return leaving_; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnPlayResult(RewardedVideoState state);
  bool leaving_ = false;
};

}  // namespace Tavik
