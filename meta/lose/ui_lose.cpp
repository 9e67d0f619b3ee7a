/*
 * Runs the lose popup from its opening to the way out the player takes. TakeView stores the built
 * widgets and binds the buttons; Opening settles whether the revive is free, logs the failure and
 * lets SetUI work out price, icons, pop-ins and layout. The click handlers claim the exit through
 * BeginLeaving, update profile and counters, close the popup and start the revive or replay.
 * freeRevive and reviveGem are fixed at opening and reused by the handlers, so the price shown is
 * the price paid.
 */
#include "meta/lose/ui_lose.h"

#include <string>

#include <glm/vec4.hpp>

#include "framework/assets/asset_manager.h"
#include "framework/config/config.h"
#include "framework/core/tavik_utils.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "level/control/gameplay_scene.h"
#include "level/control/level_hooks.h"
#include "meta/lose/lose_rules.h"
#include "meta/lose/lose_view.h"
#include "meta/lose/ui_lose_variants.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/data/registry.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

const glm::vec4 kPriceRed{1.0f, 0.25f, 0.22f, 1.0f};
const glm::vec4 kWhite{1.0f};

GameEventController* Events() { return GameEventController::Instance(); }

int Inc(int value) { return TavikUtils::AddSaturated(value, 1); }

}  // namespace

// Widgets this popup kind lacks arrive as nullptr, which is why later code tests get() first.
// adsReviveButton is not among the parts; the view builder has already filled it.
void UILose::TakeView(const LoseViewParts& parts) {
  replayButton = engine::MakeHandle(parts.replayButton);
  gemReviveButton = engine::MakeHandle(parts.gemReviveButton);
  gemReviveGroup = engine::MakeHandle(parts.gemReviveGroup);
  freeReviveGroup = engine::MakeHandle(parts.freeReviveGroup);
  reviveGemText = engine::MakeHandle(parts.reviveGemText);
  skipButton = engine::MakeHandle(parts.skipButton);
  loseProgressLine = engine::MakeHandle(parts.loseProgressLine);
  oldUI = engine::MakeHandle(parts.oldUI);
  newUI2 = engine::MakeHandle(parts.newUI2);
  Bind(replayButton, &UILose::OnReplayButtonClicked);
  Bind(gemReviveButton, &UILose::OnGemReviveButtonClicked);
  Bind(adsReviveButton, &UILose::OnAdsReviveButtonClicked);
  // The skip control gives the revive up: the level starts again.
  if (engine::GameObject* skip = skipButton.get())
    Bind(engine::MakeHandle(skip->GetComponent<engine::ui::Button>()), &UILose::OnReplayButtonClicked);
  LevelHooks::resetLoseReviveCount = &UILose::ResetReviveCount;
}

// ---- Opening -----------------------------------------------------------------------------------

void UILose::Opening() {
  Profile* profile = Profile::Instance();
  const int L = ProfileLevel();
  // A missing profile counts as 0 and so gives a free revive; outside the first chapter a count of
  // 1 makes it a paid one. This has to be settled before SetUI, which derives price, icons and
  // layout from it.
  freeRevive = AssetManager::FirstChapter() || (profile != nullptr ? profile->ReviveChapterCount() : 0) <= 0;
  if (GameEventController* events = Events()) events->LogEvent_LevelFail(L);
  SetActive(oldUI, false);
  SetActive(newUI2, false);
  if (Config::ReviveEnabled) {
    // Raised before the event reads it back, so a stored 0 is logged as 1.
    if (profile != nullptr) profile->SetNumberFirstPopupShow(Inc(profile->NumberFirstPopupShow()));
    if (GameEventController* events = Events())
      events->RevivePopUpShow(L, type, popup, profile != nullptr ? profile->NumberFirstPopupShow() : 0);
    SetActive(newUI2, true);
    if (profile != nullptr) profile->SetFailSceneAppearCount(Inc(profile->FailSceneAppearCount()));
    if (GameEventController* events = Events())
      events->LogEventNumberFailSceneAppear(L, fail, profile != nullptr ? profile->FailSceneAppearCount() : 0);
  } else {
    SetActive(oldUI, true);
  }
  SetUI();
  PlayJingle();
}

// The price must exist before the affordability check. The icon count matches what a paid revive
// later delivers: with the counter at 1, two icons show, and OnGemReviveButtonClicked raises the
// counter to 2 and passes 2 to Revive.
void UILose::SetUI() {
  // 1. The video button's animator and spinner.
  if (engine::ui::Button* ads = adsReviveButton.get()) {
    engine::Transform* parent = ads->transform().parent();
    adsReviveAnimator = engine::MakeHandle(parent != nullptr ? parent->gameObject().GetComponent<engine::Animator>() : nullptr);
  }
  // The spinner is found by position, as the icon's first child, so an object inserted before it
  // would be picked up instead.
  if (engine::ui::Image* icon = adsReviveIcon.get())
    loadingAdsIcon = engine::MakeHandle(icon->gameObject().childCount() > 0 ? icon->gameObject().GetChild(0) : nullptr);
  // 2. The price.
  reviveGem = LoseRules::RevivePrice(freeRevive, ReviveCounter());
  if (engine::ui::Text* t = reviveGemText.get()) t->SetText(std::to_string(reviveGem));
  // 3.-4. Affordability, the readiness loop.
  CheckGemReviveButton(reviveGem);
  StartAdsLoop();
  // 5. Unit icons: a paid revive brings ReviveCount + 1 units back, a free one all.
  ShowUnitIcons(freeRevive ? static_cast<int>(blueMans.size()) : ReviveCounter() + 1);
  // 6.-9. Spinner and pop-ins.
  StartSpinner();
  PopInControls();
  if (engine::ui::Image* line = loseProgressLine.get()) {
    // Alpha is put back to 0 at each opening because the previous fade left it at 1; the new one
    // waits 2 s and runs 0.5 s.
    line->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    // The lambdas keep a handle, not the raw pointer: if the image goes away while the tween
    // waits, the setter does nothing.
    engine::ComponentHandle<engine::ui::Image> lh = loseProgressLine;
    engine::tween::ToAlpha([lh] { return lh.get() ? lh->color : glm::vec4(0.0f); },
                           [lh](const glm::vec4& c) {
                             if (auto* im = lh.get()) im->color = c;
                           },
                           1.0f, 0.5f)
        .SetDelay(2.0f)
        .SetLink(engine::tween::LinkTo(line->gameObject()));
  }
  // 10.-12. The marker move, the dots, the final layout.
  ScheduleMarkerMove();
  InitProgress();
  // Runs after CheckGemReviveButton, which looks at gems alone, so that a free revive ends with a
  // white caption and an enabled button whatever that check found.
  SetLayout();
}

void UILose::PopInControls() {
  if (engine::ui::Button* b = replayButton.get()) PopIn(&b->gameObject(), 0.5f);
  PopIn(skipButton.get(), 2.0f);
}

bool UILose::CheckGemReviveButton(int gem) {
  const bool affordable = CheckAffordable(gem);
  engine::ui::Button* b = gemReviveButton.get();
  if (b != nullptr) {
    b->SetInteractable(affordable);
    if (engine::ui::Text* caption = FirstText(b)) caption->color = affordable ? kWhite : kPriceRed;
  }
  return affordable;
}

void UILose::SetLayout() {
  engine::ui::Button* gem = gemReviveButton.get();
  if (freeRevive)
    if (engine::ui::Text* caption = FirstText(gem)) {
      caption->SetText("REVIVE");
      caption->color = kWhite;
    }
  SetActive(gemReviveGroup, !freeRevive);
  SetActive(freeReviveGroup, freeRevive);
  const bool affordable = CheckAffordable(reviveGem);
  if (gem != nullptr) gem->SetInteractable(freeRevive || affordable);
  Ads* ads = Ads::Instance();
  const bool videoReady = ads != nullptr && ads->RewardedVideoReady();
  if (Config::ReviveChapterA) {
    // One of the two buttons ends up shown: the gem button for a free revive, else the video
    // button when a video is ready. With no video, the gem button shows if affordable, otherwise
    // the video button.
    SetButtonShown(gemReviveButton, freeRevive || (!videoReady && affordable));
    SetButtonShown(adsReviveButton, !freeRevive && (videoReady || !ButtonShown(gemReviveButton)));
  } else if (Config::ReviveChapterB) {
    // Gems come first here. With a price of 300 and 100 gems in all, the gem button is hidden and
    // a ready video takes over; with no video the third call brings the gem button back, disabled.
    SetButtonShown(gemReviveButton, affordable || freeRevive);
    SetButtonShown(adsReviveButton, !ButtonShown(gemReviveButton) && videoReady);
    SetButtonShown(gemReviveButton, !ButtonShown(adsReviveButton));
  }
}

// ---- Ways on -----------------------------------------------------------------------------------

void UILose::OnGemReviveButtonClicked() {
  // One check for the button and the payment: a revive the player cannot pay does nothing.
  if (leaving() || (!freeRevive && !CheckAffordable(reviveGem))) return;
  // Claimed after the affordability test, so a refused press does not use up the exit. The result
  // can be ignored because leaving() was checked just above.
  BeginLeaving();
  Profile* profile = Profile::Instance();
  Gameplay* gp = Gameplay::Instance();
  const int L = ProfileLevel();
  const int number = profile != nullptr ? profile->NumberRevive() : 0;
  if (GameEventController* events = Events()) {
    events->RevivePopupClickRevive(L, type, popup, number);
    events->RevivePopupClickReviveGem(L, type, popup, number);
    events->ReviveTotalShowClickReviveGem(type, popup);
  }
  if (profile != nullptr) profile->SetNumberRevive(Inc(number));
  if (SceneManager* sm = SceneManager::Instance()) sm->ClosePopup();
  if (profile != nullptr) {
    // For a price of 300 with 120 gems from the level and 500 in the wallet, the level's 120 go
    // first and the wallet pays 180, leaving 0 and 320.
    const LoseRules::Payment pay =
        LoseRules::Pay(gp != nullptr ? gp->CoinEarnedAmount : 0, profile->CoinAmount(), reviveGem);
    if (gp != nullptr) gp->CoinEarnedAmount = pay.levelGems;
    if (pay.wallet != profile->CoinAmount()) profile->SetCoinAmount(pay.wallet);
  }
  CountFailSceneRevive(/*byVideo*/ false);
  if (gp != nullptr) gp->EarnCoin(0);
  int& count = ReviveCounter();
  if (!freeRevive) count = Inc(count);
  // The counter is already raised here, so a paid revive from 0 passes 1. A free one passes 3 and
  // leaves the counter, and with it the next price, alone.
  if (gp != nullptr) gp->Revive(freeRevive ? 3 : count);
}

void UILose::OnAdsReviveButtonClicked() { RequestVideo("revive", &UILose::OnAdsReviveWatched); }

void UILose::OnAdsReviveWatched() {
  // The exit is claimed after the video, not at the press: if another way out was taken meanwhile,
  // nothing is counted or revived.
  if (!BeginLeaving()) return;
  Profile* profile = Profile::Instance();
  const int L = ProfileLevel();
  const int number = profile != nullptr ? profile->NumberRevive() : 0;
  if (GameEventController* events = Events()) {
    events->RevivePopupClickRevive(L, type, popup, number);
    events->RevivePopupClickReviveAds(L, type, popup, number);
    events->ReviveTotalShowClickReviveAds(type, popup);
  }
  if (profile != nullptr) profile->SetNumberRevive(Inc(number));
  CountFailSceneRevive(/*byVideo*/ true);
  if (SceneManager* sm = SceneManager::Instance()) sm->ClosePopup();
  // A video revive also moves the counter the gem price is worked out from: from 0 it becomes 1,
  // and a paid revive after it brings 2 units.
  ReviveCounter() = Inc(ReviveCounter());
  if (Gameplay* gp = Gameplay::Instance()) gp->Revive(3);
}

void UILose::OnReplayButtonClicked() {
  if (!BeginLeaving()) return;
  ReviveCount = 0;
  Profile* profile = Profile::Instance();
  const int L = ProfileLevel();
  if (GameEventController* events = Events()) {
    events->LogEvent_LevelFail_ReplayClick(L);
    events->LogEventLoseProgressClickAfterNumberRevive(L, fail, profile != nullptr ? profile->FailSceneReviveCount() : 0);
  }
  GameplayScene* screen = GameplayScene::Instance();
  if (Config::ReviveEnabled) {
    // Opening treats 0 as free, so the next revive after this replay costs nothing.
    if (profile != nullptr) profile->SetReviveChapterCount(0);
    if (GameEventController* events = Events()) {
      events->RevivePopupClickReviveLose(L, type, popup, profile != nullptr ? profile->NumberRevive() : 0);
      events->ReviveTotalShowClickReviveLose(type, popup);
    }
    if (screen != nullptr) screen->ReplayChapter();
  } else if (screen != nullptr) {
    screen->Replay(true);
  }
  if (SceneManager* sm = SceneManager::Instance()) sm->ClosePopup();
}

// ---- Registration ------------------------------------------------------------------------------

void RegisterLoseComponents(engine::Registry& registry) {
  registry.AddComponent<UILose>("UILose");
  registry.AddComponent<UILoseC>("UILoseC");
  registry.AddComponent<UILose4>("UILose4");
  registry.AddComponent<UILoseFree>("UILoseFree");
  // Also set here, so the level can reset the counter before any lose popup has been created.
  LevelHooks::resetLoseReviveCount = &UILose::ResetReviveCount;
}

}  // namespace Tavik
