/*
 * Runs what the lose popups have in common between being made, opened and left. OnCreate builds
 * the widgets once and passes the remaining pointers to TakeView; each enabling clears the leaving
 * flag and then lets Opening() pick the shared steps it wants. Level and counters come from the
 * Profile and the arithmetic from LoseRules, so the code here mostly turns answers into active or
 * inactive objects. Tween and video callbacks hold handles and resolve them again when they fire,
 * because the popup may be gone by then.
 */
#include "meta/lose/lose_popup_base.h"

#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "framework/assets/asset_manager.h"
#include "framework/audio/sound_manager.h"
#include "framework/core/tavik_utils.h"
#include "framework/services/game_event_controller.h"
#include "framework/profile/profile.h"
#include "framework/services/ads.h"
#include "level/control/gameplay.h"
#include "meta/lose/lose_rules.h"
#include "meta/lose/lose_view.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

engine::GameObject* Child(engine::GameObject* o, std::size_t index) {
  if (o == nullptr || index >= o->childCount()) return nullptr;
  return &o->transform().GetChild(index)->gameObject();
}

// A null object or an index past the last child is skipped, so callers can pass dots without
// checking them.
void SetChildActive(engine::GameObject* o, std::size_t index, bool active) {
  if (engine::GameObject* c = Child(o, index)) c->SetActive(active);
}

// The avatar's icon name: the last part of its resource id ("ui/icons/boss_2" -> "boss_2").
std::string AvatarIcon(const engine::ResourceRef& ref) {
  const std::string& id = ref.id;
  const auto slash = id.find_last_of('/');
  return slash == std::string::npos ? id : id.substr(slash + 1);
}

}  // namespace

LosePopupBase::LosePopupBase() = default;
LosePopupBase::~LosePopupBase() = default;

void LosePopupBase::OnCreate() {
  TakeView(BuildLoseView(*this));
}

void LosePopupBase::OnEnable() {
  leaving_ = false;
  Opening();
}

// A closed popup goes back to the pool, so the loop, the spinner and a marker wait still pending
// are ended here; otherwise they would carry over into the next opening.
void LosePopupBase::OnDisable() {
  StopAdsLoop();
  spinner_.Kill();
  markerDelay_.Kill();
  OnSound.Raise("level fail off");
  if (SoundManager* sound = SoundManager::CachedInstance()) sound->StopMusic4();
}

bool LosePopupBase::BeginLeaving() {
  if (leaving_) return false;
  // Cleared again only in OnEnable. ShowVideo reads it too, so a video that ends after another way
  // out was taken does not run its handler.
  leaving_ = true;
  return true;
}

// Without a profile the level is 0, which LoseRules::ChapterPlace treats like level 1 (place 0).
int LosePopupBase::ProfileLevel() {
  Profile* profile = Profile::Instance();
  return profile != nullptr ? profile->Level() : 0;
}

// A missing Gameplay or Profile counts as 0 gems; with neither, only a price of 0 or less is
// covered.
bool LosePopupBase::CheckAffordable(int gem) {
  Gameplay* gp = Gameplay::Instance();
  Profile* profile = Profile::Instance();
  return LoseRules::Affordable(gp != nullptr ? gp->CoinEarnedAmount : 0, profile != nullptr ? profile->CoinAmount() : 0,
                               gem);
}

// ---- Chapter dots ------------------------------------------------------------------------------

void LosePopupBase::SetDotHightLight(engine::GameObject* dot, bool active, bool pass, bool isBoss) {
  // Child 0, the base picture, is left alone. The indices follow the order in which MakeChapter
  // creates a dot's children.
  SetChildActive(dot, 1, pass);
  SetChildActive(dot, 2, active);
  SetChildActive(dot, 3, active || isBoss);
}

void LosePopupBase::InitProgress() {
  const int level = ProfileLevel();
  // Asking for listStep.size() dots keeps dots[i] valid for each i in the loop below.
  const std::vector<LoseRules::Dot> dots = LoseRules::ChapterDots(level, static_cast<int>(listStep.size()));
  for (std::size_t i = 0; i < listStep.size(); ++i) {
    engine::GameObject* dot = listStep[i].get();
    if (dot == nullptr) continue;
    dot->SetActive(dots[i].shown);
    SetDotHightLight(dot, dots[i].current, dots[i].passed, false);
    // Has to follow SetDotHightLight, which writes child 3 too; the marker value from the rules is
    // the one that stands.
    SetChildActive(dot, 3, dots[i].marker);
  }
  // With no AssetManager or no avatar the images keep the sprite they already have.
  std::optional<engine::ResourceRef> avatar;
  if (AssetManager* assets = AssetManager::Instance()) avatar = assets->GetBossAvatar();
  for (auto& h : bossAvatarsShow)
    if (engine::ui::Image* im = h.get(); im != nullptr && avatar) im->SetSprite(MetaUi::Icon(AvatarIcon(*avatar)));
}

void LosePopupBase::ScheduleMarkerMove() {
  engine::ComponentHandle<LosePopupBase> self = engine::MakeHandle(this);
  markerDelay_ = engine::tween::DelayedCall(
      *this, 1.0f,
      [self] {
        LosePopupBase* p = self.get();
        if (p == nullptr || p->listStep.empty()) return;
        // The level is read when the wait ends, not when it was scheduled. MarkerDot stays within
        // the list only because the empty list was turned away above. Level 8, for example, has
        // place 2, so the marker of dot 2 travels to dot 0.
        const int k = LoseRules::MarkerDot(ProfileLevel(), static_cast<int>(p->listStep.size()));
        engine::GameObject* marker = Child(p->listStep[static_cast<std::size_t>(k)].get(), 3);
        engine::GameObject* target = Child(p->listStep.front().get(), 3);
        if (marker == nullptr || target == nullptr) return;
        // The marker gets its own handle, since it has to be looked up again when the move ends;
        // OnMarkerMoved may therefore receive nullptr.
        engine::ObjectHandle moved = engine::MakeHandle(marker);
        engine::tween::Move(marker->transform(), target->transform().position(), 1.0f).OnComplete([self, moved] {
          if (LosePopupBase* q = self.get()) q->OnMarkerMoved(moved.get());
        });
      },
      /*ignoreTimeScale*/ true);
}

// ---- Video button ------------------------------------------------------------------------------

void LosePopupBase::StartAdsLoop() {
  // Stopping first means a second call replaces the running loop instead of adding another one.
  StopAdsLoop();
  CheckAdsReviveLoop = engine::StartSequence(*this, IECheckAdsReviveButton(), "IECheckAdsReviveButton");
}

void LosePopupBase::StopAdsLoop() { CheckAdsReviveLoop.Stop(); }

// Has no end of its own and runs until StopAdsLoop. The first check is immediate, then one follows
// each second, so a video that becomes ready 0.3 s after a check unlocks the button 0.7 s later. A
// missing Ads service counts as not ready.
engine::Coroutine LosePopupBase::IECheckAdsReviveButton() {
  for (;;) {
    Ads* ads = Ads::Instance();
    const bool ready = ads != nullptr && ads->RewardedVideoReady();
    // Switches off the image component, not its object: the spinner is a child of that object and
    // would disappear with it.
    if (engine::ui::Image* icon = adsReviveIcon.get()) icon->SetEnabled(ready);
    if (engine::ui::Button* b = adsReviveButton.get()) b->SetInteractable(ready);
    if (engine::Animator* a = adsReviveAnimator.get()) a->SetEnabled(ready);
    if (engine::GameObject* spinner = loadingAdsIcon.get()) spinner->SetActive(!ready);
    co_await engine::Seconds{1.0f};
  }
}

void LosePopupBase::StartSpinner() {
  spinner_.Kill();
  engine::GameObject* spinner = loadingAdsIcon.get();
  if (spinner == nullptr) return;
  // Starts each spin from the same angle; a killed tween leaves the object wherever it had turned
  // to.
  spinner->transform().SetLocalEulerAngles(glm::vec3(0.0f));
  // FastBeyond360 goes the long way round to -359.9 instead of taking the short way of 0.1
  // degrees. The restart at 0 then skips only that 0.1, and the linear ease keeps the speed even
  // across it.
  spinner_ = engine::tween::LocalRotate(spinner->transform(), glm::vec3(0.0f, 0.0f, -359.9f), 1.5f, engine::RotateMode::FastBeyond360)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void LosePopupBase::ShowVideo(const char* place, std::function<void()> onWatched) {
  if (leaving_) return;
  Ads* ads = Ads::Instance();
  if (ads == nullptr) return;
  engine::ComponentHandle<LosePopupBase> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo(place, [self, onWatched = std::move(onWatched)](RewardedVideoState state) {
    LosePopupBase* p = self.get();
    // Checked again because the popup can be destroyed, or left through another button, while the
    // video plays.
    if (p == nullptr || state != RewardedVideoState::Watched || p->leaving_) return;
    onWatched();
  });
}

// ---- Small helpers -----------------------------------------------------------------------------

void LosePopupBase::PopIn(engine::GameObject* object, float delay) {
  if (object == nullptr) return;
  engine::Transform& t = object->transform();
  // A pop still running from an earlier call would otherwise go on writing the same scale. The
  // object then stays at 0 through the delay.
  engine::tween::Kill(&t);
  t.SetLocalScale(glm::vec3(0.0f));
  engine::tween::Scale(t, 1.0f, 0.5f).SetDelay(delay).SetEase(engine::Ease::OutBack);
}

// A count of 0 or less hides them all, and one above the list's size shows them all.
void LosePopupBase::ShowUnitIcons(int count) {
  for (std::size_t i = 0; i < blueMans.size(); ++i) SetActive(blueMans[i], static_cast<int>(i) < count);
}

void LosePopupBase::PlayJingle() {
  OnSound.Raise("level fail");
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic4();
}

void LosePopupBase::CountFailSceneRevive(bool byVideo) {
  Profile* profile = Profile::Instance();
  if (profile == nullptr) return;
  const int L = ProfileLevel();
  const int byKind = TavikUtils::AddSaturated(byVideo ? profile->FailSceneReviveByAdsCount() : profile->FailSceneReviveByGemCount(), 1);
  if (byVideo) profile->SetFailSceneReviveByAdsCount(byKind);
  else profile->SetFailSceneReviveByGemCount(byKind);
  // The events carry the kind's count with this revive included but the overall count without it:
  // a first revive, made by video, sends 1 and 0. This is why the overall count is raised only
  // afterwards.
  if (GameEventController* events = GameEventController::Instance()) {
    events->LogEventNumberReviveClick(L, fail, profile->FailSceneReviveCount());
    if (byVideo) events->LogEventNumberReviveClickByAdsSuccess(L, fail, profile->FailSceneReviveCount(), byKind);
    else events->LogEventNumberReviveClickByGemSuccess(L, fail, profile->FailSceneReviveCount(), byKind);
  }
  profile->SetFailSceneReviveCount(TavikUtils::AddSaturated(profile->FailSceneReviveCount(), 1));
}

void LosePopupBase::SetActive(const engine::ObjectHandle& o, bool active) {
  if (engine::GameObject* g = o.get()) g->SetActive(active);
}

// The `true` includes inactive objects, so the caption is found while the button is hidden.
engine::ui::Text* LosePopupBase::FirstText(engine::ui::Button* button) {
  return button != nullptr ? button->gameObject().GetComponentInChildren<engine::ui::Text>(true) : nullptr;
}

void LosePopupBase::SetButtonShown(const engine::ComponentHandle<engine::ui::Button>& b, bool shown) {
  if (engine::ui::Button* button = b.get()) button->gameObject().SetActive(shown);
}

// activeSelf is the button's own switch; a hidden parent does not make this false.
bool LosePopupBase::ButtonShown(const engine::ComponentHandle<engine::ui::Button>& b) {
  engine::ui::Button* button = b.get();
  return button != nullptr && button->gameObject().activeSelf();
}

}  // namespace Tavik
