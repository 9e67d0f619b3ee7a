#pragma once
// UILose: the lose popup (SceneID::LosePopup), opened by the level 1.5 s after the squad was
// wiped out, without data. Three ways on:
//   - revive for gems (OnGemReviveButtonClicked): free in the first chapter and for the first
//     revive after a won boss level (3 units), else 300, 600, then 1400 gems (ReviveCount + 1
//     units), paid from the level's gems first and the wallet for the rest;
//   - revive by rewarded video "revive" (OnAdsReviveButtonClicked): 3 units, only on Watched;
//   - replay (OnReplayButtonClicked, also the skip control): the same level behind the loading
//     screen, or with Config::ReviveEnabled the chapter from its first level.
// It shows the chapter dots with the boss avatar, the unit icons of a revive, and plays the lose
// jingle while open; every step logs its analytics events (fail-screen tag `fail`, revive tags
// `type` "failB" and `popup` "show1").
//
// ReviveCount: the paid and video revives of the current attempt, for the whole run (not saved);
// 0 after a win and after a replay from the HUD (the level's LevelHooks::resetLoseReviveCount)
// or from this popup.
//
// Sound behaviour beyond the plain steps: the gem button's affordability and the payment are one
// check, so the wallet never goes below 0; the first way out of an opening wins and later taps
// (during the popup's out-animation) do nothing; the back key does nothing.
//
// The popup is pooled when closed: everything is worked out anew each time it opens.
// Main thread only.
#include <string>

#include "meta/lose/lose_popup_base.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class UILose : public LosePopupBase {
 public:
  static inline int ReviveCount = 0;
  static inline const engine::ProcessReset resetReviveCount_{[] { ReviveCount = 0; }};
  static void ResetReviveCount() { ReviveCount = 0; }

  engine::ComponentHandle<engine::ui::Button> replayButton;
  engine::ComponentHandle<engine::ui::Button> gemReviveButton;
  engine::ObjectHandle gemReviveGroup;
  engine::ObjectHandle freeReviveGroup;
  engine::ComponentHandle<engine::ui::Text> reviveGemText;
  engine::ObjectHandle skipButton;
  engine::ComponentHandle<engine::ui::Image> loseProgressLine;
  engine::ObjectHandle oldUI;
  engine::ObjectHandle newUI2;
  int reviveGem = 0;
  std::string type = "failB";
  std::string popup = "show1";
  bool freeRevive = false;

  template <class V>
  void Describe(V& v) {
    LosePopupBase::Describe(v);
  }

  LoseViewKind ViewKind() const override { return LoseViewKind::Lose; }

  virtual void OnReplayButtonClicked();
  void OnGemReviveButtonClicked();
  void OnAdsReviveButtonClicked();

  // Laying out, the gem button's check and the final layout (run by the opening).
  void SetUI();
  bool CheckGemReviveButton(int gem);
  virtual void SetLayout();

 protected:
  // The revive counter this popup prices and counts with (UILoseC keeps its own).
  virtual int& ReviveCounter() { return ReviveCount; }
  // The controls that pop in: the replay after 0.5 s, the skip after 2 s.
  virtual void PopInControls();
  void TakeView(const LoseViewParts& parts) override;
  void Opening() override;

 private:
  void OnAdsReviveWatched();
};

// Registers the lose popups' component types ("UILose", "UILoseC", "UILose4", "UILoseFree") and
// points the level's revive-count reset at UILose::ReviveCount.
void RegisterLoseComponents(engine::Registry& registry);

}  // namespace Tavik
