#pragma once
// The shop screens, scene "Shop2" (SceneID::Shop2): variant A (UIShop2) while Config::ShopA is on
// (the game's setting), variant B (UIShop) otherwise. The scene holds a ShopVariant that puts the
// chosen variant's template ("screens/ShopA" or "screens/ShopB") into it as it loads.
//
//   // the HUD's shop button, before play starts:
//   SceneManager::Instance()->OpenScene(SceneID::Shop2, {}, SceneOpenType::Additive);
//   SceneManager::Instance()->CloseScene(SceneID::Home);
//
// Both variants lie over the level and hide the HUD while open; the back key and the close button
// (OnBackButtonPressed) close the scene, show the HUD again and dress the level's units in the
// skin and weapon now equipped. They show the catalogue (ShopManager) in their cells (cell i of
// a kind shows entry i of that kind), a preview character wearing the selected skin and weapon
// (animator triggers "Preview" and "PreviewAttack"; turned by dragging, RotateCharacterUI), the
// gem count (following CoinAmountChanged) and a tab each for skins and weapons.
//
// A: tapping a cell tries its item on the preview and equips it when owned; a locked item is
//   bought at its catalogue price with the buy button, shown while the gems suffice, else the ad
//   button is offered.
// B: cells equip owned items; the unlock button buys a random locked item of the visible tab at
//   Config::ShopUnlockPrices by the unlock count of its kind (500, 1000, ... 5000); it is hidden
//   while nothing of the tab is locked and not interactable while the gems do not suffice.
// Both: the ad button plays a rewarded video ("shop_gem"); when watched, the gem images of
//   gemGroup burst out and fly one by one to gemPoint and 500 gems are credited when the last one
//   lands. When the screen goes before that (closed mid-flight), the gems still outstanding are
//   credited as it goes, so a watched video is never lost. The gem count-up lasts
//   max(0, (n - 2) x 0.1) s for n gem images.
//
// The screens are pooled: each opening (OnEnable) rebinds the cells and resubscribes the gem
// label. Buttons are bound in content to the by-name methods of ShopScreen ("ShowCharacterTab",
// "ShowWeaponTab", "AdsGem", "OnBackButtonPressed") and of UIShop2 ("OnBuyClicked"); B binds its
// unlock button itself. Main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/screens/scene_base.h"
#include "meta/shop/shop_item_view.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace engine {
class Animator;
class ParticleSystem;
class Registry;
namespace ui {
class Button;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace Tavik {

class SkinController;
class WeaponController;

// What the two variants share.
class ShopScreen : public Scene {
 public:
  static constexpr float explodeTime = 0.4f;
  static constexpr float flyTime = 0.5f;
  static constexpr int kAdsCoin = 500;
  static constexpr float kCountUpDelay = 1.2f;
  static constexpr float kCountUpStep = 0.1f;

  std::vector<engine::ComponentHandle<engine::ui::Button>> tabButtons;
  engine::ComponentHandle<engine::ui::ScrollRect> scrollCharacter;
  engine::ComponentHandle<engine::ui::ScrollRect> scrollWeapon;
  engine::ComponentHandle<SkinController> skinController;
  engine::ComponentHandle<WeaponController> weaponController;
  engine::ComponentHandle<engine::ui::Text> coinText;
  engine::ComponentHandle<engine::Animator> characterAnimator;
  engine::ComponentHandle<engine::ParticleSystem> appearParticle;
  engine::ComponentHandle<engine::ui::Button> adsGemButton;
  engine::ObjectHandle gemGroup;
  engine::ObjectHandle gemPoint;

  template <class V>
  void DescribeShared(V& v) {
    v("tabButtons", tabButtons);
    v("scrollCharacter", scrollCharacter);
    v("scrollWeapon", scrollWeapon);
    v("skinController", skinController);
    v("weaponController", weaponController);
    v("coinText", coinText);
    v("characterAnimator", characterAnimator);
    v("appearParticle", appearParticle);
    v("adsGemButton", adsGemButton);
    v("gemGroup", gemGroup);
    v("gemPoint", gemPoint);
  }

  void OnCoinChanged(const std::any& data);
  virtual void SetSkin(const std::string& id);
  virtual void SetWeapon(const std::string& id);
  void ShowTabButton(int index);
  virtual void ShowCharacterTab() = 0;
  virtual void ShowWeaponTab() = 0;
  void AdsGem();
  void CollectGemAnimation();
  void OnBuy();
  void OnBackButtonPressed() override;

  // Gems of a watched video not yet credited (0 when none is in flight).
  int OutstandingGems() const { return outstanding_; }
  // The length of the count-up for n gem images: max(0, (n - 2) x 0.1) s.
  static float CountUpSeconds(int gemImages);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // "shopA_" or "shopB_".
  virtual const char* EventPrefix() const = 0;
  virtual void OnVideoWatched() = 0;
  // The buttons that depend on the wallet (A: buy/ad, B: unlock) after the gems landed.
  virtual void RefreshAfterGems() = 0;
  // Both variants' skin preview; A maps default skins to the platform's default character.
  void ShowSkin(const std::string& id);
  void PlayTrigger(const char* trigger);
  void SetListVisible(bool skins);
  bool SkinListVisible() const;

 private:
  void CreditOutstanding();
  int outstanding_ = 0;
  int flightId_ = 0;
  std::vector<engine::TweenHandle> flight_;
};

// Variant A.
class UIShop2 : public ShopScreen {
 public:
  static inline UIShop2* Instance = nullptr;

  std::vector<engine::ComponentHandle<CharacterItemView2>> characterItemViews;
  std::vector<engine::ComponentHandle<WeaponItemView2>> weaponItemViews;
  engine::ComponentHandle<engine::ui::Button> buyButton;
  engine::ComponentHandle<engine::ui::Text> adsGemText;

  template <class V>
  void Describe(V& v) {
    Scene::Describe(v);
    DescribeShared(v);
    v("characterItemViews", characterItemViews);
    v("weaponItemViews", weaponItemViews);
    v("buyButton", buyButton);
    v("adsGemText", adsGemText);
  }

  int adsCoin() const { return kAdsCoin; }
  CharacterItemView2* SelectedSkin() const { return selectedSkin_.get(); }
  WeaponItemView2* SelectedWeapon() const { return selectedWeapon_.get(); }
  void OnSkinSelected(CharacterItemView2* item);
  void OnWeaponSelected(WeaponItemView2* item);
  void RefreshSkins();
  void RefreshWeapons();
  void RefreshButtons();
  void OnBuyClicked();
  void SetSkin(const std::string& id) override;
  void SetWeapon(const std::string& id) override;
  void ShowCharacterTab() override;
  void ShowWeaponTab() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  const char* EventPrefix() const override { return "shopA_"; }
  void OnVideoWatched() override;
  void RefreshAfterGems() override { RefreshButtons(); }

 private:
  engine::ComponentHandle<CharacterItemView2> selectedSkin_;
  engine::ComponentHandle<WeaponItemView2> selectedWeapon_;
};

// Variant B.
class UIShop : public ShopScreen {
 public:
  static inline UIShop* Instance = nullptr;

  std::vector<engine::ComponentHandle<CharacterItemView1>> characterItemViews;
  std::vector<engine::ComponentHandle<WeaponItemView1>> weaponItemViews;
  engine::ComponentHandle<engine::ui::Button> unlockButton;
  engine::ComponentHandle<engine::ui::Text> priceText;
  int unlockPrice = 0;
  bool active = false;
  std::function<void()> RefreshAction;

  template <class V>
  void Describe(V& v) {
    Scene::Describe(v);
    DescribeShared(v);
    v("characterItemViews", characterItemViews);
    v("weaponItemViews", weaponItemViews);
    v("unlockButton", unlockButton);
    v("priceText", priceText);
  }

  int adsCoin() const { return kAdsCoin; }
  void RefreshSkins();
  void RefreshWeapons();
  void UpdatePriceText();
  void RefreshUnlockedButton();
  bool AllSkinsUnlocked() { return SkinsLocked().empty(); }
  bool AllWeaponsUnlocked() { return WeaponsLocked().empty(); }
  std::vector<CharacterItemView1*> SkinsLocked();
  std::vector<WeaponItemView1*> WeaponsLocked();
  // Buy a random locked item of the kind; nothing when nothing is locked or the gems do not
  // suffice (the button is hidden or inert then; the check guards every other caller).
  void UnlockRandomSkin();
  void UnlockRandomWeapon();
  void SetWeapon(const std::string& id) override;
  void ShowCharacterTab() override;
  void ShowWeaponTab() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  const char* EventPrefix() const override { return "shopB_"; }
  void OnVideoWatched() override;
  void RefreshAfterGems() override { RefreshUnlockedButton(); }

 private:
  void PointUnlockAt(bool skins);
};

// On the root of scene "Shop2": instantiates the variant's template under itself as it loads.
class ShopVariant : public engine::Component {
 public:
  std::string variantA = "screens/ShopA";
  std::string variantB = "screens/ShopB";

  template <class V>
  void Describe(V& v) {
    v("variantA", variantA);
    v("variantB", variantB);
  }

  // The template the build's Config::ShopA picks.
  const std::string& Chosen() const;

 protected:
  void OnCreate() override;
};

// Registers the cells, both screens, ShopVariant and RotateCharacterUI with their by-name methods.
void RegisterShopScreens(engine::Registry& registry);

}  // namespace Tavik
