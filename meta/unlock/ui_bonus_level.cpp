/*
 * Builds a popup in code that offers a bonus level in return for a rewarded video. OnCreate makes
 * the widgets, OnStart fills in the picture and grows the buttons, and a watched video or a
 * refusal closes the popup. Both ways out share leaving_, so the first one taken blocks the other.
 */
#include "meta/unlock/ui_bonus_level.h"

#include <glm/vec3.hpp>

#include "framework/assets/asset_manager.h"
#include "framework/core/tavik_utils.h"
#include "framework/profile/profile.h"
#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/log.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

using namespace MetaUi;

// The popup is meant for one showing: nothing here sets leaving_ back to false, so a reused one
// would ignore both buttons.
UIBonusLevel::UIBonusLevel() { aliveAfterClose = false; }

void UIBonusLevel::OnCreate() {
  engine::GameObject& canvas = *MakeCanvas(gameObject());
  engine::GameObject* panel = Node(canvas, "Panel", kCentre, {640.0f, 900.0f}, {0.0f, 0.0f});
  AddPanel(*panel, kPanel, /*raycast*/ true);
  auto& pop = panel->AddComponent<PopupPoppingAnimation>();
  // The casts to the base types make MakeHandle produce handles of the types these fields hold.
  pop.popup = engine::MakeHandle(static_cast<Popup*>(this));
  animation = engine::MakeHandle(static_cast<PopupAnimation*>(&pop));
  engine::GameObject* title = Node(*panel, "Title", kTop, {600.0f, 90.0f}, {0.0f, -70.0f});
  AddText(*title, "BONUS LEVEL!", 60.0f, kGold);
  engine::GameObject* frame = Node(*panel, "Capture", kTop, {520.0f, 420.0f}, {0.0f, -360.0f});
  AddPanel(*frame, kBarBack);
  engine::GameObject* picture = Node(*frame, "Picture", kCentre, {480.0f, 380.0f}, {0.0f, 0.0f});
  capture = engine::MakeHandle(&AddImage(*picture, "gem", kWhite));
  playButton = engine::MakeHandle(
      &AddButton(*panel, "Play", kBottom, {440.0f, 130.0f}, {0.0f, 210.0f}, kGreen, "PLAY", "video"));
  nothankButton = engine::MakeHandle(&AddTextButton(*panel, "NoThanks", kBottom, {360.0f, 70.0f}, {0.0f, 80.0f}, "No, thanks"));
  Bind(playButton, *this, &UIBonusLevel::OnPlayClick);
  Bind(nothankButton, *this, &UIBonusLevel::OnNothankClick);
}

// The picture is optional: with an empty id or an exception the "gem" image from OnCreate stays
// and the buttons still appear.
void UIBonusLevel::OnStart() {
  if (AssetManager* assets = AssetManager::Instance()) {
    try {
      const engine::ResourceRef picture = assets->GetCapture();
      if (!picture.id.empty())
        if (engine::ui::Image* im = capture.get()) {
          // Keeps the part after the last slash: "a/b/c" gives "c", and an id without a slash is
          // used whole.
          const auto slash = picture.id.find_last_of('/');
          im->SetSprite(Icon(slash == std::string::npos ? picture.id : picture.id.substr(slash + 1)));
        }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("UIBonusLevel: no bonus level picture: ") + e.what());
    }
  }
  // Both start at zero size. Play is full after 1 s, while the refusal starts growing at 2 s and
  // is full at 3 s.
  for (engine::ui::Button* b : {playButton.get(), nothankButton.get()})
    if (b != nullptr) b->transform().SetLocalScale(glm::vec3(0.0f));
  if (engine::ui::Button* b = playButton.get()) engine::tween::Scale(b->transform(), 1.0f, 1.0f).SetEase(engine::Ease::InQuad);
  if (engine::ui::Button* b = nothankButton.get())
    engine::tween::Scale(b->transform(), 1.0f, 1.0f).SetDelay(2.0f).SetEase(engine::Ease::InQuad);
}

void UIBonusLevel::OnPlayClick() {
  if (leaving_) return;
  Ads* ads = Ads::Instance();
  if (ads == nullptr) return;
  engine::ComponentHandle<UIBonusLevel> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo("watch_ads_to_play_bonus", [self](RewardedVideoState state) {
    if (UIBonusLevel* p = self.get()) p->OnPlayResult(state);
  });
}

// leaving_ is tested again because the popup may have been refused while the video ran. An
// unwatched video changes nothing, so Play can be pressed again.
void UIBonusLevel::OnPlayResult(RewardedVideoState state) {
  if (state != RewardedVideoState::Watched || leaving_) return;
  leaving_ = true;
  // Lowered before Gameplay is reloaded, so the reloaded scene finds the new value: level 8
  // becomes 7.
  if (Profile* profile = Profile::Instance()) profile->SetLevel(TavikUtils::AddSaturated(profile->Level(), -1));
  if (SceneManager* sm = SceneManager::Instance()) {
    sm->ReloadScene(SceneID::Gameplay);
    sm->CloseScene(SceneID::Home);
    sm->ClosePopup();
  }
}

void UIBonusLevel::OnNothankClick() {
  if (leaving_) return;
  leaving_ = true;
  if (SceneManager* sm = SceneManager::Instance()) sm->ClosePopup();
}

}  // namespace Tavik
