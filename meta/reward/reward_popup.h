#pragma once
// RewardPopup: the level reward screen (SceneID::Reward), opened after every won level.
//
//   // the level, once the loading shield is up:
//   SceneManager::Instance()->OpenScene(SceneID::Reward,
//       Tavik::RewardPopup::Data(gems, saved, whiteRescued, guardsKilled, bossLevel),
//       SceneOpenType::Additive);
//   SceneManager::Instance()->CloseScene(SceneID::Gameplay);
//
// The screen types a summary of the level (level name, the gems, the white units rescued, the
// guards killed), advances the skin bar by the white units rescued and the weapon bar by the
// guards killed, and ends with the continue button, or, after a bonus level with a rewarded video
// ready, with the five-fold gem offer (no-thanks 2 s later). Leaving (continue or no-thanks)
// requests an interstitial that never holds the screen, plays "confirm", raises the loading
// shield and, when it is up, opens the chest room with 3 keys or the next level, and closes
// itself. The level's gems and keys were credited by the level's win; the screen credits the
// five-fold extra (after the gem flight) and the level's gems once more when the skin bar fills.
//
// Timing: the screen's sequences (typing, bars, the flight) wait on scaled time; the 1 s after a
// watched video, the 1 s after an unlock scene hands back and the 2 s no-thanks call run on real
// (unscaled) time; the tweens run on scaled time.
//
// Set up when created, never reset: aliveAfterClose is off (here and in the scene file), so each
// win gets a fresh screen. The widgets are built in code under the screen's object when it is
// created (BuildRewardView); a scene file holds only the root with this component.
//
// Hand-back from the unlock scenes: skinRewardCompleteAction / weaponRewardCompleteAction are set
// when a screen is created. They hold a generation-checked handle to that screen and are cleared
// when it is destroyed (only if they still belong to it), so an unlock scene that closes after
// the reward screen has gone calls nothing, instead of a destroyed screen.
//
// The screens it leads to (SkinReward, WeaponReward, ChestRoom, BonusLevelPopup) are packaged
// scenes; game --validate-content reports one that is missing.
//
// Main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screens/scene_base.h"
#include "framework/services/ads_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween.h"

namespace engine {
class GameObject;
class Registry;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace ui
}  // namespace engine

class PreviewWeaponHolder;
class SkinsFx;

namespace Tavik {

struct SkinData;
struct WeaponData;
class SkinController;

class RewardPopup : public Scene {
 public:
  // The record with which the level opens the screen.
  class Data {
   public:
    Data(int gemCollected, int babyNumber, int whiteBabyRescue, int redmanKilled, bool boss)
        : GemCollected(gemCollected),
          BabyNumber(babyNumber),
          WhiteBabyRescue(whiteBabyRescue),
          RedmanKilled(redmanKilled),
          Boss(boss) {}
    int GemCollected;     // gems earned in the level (already credited)
    int BabyNumber;       // units that reached the finish vehicle (carried, not read)
    int WhiteBabyRescue;  // advances the skin bar
    int RedmanKilled;     // advances the weapon bar
    bool Boss;            // carried, not read
  };

  // The progress target the profile reports when nothing of a kind is left locked.
  static constexpr int InfinityProgessNumber = 9999;

  // Invoked by the unlock scenes once they have closed (see the note on top).
  static inline std::function<void()> skinRewardCompleteAction;
  static inline std::function<void()> weaponRewardCompleteAction;

  // Every effect the screen plays (key, volume), raised before it goes to the SoundManager.
  static inline engine::Event<std::string_view, float> OnSfx;
  static inline const engine::ProcessReset resetStatics_{[] {
    skinRewardCompleteAction = nullptr;
    weaponRewardCompleteAction = nullptr;
    OnSfx.Clear();
  }};

  RewardPopup();
  ~RewardPopup() override;

  // ---- Widgets (made by BuildRewardView when created) -----------------------------------------
  engine::ComponentHandle<engine::ui::Button> continueButton;
  engine::ComponentHandle<engine::ui::Button> x5GemButton;
  engine::ComponentHandle<engine::ui::Button> noThanksButtoon;
  std::vector<engine::ObjectHandle> coinFx;  // element 3 lights up after a watched x5 video
  engine::ComponentHandle<engine::ui::Image> skinFillImage;
  engine::ComponentHandle<engine::ui::Image> weaponFillImage;
  engine::ObjectHandle sliderSkin;
  engine::ObjectHandle sliderWeapon;
  engine::ComponentHandle<engine::ui::Button> getSkin;
  engine::ComponentHandle<engine::ui::Button> getWeapon;
  engine::ComponentHandle<engine::ui::Text> gemRewardText;
  engine::ComponentHandle<engine::ui::Text> blueRescueText;
  engine::ComponentHandle<engine::ui::Text> redmankillText;
  engine::ComponentHandle<engine::ui::Text> gemText;
  engine::ComponentHandle<engine::ui::Text> levelNameText;
  engine::ComponentHandle<engine::ui::Text> completeGemText;
  engine::ComponentHandle<engine::ui::Text> collectedText;
  engine::ComponentHandle<engine::ui::Text> progressSkinText;
  engine::ComponentHandle<engine::ui::Text> progressWeaponText;
  std::string coinIcon = "gem";  // the flying gem's picture (SpriteLibrary icon)
  engine::ComponentHandle<engine::ui::RectTransform> gemSpawnPos;
  engine::ComponentHandle<engine::ui::RectTransform> globalGem;
  engine::ObjectHandle horizontalLayout;  // read by nothing
  engine::ObjectHandle loadingSkin;
  engine::ObjectHandle loadingWeapon;
  engine::ObjectHandle collectFx;
  engine::ObjectHandle uiGroup;
  engine::ObjectHandle fxProgressFull;  // read by nothing
  float typingCharacterTime = 0.1f;
  float typingSpacingTime = 0.8f;
  int rewardGem = 0;
  int whiteBabyRescue = 0;
  int redmanKill = 0;
  int skinProgress = 0;
  int weaponProgress = 0;
  engine::ObjectHandle bonusLevelGroup;
  std::string infinitySprite;  // read by nothing
  bool rewarded = false;
  int level = 0;
  engine::ComponentHandle<PreviewWeaponHolder> previewWeaponHolder;
  engine::ComponentHandle<SkinController> rewardSkinController;
  engine::ComponentHandle<SkinsFx> skinFx;
  bool test = false;               // developer fields, read by nothing
  int testBabyRecuseNumber = 2;
  int testKillRedmanNumber = 2;
  float testTimeScale = 0.2f;
  engine::ObjectHandle unknownSkin;
  engine::ObjectHandle unknownWeapon;
  std::shared_ptr<const SkinData> skin;
  std::shared_ptr<const WeaponData> weapon;
  engine::TweenHandle noThanksTween;

  template <class V>
  void Describe(V& v) {
    Scene::Describe(v);
    v("typingCharacterTime", typingCharacterTime);
    v("typingSpacingTime", typingSpacingTime);
  }

  // ---- Screen protocol ------------------------------------------------------------------------
  // `d`: a RewardPopup::Data. Anything else is logged and leaves the summary at zero.
  void Init(const std::any& d) override;

  // ---- Buttons --------------------------------------------------------------------------------
  void OnContinueButtonClicked();
  void OnNothankButtonClicked();
  void OnX5ButtonClicked();
  void OnRewardSkin();
  void OnRewardWeapon();
  void CollectX5Coin();

  // ---- Bars -----------------------------------------------------------------------------------
  void ShowNextCharacterSkin();
  void ShowNextWeaponSkin();

  // The screen has asked to leave (Continue ran); later presses do nothing.
  bool leaving() const { return leaving_; }
  // Icons made by the running gem flight (for tests and tools).
  int flyingGemCount() const { return flyingGems_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Coroutine IE_Show();
  engine::Coroutine IE_DOText(engine::ComponentHandle<engine::ui::Text> text);
  engine::Coroutine IE_ProgressSkinUnlock();
  engine::Coroutine IE_ProgressWeaponUnlock();
  engine::Coroutine IE_CoinFly(int gemNumber, int totalGem);
  engine::Coroutine IE_CloseStep();

  void CollectCoinAndCointinue();
  void Continue();
  void OnX5Result(RewardedVideoState state);
  void OnSkinRewardComplete();
  void OnWeaponRewardComplete();
  void OpenUnlockScene(SceneID id, std::any data);
  void PlaySfx(std::string_view key, float volume);
  void PopIn(engine::GameObject* object, float duration);
  void SetActive(const engine::ObjectHandle& object, bool active);
  void SetButtonActive(const engine::ComponentHandle<engine::ui::Button>& button, bool active);
  engine::TweenHandle CountTo(engine::ComponentHandle<engine::ui::Text> text, int from, int to, int target,
                              bool linear);
  void SetCallbacks();

  // The screen whose handlers the static callbacks hold.
  static inline engine::HandleId callbackOwner_{};
  static inline const engine::ProcessReset resetOwner_{[] { callbackOwner_ = {}; }};

  bool leaving_ = false;
  int flyingGems_ = 0;
};

// Registers the reward screen's component type ("RewardPopup") for scene files.
void RegisterRewardComponents(engine::Registry& registry);

}  // namespace Tavik
