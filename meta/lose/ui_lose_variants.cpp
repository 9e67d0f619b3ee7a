/*
 * Gives the other lose popups their own controls and rules. UILoseC keeps the opening and payment
 * of UILose but swaps the counter, the layout and the replay. LoseChapterPopup is the common part
 * of UILose4 and UILoseFree: it binds the buttons, logs the failure and calls the subclass's
 * SetUI, and its handlers claim the exit with BeginLeaving before they replay or revive.
 */
#include "meta/lose/ui_lose_variants.h"

#include <glm/vec4.hpp>

#include "framework/config/config.h"
#include "framework/core/tavik_utils.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "level/control/gameplay_scene.h"
#include "meta/lose/lose_view.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

GameEventController* Events() { return GameEventController::Instance(); }
int Inc(int value) { return TavikUtils::AddSaturated(value, 1); }
void ClosePopup() {
  if (SceneManager* sm = SceneManager::Instance()) sm->ClosePopup();
}

}  // namespace

// ---- UILoseC -----------------------------------------------------------------------------------

void UILoseC::TakeView(const LoseViewParts& parts) {
  UILose::TakeView(parts);
  closeButtonBottom = engine::MakeHandle(parts.closeButtonBottom);
  closeButtonRight = engine::MakeHandle(parts.closeButtonRight);
  // A pointer to a virtual method still dispatches virtually, so both close buttons run UILoseC's
  // own OnReplayButtonClicked and not the base body named here.
  Bind(closeButtonBottom, &UILose::OnReplayButtonClicked);
  Bind(closeButtonRight, &UILose::OnReplayButtonClicked);
}

void UILoseC::PopInControls() {
  if (engine::ui::Button* b = closeButtonBottom.get()) PopIn(&b->gameObject(), 2.0f);
  if (engine::ui::Button* b = closeButtonRight.get()) PopIn(&b->gameObject(), 2.0f);
}

// Reads none of the chapter switches: freeRevive alone picks what is shown. Free gives the right
// close button and the free label; paid gives the bottom close button, the price and the video
// button, whether or not a video is ready.
void UILoseC::SetLayout() {
  engine::ui::Button* gem = gemReviveButton.get();
  if (freeRevive)
    if (engine::ui::Text* caption = FirstText(gem)) {
      caption->SetText("REVIVE");
      caption->color = glm::vec4(1.0f);
    }
  SetButtonShown(closeButtonRight, freeRevive);
  SetButtonShown(closeButtonBottom, !freeRevive);
  SetActive(freeReviveGroup, freeRevive);
  SetActive(gemReviveGroup, !freeRevive);
  SetButtonShown(adsReviveButton, !freeRevive);
  if (gem != nullptr) gem->SetInteractable(freeRevive || CheckAffordable(reviveGem));
}

void UILoseC::OnReplayButtonClicked() {
  if (!BeginLeaving()) return;
  // Names UILoseC's static, which hides the one in UILose. It is the same counter ReviveCounter()
  // returns, so the next price starts from 0 again.
  ReviveCount = 0;
  Profile* profile = Profile::Instance();
  if (profile != nullptr) profile->SetReviveChapterCount(0);
  const int L = ProfileLevel();
  if (GameEventController* events = Events()) {
    events->LogEvent_LevelFail_ReplayClick(L);
    events->LogEventLoseProgressClickAfterNumberRevive(L, fail, profile != nullptr ? profile->FailSceneReviveCount() : 0);
    events->RevivePopupClickReviveLose(L, type, popup, profile != nullptr ? profile->NumberRevive() : 0);
    events->ReviveTotalShowClickReviveLose(type, popup);
  }
  if (GameplayScene* screen = GameplayScene::Instance()) screen->ReplayChapter();
  ClosePopup();
}

// ---- UILose4 and UILoseFree --------------------------------------------------------------------

void LoseChapterPopup::TakeView(const LoseViewParts& parts) {
  loseButton = engine::MakeHandle(parts.loseButton);
  gemReplayButton = engine::MakeHandle(parts.gemReplayButton);
  freeReviveButton = engine::MakeHandle(parts.freeReviveButton);
  Bind(loseButton, &LoseChapterPopup::OnLoseProgress);
  Bind(gemReplayButton, &LoseChapterPopup::OnGemReplayButtonClick);
  Bind(freeReviveButton, &LoseChapterPopup::OnFreeRevive);
  Bind(adsReviveButton, &LoseChapterPopup::OnAdsReviveButtonClicked);
}

void LoseChapterPopup::Opening() {
  if (GameEventController* events = Events()) events->LogEvent_LevelFail(ProfileLevel());
  SetUI();
  PlayJingle();
}

void LoseChapterPopup::OnAdsReviveButtonClicked() { RequestVideo("revive", &LoseChapterPopup::OnAdsReviveWatched); }

void LoseChapterPopup::OnAdsReviveWatched() {
  // Checked once the video has been watched; a way out taken in the meantime leaves the counts
  // untouched and starts no second revive.
  if (!BeginLeaving()) return;
  if (Profile* profile = Profile::Instance()) profile->SetNumberRevive(Inc(profile->NumberRevive()));
  CountFailSceneRevive(/*byVideo*/ true);
  ClosePopup();
  if (Gameplay* gp = Gameplay::Instance()) gp->Revive(3);
}

void LoseChapterPopup::OnLoseProgress() {
  if (!BeginLeaving()) return;
  const int L = ProfileLevel();
  Profile* profile = Profile::Instance();
  if (GameEventController* events = Events()) {
    events->LogEvent_LevelFail_ReplayClick(L);
    events->LogEventLoseProgressClickAfterNumberRevive(L, fail, profile != nullptr ? profile->FailSceneReviveCount() : 0);
  }
  if (GameplayScene* screen = GameplayScene::Instance()) screen->ReplayChapter();
  ClosePopup();
}

void LoseChapterPopup::OnGemReplayButtonClick() {
  if (!BeginLeaving()) return;
  if (GameplayScene* screen = GameplayScene::Instance()) screen->Replay(true);
  ClosePopup();
}

// Closes before reviving, as the video revive does, but raises neither NumberRevive nor the
// fail-scene count itself.
void LoseChapterPopup::OnFreeRevive() {
  if (!BeginLeaving()) return;
  ClosePopup();
  if (Gameplay* gp = Gameplay::Instance()) gp->Revive(3);
}

void UILose4::TakeView(const LoseViewParts& parts) {
  LoseChapterPopup::TakeView(parts);
  arrowImage = engine::MakeHandle(parts.arrowImage);
}

void UILose4::SetUI() {
  SetLayout();
  if (engine::ui::Button* ads = adsReviveButton.get()) {
    engine::Transform* parent = ads->transform().parent();
    adsReviveAnimator = engine::MakeHandle(parent != nullptr ? parent->gameObject().GetComponent<engine::Animator>() : nullptr);
  }
  if (engine::ui::Image* icon = adsReviveIcon.get())
    loadingAdsIcon = engine::MakeHandle(icon->gameObject().childCount() > 0 ? icon->gameObject().GetChild(0) : nullptr);
  // The level replay is free: always open to a press, no price shown.
  if (engine::ui::Button* replay = gemReplayButton.get()) replay->SetInteractable(true);
  StartAdsLoop();
  StartSpinner();
  if (engine::ui::Button* b = loseButton.get()) PopIn(&b->gameObject(), 2.0f);
  // Hidden at each opening because the popup is reused and OnMarkerMoved left the arrow on last
  // time. This has to come before the marker move is scheduled, which ends by showing it.
  if (engine::ui::Image* arrow = arrowImage.get()) arrow->gameObject().SetActive(false);
  ScheduleMarkerMove();
  InitProgress();
}

void UILose4::SetLayout() {
  Ads* ads = Ads::Instance();
  const bool videoReady = ads != nullptr && ads->RewardedVideoReady();
  if (Config::ReviveChapterA) {
    // The replay and the video exclude each other here: a ready video hides the replay, and no
    // video, or no ads service at all, shows the replay alone.
    SetButtonShown(gemReplayButton, !videoReady);
    SetButtonShown(adsReviveButton, videoReady || !ButtonShown(gemReplayButton));
  } else if (Config::ReviveChapterB) {
    SetButtonShown(gemReplayButton, true);
    SetButtonShown(adsReviveButton, !ButtonShown(gemReplayButton) && videoReady);
    SetButtonShown(gemReplayButton, !ButtonShown(adsReviveButton));
  } else if (Config::ReviveChapterC || Config::ReviveChapterD) {
    // Both buttons show without regard to videoReady. With none of the switches set, their
    // visibility stays as it was.
    SetButtonShown(gemReplayButton, true);
    SetButtonShown(adsReviveButton, true);
  }
}

// Swaps the marker for the arrow once the move is over; either may be missing without stopping the
// other.
void UILose4::OnMarkerMoved(engine::GameObject* marker) {
  if (marker != nullptr) marker->SetActive(false);
  if (engine::ui::Image* arrow = arrowImage.get()) arrow->gameObject().SetActive(true);
}

// Has no video button to serve, so it skips the readiness loop and the animator lookup that
// UILose4 needs. The chapter-losing button is held back for 2 s.
void UILoseFree::SetUI() {
  StartSpinner();
  if (engine::ui::Button* b = loseButton.get()) PopIn(&b->gameObject(), 2.0f);
  ScheduleMarkerMove();
  InitProgress();
}

}  // namespace Tavik
