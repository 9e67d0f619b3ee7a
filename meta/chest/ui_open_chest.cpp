/*
 * Runs a visit to the chest room, from building the screen to opening the next gameplay scene.
 * OnCreate draws the top prize and its turn, OnEnable binds the chests, and each tap then reaches
 * OnItemOpen, which spends a key, pays the prize and picks what follows: more taps, the video
 * offer for new keys, or leaving. Key, openCount and the overlay's visibility steer that choice.
 * Every way out goes through Continue, whose leaving_ flag shuts off further input, and then
 * Close. Callbacks that may come late hold a handle to the room and do nothing once it is gone.
 */
#include "meta/chest/ui_open_chest.h"

#include <string>

#include <glm/vec3.hpp>

#include "framework/assets/asset_manager.h"
#include "framework/audio/sound_manager.h"
#include "framework/config/experiment_manager.h"
#include "framework/core/layers.h"
#include "framework/core/tavik_utils.h"
#include "framework/device/utils.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "meta/chest/chest_item_view.h"
#include "meta/chest/gift_item.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"

namespace Tavik {

UIOpenChest::UIOpenChest() {
  // Every visit gets a fresh room, whatever the scene file says.
  aliveAfterClose = false;
}

void UIOpenChest::PlaySfx(std::string_view key, float volume) {
  // Raised before the sound manager is looked up, so listeners are told of the effect even when
  // nothing can play it.
  OnSfx.Raise(key, volume);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(std::string(key), volume);
}

// The profile's level counts as the one to play next, so level 8 reports 7; without a profile the
// result is 0.
int UIOpenChest::LevelJustFinished() const {
  Profile* profile = Profile::Instance();
  return (profile != nullptr ? profile->Level() : 1) - 1;
}

void UIOpenChest::Init(const std::any&) { HideLoading(); }

void UIOpenChest::HideLoading() {
  if (SceneManager* sm = SceneManager::Instance()) {
    sm->HideLoading();
    sm->HideSplash();
  }
}

void UIOpenChest::OnCreate() {
  // Has to come first: everything below works on handles that this call fills.
  BuildChestRoomView(*this);
  // 1. The room's appearance.
  if (GameEventController* events = GameEventController::Instance()) events->LogEvent_OpenChestAppear(LevelJustFinished());
  // 2. Wallet, keys, the top prize's opening.
  Profile* profile = Profile::Instance();
  if (engine::ui::Text* t = globalGemText.get()) t->SetText(std::to_string(profile != nullptr ? profile->CoinAmount() : 0));
  Key = 3;
  // The upper bound is exclusive, as the index draws below also rely on, so with nine chests this
  // gives 3 to 8. The first three openings (0 to 2) therefore never hold the top prize, and
  // reaching it takes at least one refill of keys.
  topPrizeIndex = world().random().Range(3, MAX_OPEN);
  SetShown(PanelTopPrize, false);
  // 3. The top prize: a locked skin, else gems.
  const Profile::SkinList locked = profile != nullptr ? profile->GetLockedSkins() : Profile::SkinList{};
  // The draw is made only for a list with entries, as an empty one has no valid index. A null
  // `skin` means from here on that the top prize is gems.
  skin = locked.empty() ? nullptr : locked[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(locked.size())))];
  SkinController* preview = topPrizeSkin.get();
  if (skin) {
    SetShown(topPrizeGemGroup, false);
    if (preview != nullptr) preview->gameObject().SetActive(true);
    if (SkinController* overlay = skinController.get()) Utils::SetLayerRecursively(overlay->gameObject(), Layers::UI);
    if (preview != nullptr) {
      Utils::SetLayerRecursively(preview->gameObject(), Layers::UI);
      MetaUi::ShowSkinPicture(*preview, *skin);
    }
    if (GameEventController* events = GameEventController::Instance()) events->LogEvent_SkinShow(skin->name);
  } else {
    SetShown(topPrizeGemGroup, true);
    if (preview != nullptr) preview->gameObject().SetActive(false);
    if (engine::ui::Text* t = topPrizeGemText.get()) t->SetText(std::to_string(topGem));
  }
  // 4. Buttons.
  MetaUi::Bind(adsButton, *this, &UIOpenChest::OnAdsButtonClick);
  MetaUi::Bind(noThanksButton, *this, &UIOpenChest::Continue);
  MetaUi::Bind(closeButton, *this, &UIOpenChest::Continue);
  MetaUi::Bind(giftAcceptButton, *this, &UIOpenChest::CloseTopPrize);
  // All four start hidden and appear only when their moment comes.
  SetButtonShown(adsButton, false);
  SetButtonShown(noThanksButton, false);
  SetButtonShown(closeButton, false);
  SetButtonShown(giftAcceptButton, false);
}

void UIOpenChest::OnEnable() {
  ShowKeys();
  engine::ComponentHandle<UIOpenChest> self = engine::MakeHandle(this);
  // Init replaces the chest's action, so enabling the room again does not make one tap open a
  // chest twice.
  for (auto& h : items)
    if (ChestItemView* item = h.get())
      item->Init([self](ChestItemView& chest) {
        if (UIOpenChest* room = self.get()) room->OnItemOpen(chest);
      });
}

void UIOpenChest::ShowKeys() {
  // With Key = 2, pictures 0 and 1 are shown and picture 2 is hidden.
  for (std::size_t i = 0; i < keys.size(); ++i) SetShown(keys[i], static_cast<int>(i) < Key);
}

// ---- Opening a chest ---------------------------------------------------------------------------

void UIOpenChest::OnItemOpen(ChestItemView& item) {
  if (Key <= 0 || leaving_ || item.opened) return;
  // The prize depends on how many chests were opened before, not on which one is tapped: with
  // topPrizeIndex = 4 the fifth chest opened holds it, wherever it stands. It must be read before
  // openCount goes up below.
  const bool best = openCount == topPrizeIndex;
  Profile* profile = Profile::Instance();
  GiftItem gift(GiftItemType::Gem, 0);
  if (!best) {
    // An empty gem table pays 0 instead of drawing an index.
    gift.gem = normalGems.empty() ? 0 : normalGems[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(normalGems.size())))];
  } else if (skin) {
    if (GameEventController* events = GameEventController::Instance()) events->LogEvent_SkinUnlock(skin->name);
    gift = GiftItem(GiftItemType::Skin, 0);
    gift.skinName = skin->name;
    // Unlocked at once, before the overlay is accepted, so the player owns the skin even if the
    // room goes while the overlay is up.
    if (profile != nullptr) profile->UnlockSkin(skin->name, false);
    SetShown(PanelTopPrize, true);
    if (engine::GameObject* panel = PanelTopPrize.get())
      if (auto* group = panel->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 1.0f;
    if (SkinController* overlay = skinController.get()) MetaUi::ShowSkinPicture(*overlay, *skin);
    PlaySfx("newskin", 1.0f);
    if (ButtonShown(adsButton)) {
      SetButtonShown(adsButton, false);
      adsHidedBySkinShowing = true;
    }
    engine::GameObject* panel = PanelTopPrize.get();
    engine::GameObject* pop = panel != nullptr && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
    if (pop != nullptr) {
      // Starts from nothing so that the tween has something to grow; the popup was built at full
      // size.
      pop->transform().SetLocalScale(glm::vec3(0.0f));
      engine::ComponentHandle<UIOpenChest> self = engine::MakeHandle(this);
      // The accept button appears after the 1 s bounce and a further 1 s delay, about 2 s in all.
      // CloseTopPrize is bound to that button, so the overlay stays up at least that long.
      engine::tween::Scale(pop->transform(), 1.0f, 1.0f).SetEase(engine::Ease::OutBounce).OnComplete([self] {
        if (UIOpenChest* room = self.get())
          engine::tween::DelayedCall(
              *room, 1.0f,
              [self] {
                if (UIOpenChest* r = self.get()) r->SetButtonShown(r->giftAcceptButton, true);
              },
              /*ignoreTimeScale*/ true);
      });
    }
  } else {
    gift.gem = topGem;
  }
  // Comes before OpenEffect, because SetItem shows the closed chest again.
  item.SetItem(gift, best, gift.GetSkinSprite());
  Key -= 1;
  ShowKeys();
  item.OpenEffect();
  openCount += 1;
  if (profile != nullptr) {
    // A saturated sum, so a very full wallet stops at the limit instead of wrapping round. A skin
    // prize carries 0 gems and leaves the amount as it was.
    profile->SetCoinAmount(TavikUtils::AddSaturated(profile->CoinAmount(), gift.gem));
    if (engine::ui::Text* t = globalGemText.get()) t->SetText(std::to_string(profile->CoinAmount()));
  }
  // With three keys per batch the offer comes after the third and sixth chest. After the ninth the
  // visit ends, unless the skin overlay is open; then CloseTopPrize calls Continue once it has
  // closed.
  if (openCount < MAX_OPEN) {
    if (Key == 0) ShowAdsButton();
  } else {
    engine::GameObject* panel = PanelTopPrize.get();
    if (panel == nullptr || !panel->activeSelf()) Continue();
  }
}

void UIOpenChest::ShowAdsButton() {
  // Under the skin prize's overlay the offer waits for the overlay to close.
  if (engine::GameObject* panel = PanelTopPrize.get(); panel != nullptr && panel->activeSelf()) {
    adsHidedBySkinShowing = true;
    return;
  }
  SetButtonShown(adsButton, true);
  SetShown(keyGroup, false);
  // Stops a timer still running from an earlier offer, so that only one can bring up the refusal
  // button.
  noThanksSequence_.Stop();
  noThanksSequence_ = engine::StartSequence(*this, IE_NoThankButton(), "IE_NoThankButton");
}

// Shows the refusal button 2 s after the offer itself.
engine::Coroutine UIOpenChest::IE_NoThankButton() {
  co_await engine::Seconds{2.0f};
  SetButtonShown(noThanksButton, true);
}

void UIOpenChest::OnAdsButtonClick() {
  // A video is offered only when the keys are used up, and not once the room is closing.
  if (Key > 0 || leaving_) return;
  Ads* ads = Ads::Instance();
  if (ads == nullptr) return;
  engine::ComponentHandle<UIOpenChest> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo("open_chest", [self](RewardedVideoState state) {
    if (UIOpenChest* room = self.get()) room->OnAdsResult(state);
  });
}

void UIOpenChest::OnAdsResult(RewardedVideoState state) {
  // Only a fully watched video pays. Testing Key again means a second result for the same offer
  // finds 3 keys and changes nothing.
  if (state != RewardedVideoState::Watched || leaving_ || Key > 0) return;
  if (GameEventController* events = GameEventController::Instance()) events->LogEvent_Get3Key(LevelJustFinished());
  Key = 3;
  SetShown(keyGroup, true);
  SetButtonShown(adsButton, false);
  // Otherwise a video finished within the 2 s wait would let the refusal button appear after the
  // keys had come back.
  noThanksSequence_.Stop();
  SetButtonShown(noThanksButton, false);
  ShowKeys();
}

void UIOpenChest::CloseTopPrize() {
  engine::GameObject* panel = PanelTopPrize.get();
  if (panel == nullptr || !panel->activeSelf()) return;
  // Hidden before the fade begins, so a second tap cannot start another one.
  SetButtonShown(giftAcceptButton, false);
  engine::ComponentHandle<UIOpenChest> self = engine::MakeHandle(this);
  auto done = [self] {
    UIOpenChest* room = self.get();
    if (room == nullptr) return;
    // Must come before ShowAdsButton, which puts the offer off again for as long as the panel is
    // active.
    room->SetShown(room->PanelTopPrize, false);
    if (room->adsHidedBySkinShowing) {
      room->adsHidedBySkinShowing = false;
      room->ShowAdsButton();
    }
    // True only after the ninth chest, when OnItemOpen left the exit to this point because the
    // overlay was open.
    if (room->openCount > MAX_OPEN - 1) room->Continue();
  };
  auto* group = panel->GetComponent<engine::ui::CanvasGroup>();
  if (group == nullptr) {
    done();
    return;
  }
  engine::ComponentHandle<engine::ui::CanvasGroup> gh = engine::MakeHandle(group);
  // Fades from the present alpha to 0 in 0.2 s and then runs `done`. OnItemOpen sets the alpha
  // back to 1 when it shows the overlay.
  engine::tween::To<float>([gh] { return gh.get() ? gh->alpha : 0.0f; },
                           [gh](const float& a) {
                             if (auto* g = gh.get()) g->alpha = a;
                           },
                           0.0f, 0.2f)
      .SetLink(engine::tween::LinkTo(*panel))
      .OnComplete(done);
}

// ---- Leaving -----------------------------------------------------------------------------------

void UIOpenChest::Continue() {
  // Several buttons and both opening paths can ask to leave; only the first request counts, so the
  // scene change happens once.
  if (leaving_) return;
  leaving_ = true;
  SetButtonShown(noThanksButton, false);
  SetButtonShown(adsButton, false);
  noThanksSequence_.Stop();
  // The saved keys are cleared on leaving, whatever Key still holds.
  if (Profile* profile = Profile::Instance()) profile->SetKeyAmount(0);
  // A full room gets 2 s of confetti, measured in unscaled time so a paused game still moves on,
  // and no interstitial. Leaving early asks for the interstitial and closes right after that call.
  if (openCount == MAX_OPEN) {
    SetShown(confettiFx, true);
    engine::ComponentHandle<UIOpenChest> self = engine::MakeHandle(this);
    engine::tween::DelayedCall(
        *this, 2.0f,
        [self] {
          if (UIOpenChest* room = self.get()) room->Close();
        },
        /*ignoreTimeScale*/ true);
    return;
  }
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial({}, "chest_nothank");
  Close();
}

void UIOpenChest::Close() {
  SceneManager* sm = SceneManager::Instance();
  if (sm == nullptr) return;
  Profile* profile = Profile::Instance();
  bool bonus = false;
  // `bonus` can become true only with a profile present, which is why the branch below uses
  // `profile` without testing it.
  if (ExperimentManager::WatchAdsToPlayBonus && profile != nullptr)
    if (AssetManager* assets = AssetManager::Instance()) bonus = assets->IsBonusLevel();
  if (bonus) {
    // The level moves on by one before gameplay opens, and the bonus popup is then laid over it.
    profile->SetLevel(TavikUtils::AddSaturated(profile->Level(), 1));
    sm->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
    sm->OpenPopup(SceneID::BonusLevelPopup);
  } else {
    sm->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
  }
  // Closed last, after gameplay has been requested as an additive scene.
  sm->CloseScene(SceneID::ChestRoom);
}

// ---- Helpers -----------------------------------------------------------------------------------

void UIOpenChest::SetShown(const engine::ObjectHandle& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->SetActive(shown);
}

void UIOpenChest::SetButtonShown(const engine::ComponentHandle<engine::ui::Button>& b, bool shown) {
  if (engine::ui::Button* button = b.get()) button->gameObject().SetActive(shown);
}

bool UIOpenChest::ButtonShown(const engine::ComponentHandle<engine::ui::Button>& b) const {
  engine::ui::Button* button = b.get();
  // Reads the button's own flag, so a hidden parent does not change the answer.
  return button != nullptr && button->gameObject().activeSelf();
}

void RegisterChestComponents(engine::Registry& registry) {
  registry.AddComponent<UIOpenChest>("UIOpenChest");
  registry.AddComponent<ChestItemView>("ChestItemView");
}

}  // namespace Tavik
