#pragma once
// The lose popups that stand beside UILose under the revive switches (all off in the build; the
// level's choice table is Gameplay::ChooseLosePopupFor):
//
//   UILoseC     (SceneID::LosePopupC)    UILose with a revive counter of its own that only its
//               chapter replay resets (so its price climbs across levels), two close controls
//               (bottom, right) that replay the chapter, no replay or skip control.
//   UILose4     (SceneID::LosePopup4)    lose the chapter progress, replay the level, or revive by
//               video (3 units); the marker ends as an arrow over the first dot.
//   UILoseFree  (SceneID::LosePopupFree) the free revive (3 units), replay the level, or lose the
//               chapter progress.
//
// Their revives go through Gameplay::Revive (raising Profile.ReviveChapterCount) and touch no
// UILose counter. The level replay of UILose4 and UILoseFree takes no gems and shows no price.
// Main thread only.
#include "meta/lose/ui_lose.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class UILoseC : public UILose {
 public:
  static inline int ReviveCount = 0;
  static inline const engine::ProcessReset resetReviveCount_{[] { ReviveCount = 0; }};

  engine::ComponentHandle<engine::ui::Button> closeButtonBottom;
  engine::ComponentHandle<engine::ui::Button> closeButtonRight;

  template <class V>
  void Describe(V& v) {
    UILose::Describe(v);
  }

  LoseViewKind ViewKind() const override { return LoseViewKind::LoseC; }
  // Replays the chapter; resets this popup's counter and Profile.ReviveChapterCount.
  void OnReplayButtonClicked() override;
  void SetLayout() override;

 protected:
  void TakeView(const LoseViewParts& parts) override;
  int& ReviveCounter() override { return ReviveCount; }
  void PopInControls() override;
};

// What UILose4 and UILoseFree share: their four ways on and their opening event.
class LoseChapterPopup : public LosePopupBase {
 public:
  engine::ComponentHandle<engine::ui::Button> loseButton;
  engine::ComponentHandle<engine::ui::Button> gemReplayButton;
  engine::ComponentHandle<engine::ui::Button> freeReviveButton;

  template <class V>
  void Describe(V& v) {
    LosePopupBase::Describe(v);
  }

  void OnAdsReviveButtonClicked();
  // Back to the first level of the chapter.
  void OnLoseProgress();
  // The same level again, behind the loading screen; free.
  void OnGemReplayButtonClick();
  void OnFreeRevive();

 protected:
  void TakeView(const LoseViewParts& parts) override;
  void Opening() override;
  virtual void SetUI() = 0;

 private:
  void OnAdsReviveWatched();
};

class UILose4 : public LoseChapterPopup {
 public:
  engine::ComponentHandle<engine::ui::Image> arrowImage;
  int reviveGem = 300;  // the level replay's former price; the replay is free

  LoseViewKind ViewKind() const override { return LoseViewKind::Lose4; }
  void SetLayout();

 protected:
  void TakeView(const LoseViewParts& parts) override;
  void SetUI() override;
  void OnMarkerMoved(engine::GameObject* marker) override;
};

class UILoseFree : public LoseChapterPopup {
 public:
  LoseViewKind ViewKind() const override { return LoseViewKind::LoseFree; }

 protected:
  void SetUI() override;
};

}  // namespace Tavik
