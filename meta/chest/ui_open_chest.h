#pragma once
// UIOpenChest: the chest room (SceneID::ChestRoom), opened by the reward screen when the player
// holds 3 keys. Nine chests; each key opens one and pays gems (a random entry of normalGems),
// and the opening numbered topPrizeIndex (drawn from 3 to 8, so after at least one key video)
// holds the top prize: a random locked skin, given free and made the current skin, or topGem
// gems when no skin is locked. Once the room's keys are spent a rewarded video "open_chest"
// gives 3 more; no-thanks shows 2 s after the video offer. Leaving (no-thanks, or by itself 2 s
// after the ninth chest, with confetti) sets the profile's keys to 0 and opens the next level
// (scene Gameplay; with WatchAdsToPlayBonus on and a bonus level next, past it with the
// bonus-level offer), and closes the room.
//
// Sound behaviour beyond the plain steps: the room is left once (the first leaving action wins,
// so no-thanks tapped twice opens one level); gems are credited saturating.
//
// The room is set up when created and destroyed when closed (aliveAfterClose off), so each
// visit starts with 3 keys and a new top prize. Widgets are made in code (BuildChestRoomView).
// Timing: the no-thanks wait runs on scaled time; the overlay's accept button (1 s after its
// pop) and the 2 s before leaving after the ninth chest run on real time. Main thread only.
#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/screens/scene_base.h"
#include "framework/services/ads_types.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/sequence/sequence.h"

namespace engine {
class Registry;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace Tavik {

struct SkinData;
class ChestItemView;
class SkinController;

class UIOpenChest : public Scene {
 public:
  static constexpr int MAX_OPEN = 9;

  UIOpenChest();

  std::vector<engine::ComponentHandle<ChestItemView>> items;
  std::vector<engine::ObjectHandle> keys;
  engine::ComponentHandle<engine::ui::Button> adsButton;
  engine::ComponentHandle<engine::ui::Button> closeButton;
  engine::ComponentHandle<engine::ui::Button> noThanksButton;
  std::vector<int> normalGems{30, 40, 50, 60};
  int topGem = 200;
  int openCount = 0;
  int Key = 3;
  int topPrizeIndex = 3;
  engine::ObjectHandle topPrizeGemGroup;
  engine::ComponentHandle<engine::ui::Text> topPrizeGemText;
  std::shared_ptr<const SkinData> skin;
  engine::ObjectHandle PanelTopPrize;
  engine::ObjectHandle confettiFx;
  engine::ComponentHandle<engine::ui::Text> globalGemText;
  engine::ObjectHandle keyGroup;
  engine::ComponentHandle<SkinController> skinController;
  engine::ComponentHandle<SkinController> topPrizeSkin;
  engine::ComponentHandle<engine::ui::Button> giftAcceptButton;
  bool adsHidedBySkinShowing = false;

  template <class V>
  void Describe(V& v) {
    Scene::Describe(v);
    v("normalGems", normalGems);
    v("topGem", topGem);
  }

  // Every effect the room plays (key, volume), raised before it goes to the SoundManager.
  static inline engine::Event<std::string_view, float> OnSfx;
  static void PlaySfx(std::string_view key, float volume);

  // `data` is not read; the loading shield goes.
  void Init(const std::any& data) override;
  void HideLoading();
  void OnItemOpen(ChestItemView& item);
  void ShowAdsButton();
  void OnAdsButtonClick();
  void CloseTopPrize();
  void Continue();
  void Close();

  // The room has started to leave; later taps do nothing.
  bool leaving() const { return leaving_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  engine::Coroutine IE_NoThankButton();
  void OnAdsResult(RewardedVideoState state);
  void ShowKeys();
  void SetShown(const engine::ObjectHandle& o, bool shown);
  void SetButtonShown(const engine::ComponentHandle<engine::ui::Button>& b, bool shown);
  bool ButtonShown(const engine::ComponentHandle<engine::ui::Button>& b) const;
  int LevelJustFinished() const;

  bool leaving_ = false;
  engine::SequenceHandle noThanksSequence_;
};

// The chest room's widgets, made under the room's object: "Canvas/TopPrize" (Skin, GemGroup),
// "Canvas/Chests/Chest0".."Chest8", "Canvas/Keys/Key0".."Key2", "Canvas/Ads", "Canvas/NoThanks",
// "Canvas/Close", "Canvas/Wallet/Amount", "Canvas/Confetti", "Canvas/TopPrizePanel" (Pop, with
// Skin and Accept).
void BuildChestRoomView(UIOpenChest& room);
const std::vector<const char*>& ChestIconNames();

// Registers "UIOpenChest" and "ChestItemView".
void RegisterChestComponents(engine::Registry& registry);

}  // namespace Tavik
