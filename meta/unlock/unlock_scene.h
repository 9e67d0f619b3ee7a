#pragma once
// The two unlock scenes that a full progress bar of the reward screen opens over it:
//   UISkinReward   (SceneID::SkinReward, data: the std::shared_ptr<const SkinData> on offer)
//   UIWeaponReward (SceneID::WeaponReward, data not read: the profile's next weapon)
// Each grants its item for a rewarded video ("skin_reward") or is declined (no-thanks, shown
// 2 s after the offer), then leaves once: "confirm", the loading shield, the scene closed and
// the reward screen's hand-back (RewardPopup::skinRewardCompleteAction / weaponRewardCompleteAction).
// After a watched video the congratulations show 0.5 s later (confetti), the accept button 2.5 s
// after that; no-thanks is then ignored. Opening a scene raises the profile's requirement index
// of its kind (the weapon scene only with a weapon and its preview to show). Both play music
// track 2 from 0.2 s after they are enabled until they are disabled.
//
// UnlockScene holds what both share; the widgets are made in code when created
// (BuildUnlockView). Both are destroyed when closed (aliveAfterClose off).
// Timing: the 2 s before no-thanks run on scaled time; the music delay and the steps after a
// grant on real time. Main thread only.
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "framework/screens/scene_base.h"
#include "framework/services/ads_types.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween.h"

namespace engine {
class Registry;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace Tavik {

struct SkinData;
struct WeaponData;
class SkinController;

class UnlockScene : public Scene {
 public:
  UnlockScene();

  engine::ComponentHandle<engine::ui::Button> adsButton;
  engine::ComponentHandle<engine::ui::Button> noThanksButton;
  engine::ObjectHandle confetiFx;
  bool watched = false;
  engine::ObjectHandle labelReward;
  engine::ObjectHandle labelCongrats;
  engine::ComponentHandle<engine::ui::Button> acceptButton;
  bool contined = false;
  engine::ObjectHandle turntable;  // spins under the item on offer

  // Every effect the scenes play (key, volume), raised before it goes to the SoundManager.
  static inline engine::Event<std::string_view, float> OnSfx;

  void OnAdsButtonClicked();
  void NoThanksButtonClicked();
  void Continue();

  // For the view builder: which scene this is.
  virtual bool IsWeaponScene() const = 0;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  // The scene's own set-up once the view exists and the shield is hidden.
  virtual void SetUp() = 0;
  virtual void OnWatched() = 0;
  virtual void OnClosed() = 0;
  // The decline's own step and its interstitial placement.
  virtual const char* Decline() = 0;
  virtual SceneID Id() const = 0;
  virtual void HandBack() = 0;

 private:
  engine::Coroutine IE_ShowNoThanks();
  void OnVideoResult(RewardedVideoState state);
  engine::TweenHandle music_;
};

class UISkinReward : public UnlockScene {
 public:
  engine::ObjectHandle rotateCar;  // the turntable
  std::shared_ptr<const SkinData> skin;
  engine::ComponentHandle<SkinController> skinController;

  bool IsWeaponScene() const override { return false; }
  // `data`: the skin on offer (std::shared_ptr<const SkinData>); anything else offers none.
  void Init(const std::any& data) override;

 protected:
  void SetUp() override;
  void OnWatched() override;
  void OnClosed() override;
  const char* Decline() override;
  SceneID Id() const override { return SceneID::SkinReward; }
  void HandBack() override;
};

class UIWeaponReward : public UnlockScene {
 public:
  engine::ObjectHandle rotate;  // the turntable; its first child holds the preview
  // The weapon on offer (Profile::NextWeapon when created) and its preview.
  std::shared_ptr<const WeaponData> weapon;
  engine::ObjectHandle preview;

  bool IsWeaponScene() const override { return true; }
  void Init(const std::any& data) override;

 protected:
  void SetUp() override;
  void OnUpdate() override;
  void OnWatched() override;
  void OnClosed() override;
  const char* Decline() override;
  SceneID Id() const override { return SceneID::WeaponReward; }
  void HandBack() override;
};

// The preview template of weapon `id` ("Preview3D/" + id + "Preview") when `id` is a plain name
// and the packaged index holds it; empty otherwise.
std::string WeaponPreviewId(const std::string& id);

void BuildUnlockView(UnlockScene& scene);

// Registers "UISkinReward", "UIWeaponReward" and "UIBonusLevel".
void RegisterUnlockComponents(engine::Registry& registry);

}  // namespace Tavik
