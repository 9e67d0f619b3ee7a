/*
 * Runs an offer scene from opening to hand-back. The shared base builds the view, wires the
 * buttons and times what appears; the skin and weapon classes supply the offer, the grant, the
 * decline step and the final callback. The ads button leads to a rewarded video whose result comes
 * back through OnVideoResult, while accept and no-thanks both end in Continue. The flags watched
 * and contined gate these handlers, so a scene grants at most once and leaves at most once.
 * Delayed callbacks hold a handle to the scene and resolve it again when they run, because the
 * scene may be gone by then.
 */
#include "meta/unlock/unlock_scene.h"

#include <string>

#include "framework/audio/sound_manager.h"
#include "framework/core/dev_build.h"
#include "framework/core/layers.h"
#include "framework/core/tavik_utils.h"
#include "framework/device/utils.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "meta/reward/reward_popup.h"
#include "meta/unlock/ui_bonus_level.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/data/resource_id.h"
#include "platform/input/input.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

namespace {

GameEventController* Events() { return GameEventController::Instance(); }

// A handle that resolves to nothing is skipped, so callers need no check of their own.
void Show(const engine::ObjectHandle& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
void ShowButton(const engine::ComponentHandle<engine::ui::Button>& b, bool shown) {
  if (engine::ui::Button* button = b.get()) button->gameObject().SetActive(shown);
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------------

UnlockScene::UnlockScene() { aliveAfterClose = false; }

void UnlockScene::OnCreate() {
  // The view must come first: Bind, Show and SetUp all work through handles that it fills, and
  // with empty handles they would quietly do nothing.
  BuildUnlockView(*this);
  // 1. Buttons; the reward heading; no-thanks and accept wait.
  MetaUi::Bind(adsButton, *this, &UnlockScene::OnAdsButtonClicked);
  MetaUi::Bind(noThanksButton, *this, &UnlockScene::NoThanksButtonClicked);
  MetaUi::Bind(acceptButton, *this, &UnlockScene::Continue);
  Show(labelReward, true);
  Show(labelCongrats, false);
  ShowButton(noThanksButton, false);
  ShowButton(acceptButton, false);
  // 2. The shield that covered the opening goes.
  if (SceneManager* sm = SceneManager::Instance()) sm->HideLoading();
  // 3.-4. The scene's own set-up.
  SetUp();
  // One full turn takes 8 s, which is 45 degrees a second. FastBeyond360 keeps the whole turn
  // instead of the shortest way round, which would be no movement at all. Linear easing with a
  // restart hides the seam, since -360 degrees looks the same as 0.
  if (engine::GameObject* t = turntable.get())
    engine::tween::LocalRotate(t->transform(), glm::vec3(0.0f, 0.0f, -360.0f), 8.0f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void UnlockScene::OnStart() { engine::StartSequence(*this, IE_ShowNoThanks(), "IE_ShowNoThanks"); }

engine::Coroutine UnlockScene::IE_ShowNoThanks() {
  co_await engine::Seconds{2.0f};
  // Checked after the wait, because a video watched within the 2 s has already hidden this button
  // and it must not come back.
  if (!watched) ShowButton(noThanksButton, true);
}

void UnlockScene::OnEnable() {
  // The handle is kept so that OnDisable can cancel a start still pending; a scene disabled after
  // 0.1 s then never starts the track.
  music_ = engine::tween::DelayedCall(
      *this, 0.2f,
      [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic2();
      },
      /*ignoreTimeScale*/ true);
}

void UnlockScene::OnDisable() {
  // Cancel before stopping, or the delayed call could start the music after the scene was
  // disabled.
  music_.Kill();
  if (SoundManager* sound = SoundManager::CachedInstance()) sound->StopMusic2();
}

void UnlockScene::OnAdsButtonClicked() {
  if (watched || contined) return;
  Ads* ads = Ads::Instance();
  if (ads == nullptr) return;
  engine::ComponentHandle<UnlockScene> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo("skin_reward", [self](RewardedVideoState state) {
    if (UnlockScene* s = self.get()) s->OnVideoResult(state);
  });
}

void UnlockScene::OnVideoResult(RewardedVideoState state) {
  // Closed reports an abandoned video. After a Watched result it is ignored, so one video counts
  // either as taken or as closed, not both.
  if (state == RewardedVideoState::Closed) {
    if (!watched) OnClosed();
    return;
  }
  if (state != RewardedVideoState::Watched || watched || contined) return;
  // Set before OnWatched and the timers, so a repeated Watched result finds the flag and cannot
  // grant or schedule twice.
  watched = true;
  ShowButton(adsButton, false);
  ShowButton(noThanksButton, false);
  OnWatched();
  engine::ComponentHandle<UnlockScene> self = engine::MakeHandle(this);
  // The second delay starts inside the first, so accept appears 0.5 + 2.5 = 3 s after the grant.
  // Until then none of the three buttons shows. The handle is resolved at each stage, as the scene
  // can go between them.
  engine::tween::DelayedCall(
      *this, 0.5f,
      [self] {
        UnlockScene* s = self.get();
        if (s == nullptr) return;
        Show(s->confetiFx, true);
        Show(s->labelReward, false);
        Show(s->labelCongrats, true);
        engine::tween::DelayedCall(
            *s, 2.5f,
            [self] {
              if (UnlockScene* t = self.get()) ShowButton(t->acceptButton, true);
            },
            /*ignoreTimeScale*/ true);
      },
      /*ignoreTimeScale*/ true);
}

void UnlockScene::NoThanksButtonClicked() {
  if (watched || contined) return;
  // Decline runs before the ad since it supplies the placement name, and in the weapon scene it
  // also moves the profile on. Continue follows as soon as the ad call returns, and also when
  // there is no Ads instance.
  const char* place = Decline();
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial({}, place);
  Continue();
}

void UnlockScene::Continue() {
  if (contined) return;
  contined = true;
  OnSfx.Raise("confirm", 1.0f);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("confirm", 1.0f);
  // Read now, while the scene surely exists: the leave step runs later and may not touch members
  // without resolving the handle.
  const SceneID id = Id();
  engine::ComponentHandle<UnlockScene> self = engine::MakeHandle(this);
  auto leave = [self, id] {
    SceneManager* now = SceneManager::Instance();
    if (now != nullptr) {
      now->CloseScene(id);
      now->HideLoading();
    }
    // CloseScene may already have destroyed the scene. The hand-back is then called straight from
    // the static RewardPopup callbacks, chosen by the saved id, so the reward screen is told
    // either way.
    if (UnlockScene* s = self.get()) s->HandBack();
    else if (id == SceneID::SkinReward && RewardPopup::skinRewardCompleteAction) RewardPopup::skinRewardCompleteAction();
    else if (id == SceneID::WeaponReward && RewardPopup::weaponRewardCompleteAction) RewardPopup::weaponRewardCompleteAction();
  };
  // Without a scene manager there is no shield to wait for, so the hand-back happens at once.
  if (SceneManager* sm = SceneManager::Instance()) sm->ShowLoading(false, 1.0f, leave);
  else leave();
}

// ---- Skin --------------------------------------------------------------------------------------

void UISkinReward::SetUp() {
  // Raised as the offer opens, not on the grant, so a declined offer counts as well.
  if (Profile* profile = Profile::Instance())
    profile->SetSkinRequirementIndex(TavikUtils::AddSaturated(profile->SkinRequirementIndex(), 1));
  if (SkinController* model = skinController.get()) Utils::SetLayerRecursively(model->gameObject(), Layers::UI);
}

void UISkinReward::Init(const std::any& data) {
  if (Profile* profile = Profile::Instance()) profile->ShuffleSkins();
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type must
  // match exactly: a std::shared_ptr<SkinData> without the const counts as no offer.
  const auto* offered = std::any_cast<std::shared_ptr<const SkinData>>(&data);
  skin = offered != nullptr ? *offered : nullptr;
  SkinController* model = skinController.get();
  if (model != nullptr) {
    if (skin) MetaUi::ShowSkinPicture(*model, *skin);
    else model->SetSkin(nullptr);  // logs the missing skin
  }
  // Without a skin nothing is logged here, and OnWatched and OnClosed return early for the same
  // reason.
  if (!skin) return;
  // Each step is logged as a pair, once bare and once with the item's name; keep both calls
  // together when adding a step.
  if (GameEventController* events = Events()) {
    events->LogEventShowProgressSkin();
    events->LogEventShowProgressSkin(skin->name);
  }
}

void UISkinReward::OnWatched() {
  if (!skin) return;
  if (GameEventController* events = Events()) {
    events->LogEventTakenProgressSkin();
    events->LogEventTakenProgressSkin(skin->name);
  }
  if (Profile* profile = Profile::Instance()) profile->UnlockSkin(skin->name, true);
}

void UISkinReward::OnClosed() {
  if (!skin) return;
  if (GameEventController* events = Events()) {
    events->LogEventWatchProgressSkin();
    events->LogEventWatchProgressSkin(skin->name);
  }
}

const char* UISkinReward::Decline() { return "loading100_nothank"; }

void UISkinReward::HandBack() {
  if (RewardPopup::skinRewardCompleteAction) RewardPopup::skinRewardCompleteAction();
}

// ---- Weapon ------------------------------------------------------------------------------------

std::string WeaponPreviewId(const std::string& id) {
  // Only a plain name may pass, so the built path stays inside Preview3D: "Axe" becomes
  // "Preview3D/AxePreview", while "a/b" or ".." gives an empty result. No loaded content also
  // gives an empty result.
  if (id.empty() || id.find('/') != std::string::npos || id.find('\\') != std::string::npos ||
      id.find("..") != std::string::npos || id.find('\0') != std::string::npos)
    return {};
  const std::string resource = "Preview3D/" + id + "Preview";
  engine::Content* content = engine::Content::Current();
  if (content == nullptr || content->Find(resource) == nullptr) return {};
  return resource;
}

void UIWeaponReward::SetUp() {
  Profile* profile = Profile::Instance();
  weapon = profile != nullptr ? profile->NextWeapon() : nullptr;
  if (!weapon) {
    engine::Log::Error("Not found next weapon");
    return;
  }
  const std::string id = weapon->WeaponName();
  engine::GameObject* holder = nullptr;
  // BuildUnlockView puts "Holder" as the first child of this object; with no child the object
  // itself carries the preview.
  if (engine::GameObject* r = rotate.get()) holder = r->childCount() > 0 ? r->GetChild(0) : r;
  engine::GameObject* made = nullptr;
  // The id check serves as a gate; the loader is given the weapon's name, not the checked path.
  // Any failure leaves made null and ends in the error below, before the requirement index is
  // raised.
  if (!WeaponPreviewId(id).empty() && holder != nullptr) made = WeaponController::LoadWeaponPreview(id, holder);
  if (made == nullptr) {
    engine::Log::Error("Not found preview " + id);
    return;
  }
  preview = engine::MakeHandle(made);
  Utils::SetLayerRecursively(*made, Layers::UI);
  if (GameEventController* events = Events()) {
    events->LogEventShowProgressWeapon();
    events->LogEventShowProgressWeapon(id);
  }
  if (profile != nullptr)
    profile->SetWeaponRequirementIndex(TavikUtils::AddSaturated(profile->WeaponRequirementIndex(), 1));
}

void UIWeaponReward::Init(const std::any&) {
  if (Profile* profile = Profile::Instance()) profile->ShuffleWeapons();
}

void UIWeaponReward::OnUpdate() {
  // Developer shortcut: N moves the next-weapon index on.
  if (DevBuild::Enabled() && engine::Input::GetKeyDown(engine::KeyCode::N))
    if (Profile* profile = Profile::Instance()) profile->SkipWeapon();
}

void UIWeaponReward::OnWatched() {
  Profile* profile = Profile::Instance();
  // Without a profile next is null too, so past the check below profile can be used without
  // another test.
  std::shared_ptr<const WeaponData> next = profile != nullptr ? profile->NextWeapon() : nullptr;
  if (!next) return;
  if (GameEventController* events = Events()) {
    events->LogEventTakenProgressWeapon();
    events->LogEventTakenProgressWeapon(next->WeaponName());
  }
  profile->UnlockWeapon(next->WeaponName());
}

void UIWeaponReward::OnClosed() {
  Profile* profile = Profile::Instance();
  std::shared_ptr<const WeaponData> next = profile != nullptr ? profile->NextWeapon() : nullptr;
  // Unlike the skin scene, this logs even with no next weapon, then with an empty name.
  if (GameEventController* events = Events()) {
    events->LogEventWatchProgressWeapon();
    events->LogEventWatchProgressWeapon(next ? next->WeaponName() : std::string());
  }
}

const char* UIWeaponReward::Decline() {
  // Moves the profile past the declined weapon; the skin scene's decline leaves the profile alone.
  if (Profile* profile = Profile::Instance()) profile->SkipWeapon();
  return "reward_weapon_nothank";
}

void UIWeaponReward::HandBack() {
  if (RewardPopup::weaponRewardCompleteAction) RewardPopup::weaponRewardCompleteAction();
}

void RegisterUnlockComponents(engine::Registry& registry) {
  registry.AddComponent<UISkinReward>("UISkinReward");
  registry.AddComponent<UIWeaponReward>("UIWeaponReward");
  registry.AddComponent<UIBonusLevel>("UIBonusLevel");
}

}  // namespace Tavik
