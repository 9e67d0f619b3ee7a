/*
 * Runs the screen after a level: it types out a summary, moves a skin bar and a weapon bar, can
 * pay five-fold gems for a video, then opens the next scene. Init takes the level's counts, and
 * OnCreate builds the view and starts IE_Show. That coroutine leads through the skin bar and the
 * weapon bar to IE_CloseStep, either directly or by way of an unlock scene that hands back through
 * the callbacks from SetCallbacks. New progress reaches the Profile before the bars finish moving.
 * The flags rewarded and leaving_ keep the payout and the exit from happening twice.
 */
#include "framework/core/tavik_utils.h"
#include "meta/reward/reward_popup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "framework/assets/asset_manager.h"
#include "framework/audio/sound_manager.h"
#include "framework/config/experiment_manager.h"
#include "framework/core/layers.h"
#include "framework/device/utils.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "meta/reward/reward_math.h"
#include "meta/reward/reward_view.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"
#include "squad/skins/skins_fx.h"
#include "squad/weapons/preview_weapon.h"

namespace Tavik {

namespace {

// Both bar coroutines also wait this long after popping in their panel, so a bar starts to move
// only once its panel has had time to grow.
constexpr float kPopDuration = 0.4f;
// Shared by the fill tween, the counting label and the wait that follows them, which keeps all
// three in step.
constexpr float kBarDuration = 0.5f;

// Tweens a bar's fill image to `amount`; the tween ends with the image.
void TweenFill(const engine::ComponentHandle<engine::ui::Image>& image, float amount, float duration) {
  engine::ui::Image* fill = image.get();
  if (!fill) return;
  engine::ComponentHandle<engine::ui::Image> fh = image;
  // Getter and setter resolve the handle on each call instead of keeping the raw pointer, so an
  // image that has gone reads as 0 and takes no write.
  engine::tween::To<float>([fh] { return fh.get() ? fh->fillAmount() : 0.0f; },
                           [fh](const float& v) {
                             if (auto* f = fh.get()) f->SetFillAmount(v);
                           },
                           amount, duration)
      .SetTarget(fill)
      .SetLink(engine::tween::LinkTo(fill->gameObject()));
}
// An icon flies out, then on to the wallet, and each starts a little after the one before. With 20
// icons the last starts at 19 * 0.02 = 0.38 s and lands at about 0.38 + 0.3 + 0.4 = 1.08 s.
constexpr float kFlightOut = 0.3f;
constexpr float kFlightIn = 0.4f;
constexpr float kFlightStagger = 0.02f;

template <class T>
T* Get(const engine::ComponentHandle<T>& h) {
  return h.get();
}

void SetText(const engine::ComponentHandle<engine::ui::Text>& h, std::string value) {
  if (engine::ui::Text* t = h.get()) t->SetText(std::move(value));
}

std::string Fraction(int value, int target) { return std::to_string(value) + "/" + std::to_string(target); }

SceneManager* Screens() { return SceneManager::Instance(); }

}  // namespace

RewardPopup::RewardPopup() {
  // Every win gets a fresh screen, whatever the scene file says.
  aliveAfterClose = false;
}

RewardPopup::~RewardPopup() = default;

// ---- Screen protocol ---------------------------------------------------------------------------

void RewardPopup::Init(const std::any& d) {
  int gems = 0, white = 0, killed = 0;
  // The pointer form of any_cast gives null for an empty or differently typed value instead of
  // throwing, so a wrong payload still leaves a working screen.
  if (const Data* data = std::any_cast<Data>(&d)) {
    gems = data->GemCollected;
    white = data->WhiteBabyRescue;
    killed = data->RedmanKilled;
  } else {
    engine::Log::Error(std::string("RewardPopup: Init expects a RewardPopup::Data, got ") +
                       (d.has_value() ? d.type().name() : "nothing") + "; the summary shows zeros");
  }
  rewardGem = gems;
  SetText(gemRewardText, std::to_string(gems));
  // This count is the gain of the skin bar in IE_ProgressSkinUnlock; redmanKill below is the gain
  // of the weapon bar in IE_ProgressWeaponUnlock.
  whiteBabyRescue = white;
  SetText(blueRescueText, std::to_string(white));
  redmanKill = killed;
  SetText(redmankillText, std::to_string(killed));
}

void RewardPopup::OnCreate() {
  BuildRewardView(*this);
  // 1. The preview character sits on the result layer.
  if (SkinController* model = rewardSkinController.get()) Utils::SetLayerRecursively(model->gameObject(), Layers::Result);
  // 2. The home overlay goes.
  if (SceneManager* sm = Screens()) sm->CloseScene(SceneID::Home);
  // 3. Hidden until their step; buttons bound.
  SetActive(uiGroup, false);
  // Comes back in IE_CloseStep when there is no video offer, or at the end of IE_CoinFly once the
  // gems are credited.
  SetButtonActive(continueButton, false);
  SetActive(bonusLevelGroup, false);
  SetButtonActive(noThanksButtoon, false);
  MetaUi::Bind(continueButton, *this, &RewardPopup::OnContinueButtonClicked);
  MetaUi::Bind(x5GemButton, *this, &RewardPopup::OnX5ButtonClicked);
  MetaUi::Bind(noThanksButtoon, *this, &RewardPopup::OnNothankButtonClicked);
  MetaUi::Bind(getSkin, *this, &RewardPopup::OnRewardSkin);
  MetaUi::Bind(getWeapon, *this, &RewardPopup::OnRewardWeapon);
  // 4. Wallet and level name.
  Profile* profile = Profile::Instance();
  SetText(gemText, std::to_string(profile ? profile->CoinAmount() : 0));
  level = (profile ? profile->Level() : 0) - 1;
  SetText(levelNameText, "Level " + std::to_string(level));
  // 5. Both bars at their stored values.
  weaponProgress = profile ? profile->ProgressWeaponValue() : 0;
  // The bars open at the old progress. This level's gain is added later by the two bar coroutines,
  // which start from the weaponProgress and skinProgress members read here.
  const int weaponTarget = profile ? profile->WeaponProgressAmount() : InfinityProgessNumber;
  if (auto* fill = weaponFillImage.get()) fill->SetFillAmount(RewardBarFill(weaponProgress, weaponTarget));
  SetText(progressWeaponText, Fraction(weaponProgress, weaponTarget));
  skinProgress = profile ? profile->ProgressSkinValue() : 0;
  const int skinTarget = profile ? profile->SkinProgressAmount() : InfinityProgessNumber;
  if (auto* fill = skinFillImage.get()) fill->SetFillAmount(RewardBarFill(skinProgress, skinTarget));
  SetText(progressSkinText, Fraction(skinProgress, skinTarget));
  // 6. Bar panels wait for their step; the loading shield goes.
  SetActive(loadingSkin, false);
  SetActive(loadingWeapon, false);
  if (SceneManager* sm = Screens()) sm->HideLoading();
  // 7. Summary texts hidden until typed; bars shown; get buttons hidden.
  for (auto* h : {&levelNameText, &completeGemText, &collectedText, &gemRewardText, &blueRescueText, &redmankillText})
    if (engine::ui::Text* t = h->get()) t->gameObject().SetActive(false);
  SetActive(sliderSkin, true);
  SetActive(sliderWeapon, true);
  // The get buttons appear only in the OptimizeReward branches, where a full bar swaps its slider
  // for a button instead of opening an unlock scene.
  SetButtonActive(getSkin, false);
  SetButtonActive(getWeapon, false);
  // 8. Hand-back callbacks, then the show.
  SetCallbacks();
  engine::StartSequence(*this, IE_Show(), "IE_Show");
}

void RewardPopup::OnEnable() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic2();
  ShowNextCharacterSkin();
  ShowNextWeaponSkin();
}

void RewardPopup::OnDisable() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic2();
}

void RewardPopup::OnDestroy() {
  // The unlock scenes must never call back into a screen that has gone.
  if (callbackOwner_ == handleId()) {
    skinRewardCompleteAction = {};
    weaponRewardCompleteAction = {};
    callbackOwner_ = {};
  }
  // The pending tween would otherwise still be waiting to show the decline button of a screen that
  // is going away.
  noThanksTween.Kill();
}

void RewardPopup::SetCallbacks() {
  // The actions hold a handle rather than this, so a call that comes after the screen has gone
  // finds null and does nothing.
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  skinRewardCompleteAction = [self] {
    if (RewardPopup* p = self.get()) p->OnSkinRewardComplete();
  };
  weaponRewardCompleteAction = [self] {
    if (RewardPopup* p = self.get()) p->OnWeaponRewardComplete();
  };
  // Marks the actions as set by this instance. OnDestroy clears them only while the mark still
  // matches, so a screen that goes late does not wipe actions that a newer screen has set.
  callbackOwner_ = handleId();
}

// Resumes the flow after the skin unlock scene. On that path IE_ProgressSkinUnlock ends without
// starting the weapon bar, so this delayed start is what leads on to the weapon bar and the
// closing step.
void RewardPopup::OnSkinRewardComplete() {
  ShowNextCharacterSkin();
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  engine::tween::DelayedCall(
      *this, 1.0f,
      [self] {
        if (RewardPopup* p = self.get()) engine::StartSequence(*p, p->IE_ProgressWeaponUnlock(), "IE_ProgressWeaponUnlock");
      },
      /*ignoreTimeScale*/ true);
}

// Only refreshes the panel. IE_ProgressWeaponUnlock goes on to IE_CloseStep by itself after asking
// for the weapon scene, so there is no step to restart here.
void RewardPopup::OnWeaponRewardComplete() { ShowNextWeaponSkin(); }

// ---- Bars --------------------------------------------------------------------------------------

void RewardPopup::ShowNextCharacterSkin() {
  Profile* profile = Profile::Instance();
  // Reading the profile again matters after an unlock: the stored carry-over replaces the old
  // starting value, and both the fill and the label below are drawn from it.
  skinProgress = profile ? profile->ProgressSkinValue() : 0;
  std::shared_ptr<const SkinData> next = profile ? profile->RewardSkin() : nullptr;
  if (SkinController* model = rewardSkinController.get()) {
    // With no skin left to earn, the model is hidden and the unknownSkin placeholder takes its
    // place; exactly one of the two is meant to show.
    model->gameObject().SetActive(next != nullptr);
    if (next) {
      model->SetSkin(next.get());
      ShowSkinPicture(*this, *next);
    }
  }
  SetActive(unknownSkin, next == nullptr);
  const int target = profile ? profile->SkinProgressAmount() : InfinityProgessNumber;
  if (auto* fill = skinFillImage.get()) fill->SetFillAmount(RewardBarFill(skinProgress, target));
  SetText(progressSkinText, Fraction(skinProgress, target));
}

void RewardPopup::ShowNextWeaponSkin() {
  Profile* profile = Profile::Instance();
  weaponProgress = profile ? profile->ProgressWeaponValue() : 0;
  std::shared_ptr<const WeaponData> next = profile ? profile->RewardWeapon() : nullptr;
  if (PreviewWeaponHolder* holder = previewWeaponHolder.get()) {
    holder->gameObject().SetActive(next != nullptr);
    if (next) holder->ShowWeapon(next->WeaponName(), false);
  }
  SetActive(unknownWeapon, next == nullptr);
  const int target = profile ? profile->WeaponProgressAmount() : InfinityProgessNumber;
  if (auto* fill = weaponFillImage.get()) fill->SetFillAmount(RewardBarFill(weaponProgress, target));
  SetText(progressWeaponText, Fraction(weaponProgress, target));
}

engine::TweenHandle RewardPopup::CountTo(engine::ComponentHandle<engine::ui::Text> text, int from, int to, int target,
                                         bool linear) {
  SetText(text, Fraction(from, target));
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  // Remembers the last whole number shown, shared by all calls of the setter. From 3 to 8 the
  // label and sound change at most five times; a frame that jumps from 4.2 to 6.1 writes 6 and
  // plays one sound. Equal ends stay silent.
  auto last = std::make_shared<long long>(static_cast<long long>(from));
  engine::TweenHandle t = engine::tween::To(static_cast<float>(from), static_cast<float>(to), kBarDuration,
                                            [self, text, last, target](float v) {
                                              RewardPopup* p = self.get();
                                              if (p == nullptr) return;
                                              const long long n = static_cast<long long>(std::trunc(v));
                                              if (n == *last) return;
                                              *last = n;
                                              SetText(text, std::to_string(n) + "/" + std::to_string(target));
                                              p->PlaySfx("gift_gain", 1.0f);
                                            });
  t.SetLink(engine::tween::LinkTo(*this));
  // Linear spacing gives the counting sounds an even beat. Without it the tween keeps its default
  // ease.
  if (linear) t.SetEase(engine::Ease::Linear);
  return t;
}

engine::Coroutine RewardPopup::IE_Show() {
  SetActive(uiGroup, true);
  // Each line is awaited, so the texts type one after another, and the bars wait until the last
  // one is done.
  co_await IE_DOText(levelNameText);
  co_await IE_DOText(completeGemText);
  co_await IE_DOText(collectedText);
  co_await IE_DOText(gemRewardText);
  co_await IE_DOText(blueRescueText);
  co_await IE_DOText(redmankillText);
  co_await IE_ProgressSkinUnlock();
  // With OptimizeReward the skin step never starts the weapon step, so it is chained here. Without
  // it the skin step does so itself, or OnSkinRewardComplete does after an unlock scene. Each
  // route is meant to start the weapon step once per visit; a second run could move the reward
  // index on twice.
  if (ExperimentManager::OptimizeReward) co_await IE_ProgressWeaponUnlock();
}

engine::Coroutine RewardPopup::IE_DOText(engine::ComponentHandle<engine::ui::Text> handle) {
  engine::ui::Text* text = handle.get();
  // A missing label is skipped without its spacing pause, so the remaining lines still play.
  if (text == nullptr) co_return;
  text->gameObject().SetActive(true);
  // The full string has to be copied before the label is cleared, because the tween types toward
  // this copy. Whatever the label holds at this moment is what gets typed.
  const std::string end = text->text;
  text->SetText("");
  // Counts code points, not UTF-8 bytes, so an accented letter takes the time of one character.
  // Ten characters take 10 * typingCharacterTime, and an empty label takes no time.
  const float duration = typingCharacterTime * static_cast<float>(engine::ui::Utf8ToUtf32(end).size());
  engine::TweenHandle typing = engine::tween::Text([handle] { return handle.get() ? handle->text : std::string(); },
                                                   [handle](const std::string& s) {
                                                     if (engine::ui::Text* t = handle.get()) t->SetText(s);
                                                   },
                                                   end, duration, /*richText*/ true);
  typing.SetLink(engine::tween::LinkTo(text->gameObject()));
  co_await typing;
  co_await engine::Seconds{typingSpacingTime};
}

engine::Coroutine RewardPopup::IE_ProgressSkinUnlock() {
  Profile* profile = Profile::Instance();
  if (profile == nullptr) co_return;
  // 1. Which skin the bar leads to.
  skin = profile->RewardSkin();
  SkinController* model = rewardSkinController.get();
  if (skin) {
    SetActive(unknownSkin, false);
    if (model) model->gameObject().SetActive(true);
  } else {
    SetActive(unknownSkin, true);
    if (model) model->gameObject().SetActive(false);
  }
  SetActive(loadingSkin, true);
  PopIn(loadingSkin.get(), kPopDuration);
  const int target = profile->SkinProgressAmount();
  co_await engine::Seconds{kPopDuration};
  // 2. The bar moves; the new value is stored at once.
  const RewardBarStep bar = AdvanceRewardBar(skinProgress, whiteBabyRescue, target);
  // The raw sum is stored, not the clamped one. Stored 10 with 5 rescued against a target of 12
  // stores 15 while the label stops at 12; the unlock path later replaces 15 with the remainder 3.
  // Storing before the animation ends means the profile has the gain even if the screen goes away
  // midway.
  profile->SetProgressSkinValue(bar.value);
  TweenFill(skinFillImage, bar.fill, kBarDuration);
  engine::Log::Info("amount: " + std::to_string(target));
  CountTo(progressSkinText, skinProgress, bar.shown, target, /*linear*/ false);
  co_await engine::Seconds{kBarDuration};
  // 3. Not full (or nothing to unlock): on to the weapon bar.
  const bool goOn = !bar.full || !skin;
  // The effect is tied to a named skin, so a full bar with no skin left skips it. That bar also
  // keeps its unreduced sum in the profile, since the remainder is stored only on the unlock path.
  if (bar.full && skin) {
    if (SkinsFx* fx = skinFx.get()) fx->TryActive(skin->name);
  }
  if (goOn) {
    // Awaited only without OptimizeReward; otherwise IE_Show starts the weapon step as soon as
    // this coroutine returns.
    if (!ExperimentManager::OptimizeReward) co_await IE_ProgressWeaponUnlock();
    co_return;
  }
  // 4. Full.
  PlaySfx("gift_finish", 1.0f);
  co_await engine::Seconds{1.0f};
  // 5. The unlock.
  if (GameEventController* events = GameEventController::Instance()) events->LogEvent_RewardLoading100(level);
  if (ExperimentManager::OptimizeReward) {
    SetActive(sliderSkin, false);
    SetButtonActive(getSkin, true);
    // The bar was worked out from the target read at the start of this coroutine, so moving the
    // requirement on here does not change the remainder stored below.
    profile->SetSkinRequirementIndex(TavikUtils::AddSaturated(profile->SkinRequirementIndex(), 1));
    profile->ShuffleSkins();
  } else {
    // The skin travels inside a std::any, so the receiver has to cast to the exact type of this
    // member.
    OpenUnlockScene(SceneID::SkinReward, skin);
  }
  // 6. The level's gems once more; the next skin; the carry-over.
  profile->SetCoinAmount(TavikUtils::AddSaturated(profile->CoinAmount(), rewardGem));
  SetText(gemText, std::to_string(profile->CoinAmount()));
  profile->SetRewardSkinIndex(TavikUtils::AddSaturated(profile->RewardSkinIndex(), 1));
  // The skinProgress member still holds the old starting value after this; ShowNextCharacterSkin
  // picks up the carry-over when it next reads the profile.
  profile->SetProgressSkinValue(bar.remainder);
}

engine::Coroutine RewardPopup::IE_ProgressWeaponUnlock() {
  Profile* profile = Profile::Instance();
  if (profile == nullptr) {
    // Even without a profile the closing step has to run, because it is what gives the player a
    // button to leave with.
    co_await IE_CloseStep();
    co_return;
  }
  // 1. Which weapon the bar leads to.
  const bool anyLocked = !profile->GetLockedWeapons().empty();
  PreviewWeaponHolder* holder = previewWeaponHolder.get();
  // Cleared first, so that when no weapon is locked OnRewardWeapon finds null and unlocks nothing.
  weapon = nullptr;
  if (anyLocked) {
    weapon = profile->RewardWeapon();
    if (!weapon) {
      // Weapons are still locked but the profile names none as the reward: the screen leaves as if
      // the decline had been pressed, interstitial included. The return keeps the bar and the
      // closing step from running on a screen that is leaving.
      OnNothankButtonClicked();
      co_return;
    }
    SetActive(unknownWeapon, false);
    if (holder) {
      holder->gameObject().SetActive(true);
      holder->ShowWeapon(weapon->WeaponName(), false);
    }
  } else {
    SetActive(unknownWeapon, true);
    if (holder) holder->gameObject().SetActive(false);
  }
  SetActive(loadingWeapon, true);
  PopIn(loadingWeapon.get(), kPopDuration);
  const int target = profile->WeaponProgressAmount();
  co_await engine::Seconds{kPopDuration};
  // 2. The bar moves; the new value is stored at once.
  const RewardBarStep bar = AdvanceRewardBar(weaponProgress, redmanKill, target);
  // As with the skin bar, the unclamped sum is stored at once. It stays there when the bar is not
  // full or no weapon is locked, and is replaced by the remainder only after an unlock.
  profile->SetProgressWeaponValue(bar.value);
  TweenFill(weaponFillImage, bar.fill, kBarDuration);
  CountTo(progressWeaponText, weaponProgress, bar.shown, target, /*linear*/ true);
  co_await engine::Seconds{kBarDuration};
  // 3.-4. A full bar with a weapon to give.
  if (bar.full && anyLocked) {
    // The weapon pointer is set at this point: locked weapons without a reward weapon have already
    // returned above.
    PlaySfx("gift_finish", 1.0f);
    co_await engine::Seconds{1.0f};
    if (ExperimentManager::OptimizeReward) {
      SetButtonActive(getWeapon, true);
      SetActive(sliderWeapon, false);
      profile->SetWeaponRequirementIndex(TavikUtils::AddSaturated(profile->WeaponRequirementIndex(), 1));
      profile->ShuffleWeapons();
    } else {
      // This only asks for the scene. The coroutine does not wait for it to finish, so the closing
      // step prepares its buttons in the meantime.
      OpenUnlockScene(SceneID::WeaponReward, weapon);
    }
    profile->SetRewardWeaponIndex(TavikUtils::AddSaturated(profile->RewardWeaponIndex(), 1));
    profile->SetProgressWeaponValue(bar.remainder);
  }
  // 5. The closing step.
  co_await IE_CloseStep();
}

engine::Coroutine RewardPopup::IE_CloseStep() {
  Ads* ads = Ads::Instance();
  // All three conditions are needed for the offer. If one fails, the continue button appears in
  // its place, so the player has either the offer or a way on.
  const bool offer = Gameplay::IsBonus && ads != nullptr && ads->RewardedVideoReady();
  SetActive(bonusLevelGroup, offer);
  SetButtonActive(continueButton, !offer);
  if (!offer) {
    if (auto* b = continueButton.get()) PopIn(&b->gameObject(), kPopDuration);
    co_return;
  }
  PopIn(bonusLevelGroup.get(), kPopDuration);
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  // Kept in a member so that taking the offer, leaving or destroying the screen can cancel it. It
  // ignores the time scale and tests rewarded again when it fires, since the video may have been
  // watched in between.
  noThanksTween = engine::tween::DelayedCall(
      *this, 2.0f,
      [self] {
        RewardPopup* p = self.get();
        if (p != nullptr && !p->rewarded) p->SetButtonActive(p->noThanksButtoon, true);
      },
      /*ignoreTimeScale*/ true);
  co_await engine::Seconds{2.0f};
  // A watched video has taken the offer: the decline stays hidden (it would leave before the
  // flight credits the gems).
  if (rewarded) co_return;
  // Repeats what the tween may already have done, which changes nothing, and makes sure the button
  // is active before it pops in.
  SetButtonActive(noThanksButtoon, true);
  if (auto* b = noThanksButtoon.get()) PopIn(&b->gameObject(), kPopDuration);
}

// ---- Five-fold offer and the gem flight ---------------------------------------------------------

void RewardPopup::OnX5ButtonClicked() {
  if (rewarded || leaving_) return;
  // Locked until the video reports back, so repeated presses cannot ask for several videos.
  // OnX5Result unlocks it when the video was not watched.
  if (auto* b = x5GemButton.get()) b->SetInteractable(false);
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  Ads* ads = Ads::Instance();
  if (ads == nullptr) {
    // Goes through the normal result path, so the button disabled above becomes usable again.
    OnX5Result(RewardedVideoState::NotReady);
    return;
  }
  ads->ShowRewardedVideo("x5", [self](RewardedVideoState state) {
    if (RewardPopup* p = self.get()) p->OnX5Result(state);
  });
}

void RewardPopup::OnX5Result(RewardedVideoState state) {
  // An outcome other than Watched gives the button back. A second Watched result also ends here,
  // because rewarded is already set; without that test the gems would be multiplied by 25.
  if (state != RewardedVideoState::Watched || rewarded) {
    if (!rewarded)
      if (auto* b = x5GemButton.get()) b->SetInteractable(true);
    return;
  }
  if (GameEventController* events = GameEventController::Instance()) events->LogEvent_X5BonusClick(level);
  // The effect is the fourth entry, so the list needs at least four before it is indexed.
  if (coinFx.size() > 3)
    if (engine::GameObject* fx = coinFx[3].get()) fx->SetActive(true);
  // 12 gems become 60, which the flight then splits into 20 icons of 3. The flight pays this whole
  // product, not just the extra part.
  rewardGem *= 5;
  SetText(gemRewardText, std::to_string(rewardGem));
  if (engine::ui::Text* t = gemRewardText.get()) {
    t->transform().SetLocalScale(glm::vec3(0.0f));
    engine::tween::Scale(t->transform(), 1.0f, 0.3f);
  }
  // Set before anything is scheduled: IE_CloseStep and the delayed decline both read it to keep
  // the decline button hidden.
  rewarded = true;
  noThanksTween.Kill();
  SetButtonActive(x5GemButton, false);
  // With each way out hidden, the player cannot leave before the credit; IE_CoinFly brings this
  // button back after paying.
  SetButtonActive(continueButton, false);
  SetButtonActive(noThanksButtoon, false);
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  engine::tween::DelayedCall(
      *this, 1.0f,
      [self] {
        RewardPopup* p = self.get();
        if (p == nullptr) return;
        p->SetActive(p->collectFx, true);
        engine::StartSequence(*p, p->IE_CoinFly(20, p->rewardGem), "IE_CoinFly");
      },
      /*ignoreTimeScale*/ true);
}

void RewardPopup::CollectX5Coin() { engine::StartSequence(*this, IE_CoinFly(20, rewardGem), "IE_CoinFly"); }

engine::Coroutine RewardPopup::IE_CoinFly(int gemNumber, int totalGem) {
  const GemFlightPlan plan = PlanGemFlight(gemNumber, totalGem);
  const float radius = Gameplay::IsBonus ? 360.0f : 240.0f;
  auto counted = std::make_shared<int>(0);
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  engine::ui::RectTransform* spawn = gemSpawnPos.get();
  flyingGems_ = 0;
  // A missing spawn point or a failed icon only cuts the animation short. The credit after the
  // loop does not depend on the icons.
  for (int i = 0; spawn != nullptr && i < plan.icons; ++i) {
    engine::GameObject* icon = MakeFlyingGem(*this, spawn->gameObject(), i);
    if (icon == nullptr) break;
    ++flyingGems_;
    // Picks a random point within 240 units of the spawn point, or 360 in a bonus level, so the
    // icons spread out before they gather.
    const glm::vec2 p = world().random().insideUnitCircle() * radius;
    engine::ObjectHandle iconHandle = engine::MakeHandle(icon);
    // The last icon brings the division's rest on top of its share, so a full set adds up to the
    // total: for 35 gems, 19 * 1 + 16 = 35.
    const bool last = i == plan.icons - 1;
    engine::tween::LocalMove(icon->transform(), glm::vec3(p, 0.0f), kFlightOut)
        .SetDelay(kFlightStagger * static_cast<float>(i))
        .OnComplete([self, iconHandle, plan, last, counted, totalGem] {
          RewardPopup* popup = self.get();
          engine::GameObject* o = iconHandle.get();
          if (popup == nullptr || o == nullptr) return;
          engine::ui::RectTransform* wallet = popup->globalGem.get();
          // Keeping the world position avoids a jump when the parent changes. Local zero is then
          // the wallet's own position, which is where the next move ends.
          if (wallet != nullptr) o->transform().SetParent(&wallet->transform(), /*worldPositionStays*/ true);
          engine::tween::LocalMove(o->transform(), glm::vec3(0.0f), kFlightIn)
              .OnComplete([self, iconHandle, plan, last, counted, totalGem] {
                RewardPopup* pp = self.get();
                if (pp == nullptr) return;
                *counted += plan.share + (last && plan.rest > 0 ? plan.rest : 0);
                if (engine::GameObject* go = iconHandle.get()) go->SetActive(false);
                Profile* profile = Profile::Instance();
                SetText(pp->gemText, std::to_string((profile ? profile->CoinAmount() : 0) + *counted));
                SetText(pp->gemRewardText, std::to_string(totalGem - *counted));
              });
        });
  }
  co_await engine::Seconds{plan.creditDelay};
  SetText(gemRewardText, "0");
  if (Profile* profile = Profile::Instance()) {
    // A negative total makes no icons and is credited as 0, so the wallet never shrinks here. The
    // addition saturates instead of overflowing.
    profile->SetCoinAmount(TavikUtils::AddSaturated(profile->CoinAmount(), std::max(totalGem, 0)));
    SetText(gemText, std::to_string(profile->CoinAmount()));
  }
  SetButtonActive(continueButton, true);
}

// ---- Get buttons (only with the optimised reward) ---------------------------------------------

void RewardPopup::OnRewardSkin() {
  Ads* ads = Ads::Instance();
  if (ads == nullptr) return;
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo("skin_reward", [self](RewardedVideoState state) {
    RewardPopup* p = self.get();
    if (p == nullptr) return;
    GameEventController* events = GameEventController::Instance();
    // Watched gives the skin, Closed only logs, and other states leave the button in place for
    // another try.
    if (state == RewardedVideoState::Watched) {
      if (p->skin && events) {
        events->LogEventTakenProgressSkin();
        events->LogEventTakenProgressSkin(p->skin->name);
      }
      p->SetButtonActive(p->getSkin, false);
      p->SetActive(p->sliderSkin, true);
      p->ShowNextCharacterSkin();
      // The unlock uses the skin picked in IE_ProgressSkinUnlock. Refreshing the preview just
      // before does not change that member.
      if (Profile* profile = Profile::Instance(); profile && p->skin) profile->UnlockSkin(p->skin->name, true);
    } else if (state == RewardedVideoState::Closed && p->skin && events) {
      events->LogEventWatchProgressSkin();
      events->LogEventWatchProgressSkin(p->skin->name);
    }
  });
}

void RewardPopup::OnRewardWeapon() {
  Ads* ads = Ads::Instance();
  if (ads == nullptr) return;
  engine::ComponentHandle<RewardPopup> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo("skin_reward", [self](RewardedVideoState state) {
    RewardPopup* p = self.get();
    if (p == nullptr) return;
    GameEventController* events = GameEventController::Instance();
    Profile* profile = Profile::Instance();
    std::shared_ptr<const WeaponData> next = profile ? profile->NextWeapon() : nullptr;
    const std::string nextName = next ? next->WeaponName() : std::string();
    if (state == RewardedVideoState::Watched) {
      if (events) {
        events->LogEventTakenProgressWeapon();
        events->LogEventTakenProgressWeapon(nextName);
      }
      p->SetButtonActive(p->getWeapon, false);
      p->SetActive(p->sliderWeapon, true);
      p->ShowNextWeaponSkin();
      // The weapon member was chosen when the bar ran and is not touched by the preview refresh
      // above.
      if (profile && p->weapon) profile->UnlockWeapon(p->weapon->WeaponName());
    } else if (state == RewardedVideoState::Closed && events) {
      events->LogEventWatchProgressWeapon();
      events->LogEventWatchProgressWeapon(nextName);
    }
  });
}

// ---- Leaving -----------------------------------------------------------------------------------

void RewardPopup::OnContinueButtonClicked() {
  // Tested before the ad as well as in Continue, so a second press while leaving does not ask for
  // another interstitial.
  if (leaving_) return;
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial({}, "reward_continue");
  CollectCoinAndCointinue();
}

void RewardPopup::OnNothankButtonClicked() {
  if (leaving_) return;
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial({}, "reward_nothank");
  CollectCoinAndCointinue();
}

void RewardPopup::CollectCoinAndCointinue() {
  noThanksTween.Kill();
  Continue();
}

void RewardPopup::Continue() {
  // Left once: a second press while the shield rises would open the next screen twice.
  if (leaving_) return;
  leaving_ = true;
  PlaySfx("confirm", 1.0f);
  // Captures nothing from the popup, because the loading shield runs it later, when the screen may
  // be gone. Singletons are looked up again at that moment.
  auto leave = [] {
    SceneManager* sm = Screens();
    if (sm == nullptr) return;
    Profile* profile = Profile::Instance();
    const int keys = profile ? profile->KeyAmount() : 0;
    bool bonusOffer = false;
    // Three or more keys rule out the bonus offer and lead to the chest room; with two or fewer,
    // the offer needs both the experiment and a bonus level. In the remaining cases Gameplay opens
    // directly.
    if (ExperimentManager::WatchAdsToPlayBonus && keys <= 2 && profile != nullptr) {
      AssetManager* assets = AssetManager::Instance();
      bonusOffer = assets != nullptr && assets->IsBonusLevel();
    }
    if (bonusOffer) {
      // The level moves on before Gameplay opens, so the scene under the offer popup starts with
      // the new number already stored.
      profile->SetLevel(TavikUtils::AddSaturated(profile->Level(), 1));
      sm->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
      sm->OpenPopup(SceneID::BonusLevelPopup);
    } else if (keys > 2) {
      sm->OpenScene(SceneID::ChestRoom, {}, SceneOpenType::Additive);
    } else {
      sm->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
    }
    sm->CloseScene(SceneID::Reward);
  };
  // Without a scene manager the lambda is called directly and returns at its first check.
  if (SceneManager* sm = Screens()) sm->ShowLoading(false, 1.0f, leave);
  else leave();
}

// ---- Helpers -------------------------------------------------------------------------

void RewardPopup::OpenUnlockScene(SceneID id, std::any data) {
  if (SceneManager* sm = Screens()) {
    // Id and data are copied into the lambda because it runs after this call has returned.
    sm->ShowLoading(false, 1.0f, [id, data] {
      if (SceneManager* now = Screens()) now->OpenScene(id, data, SceneOpenType::Additive);
    });
    return;
  }
  // No screen manager (a bare test world): nothing can open; hand back as declined.
  if (id == SceneID::SkinReward && skinRewardCompleteAction) skinRewardCompleteAction();
  if (id == SceneID::WeaponReward && weaponRewardCompleteAction) weaponRewardCompleteAction();
}

void RewardPopup::PlaySfx(std::string_view key, float volume) {
  // Raised whether or not a sound manager exists, so listeners learn of each sound even when
  // nothing can play it.
  OnSfx.Raise(key, volume);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(std::string(key), volume);
}

void RewardPopup::PopIn(engine::GameObject* object, float duration) {
  if (object == nullptr) return;
  engine::Transform& t = object->transform();
  // A scale tween still running on this transform would fight the new one, so it is ended before
  // the scale drops to zero. OutBack then overshoots full size slightly before settling at 1.
  engine::tween::Kill(&t);
  t.SetLocalScale(glm::vec3(0.0f));
  engine::tween::Scale(t, 1.0f, duration).SetEase(engine::Ease::OutBack);
}

void RewardPopup::SetActive(const engine::ObjectHandle& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

void RewardPopup::SetButtonActive(const engine::ComponentHandle<engine::ui::Button>& button, bool active) {
  // Switches the button's whole object, so its label and picture go with it; a missing button is
  // ignored.
  if (engine::ui::Button* b = button.get()) b->gameObject().SetActive(active);
}

// ---- Registration ------------------------------------------------------------------------------

void RegisterRewardComponents(engine::Registry& registry) { registry.AddComponent<RewardPopup>("RewardPopup"); }

}  // namespace Tavik
