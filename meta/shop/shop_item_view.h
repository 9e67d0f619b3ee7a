#pragma once
// The shop's cells: one cell shows one catalogue entry (ShopItemData) as an icon with its owned,
// equipped or locked state, and equips or buys it. CharacterItemView1 / WeaponItemView1 belong to
// shop B (UIShop), CharacterItemView2 / WeaponItemView2 to shop A (UIShop2); they call back into
// the open screen through its static Instance.
//
//   cell->Set(ShopManager::Instance()->CharacterSkins()[i]);   // binds and draws
//   cell->Select();   // the select control (bound in content to "Select")
//   cell->Buy();      // A: the screen's buy button for the selected cell; B: the random unlock
//
// Drawing (Refresh):
//   B (the base): the select control shows only for an owned item that is not equipped, the
//     equipped mark only on the equipped item, the locked overlay only on a locked item.
//   A: the select control always shows, the mark on the screen's selected cell of the kind, the
//     locked overlay and the price tag (the parent of priceText) on a locked item.
//   A cell whose entry is empty (no id) hides its object.
// Owned: the profile's owned lists (a default skin is owned without being bought); equipped: the
// profile's current skin or weapon.
//
// Buying: A's Buy checks the wallet (equal suffices) and, mending a fault of the original rule,
// refuses an item already owned: nothing is charged twice. B's Buy is called by the screen's
// random unlock, which has taken the gems already.
//
// Icons: a skin cell of B shows the icon resource "UISkins/" + image, of A "UISkins" +
// Config::CharacterIndex + "/" + image ("baby_red" for the default-character cell while the
// experiment switch EnemyWithColors is on), a weapon cell "UIWeapons/" + image. Icon names carry
// no separators, so the resource "UISkins/baby3" is the icon "UISkins_baby3" (ShopIcon).
// Main thread only.
#include <memory>
#include <string>

#include "meta/shop/shop_data.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class ParticleSystem;
class Registry;
namespace ui {
class Image;
class Text;
struct Sprite;
}  // namespace ui
}  // namespace engine

namespace Tavik {

// The icon of the resource folder/name ("UISkins", "baby3" -> icon "UISkins_baby3").
std::shared_ptr<engine::ui::Sprite> ShopIcon(const std::string& folder, const std::string& name);

class ShopItemView : public engine::Component {
 public:
  engine::ComponentHandle<engine::ui::Image> image;
  engine::ObjectHandle selectButton;
  engine::ComponentHandle<engine::ui::Image> selectedIcon;
  engine::ObjectHandle unknown;
  engine::ObjectHandle panel;
  engine::ComponentHandle<engine::ParticleSystem> particle;
  ShopItemData data;

  template <class V>
  void Describe(V& v) {
    v("image", image);
    v("selectButton", selectButton);
    v("selectedIcon", selectedIcon);
    v("unknown", unknown);
    v("panel", panel);
    v("particle", particle);
  }

  bool Selected() const { return selected_; }
  int Price() const { return data.price; }
  bool HasEntry() const { return !data.empty(); }
  void Set(const ShopItemData& entry);
  bool Unlocked() { return Owned(data.id); }
  bool IsActive() { return Active(data.id); }
  // The select effect: the particles, and the body turned (0, 90, 0) and back in 0.7 s.
  void PlayEffect();

  virtual bool Owned(const std::string& itemId) { return true; }
  virtual bool Active(const std::string& itemId) { return true; }
  virtual void SetActive(const std::string& itemId) {}
  virtual void Buy(const std::string& itemId) {}
  virtual void Refresh();
  virtual std::shared_ptr<engine::ui::Sprite> GetSprite(const ShopItemData& entry) = 0;
  virtual void Select();
  virtual void PostSelectEvent(const ShopItemData& entry) {}
  virtual void Buy() = 0;

 protected:
  void SetSelected(bool value) { selected_ = value; }
  // Plays an effect through the SoundManager.
  static void Sfx(const char* key);
  static void LogEvent(const std::string& name);

 private:
  bool selected_ = false;
};

// ---- Shop B -------------------------------------------------------------------------------------

class CharacterItemView1 : public ShopItemView {
 public:
  bool Owned(const std::string& itemId) override;
  bool Active(const std::string& itemId) override;
  void SetActive(const std::string& itemId) override;
  std::shared_ptr<engine::ui::Sprite> GetSprite(const ShopItemData& entry) override;
  void Select() override;
  void Buy() override;
};

class WeaponItemView1 : public ShopItemView {
 public:
  bool Owned(const std::string& itemId) override;
  bool Active(const std::string& itemId) override;
  void SetActive(const std::string& itemId) override;
  std::shared_ptr<engine::ui::Sprite> GetSprite(const ShopItemData& entry) override;
  void Select() override;
  void Buy() override;
};

// ---- Shop A -------------------------------------------------------------------------------------

// The shop A drawing and select, shared by its two cells.
class ShopItemView2 : public ShopItemView {
 public:
  engine::ComponentHandle<engine::ui::Text> priceText;

  template <class V>
  void Describe(V& v) {
    ShopItemView::Describe(v);
    v("priceText", priceText);
  }

  void Refresh() override;
  void Select() override;

 protected:
  // Whether this cell is the screen's selected cell of its kind.
  virtual bool IsScreenSelection() const = 0;
  // Tells the screen this cell was tapped; redraws the kind; shows the item on the preview.
  virtual void NotifySelected() = 0;
  virtual void RefreshKindAndPreview() = 0;
  // Buys at `price` when affordable and not owned (see the note on top); true when bought.
  bool BuyAtPrice(bool skin);
};

class CharacterItemView2 : public ShopItemView2 {
 public:
  bool isDefaultCharacter = false;

  template <class V>
  void Describe(V& v) {
    ShopItemView2::Describe(v);
    v("isDefaultCharacter", isDefaultCharacter);
  }

  bool Owned(const std::string& itemId) override;
  bool Active(const std::string& itemId) override;
  void SetActive(const std::string& itemId) override;
  std::shared_ptr<engine::ui::Sprite> GetSprite(const ShopItemData& entry) override;
  void Buy() override;

 protected:
  bool IsScreenSelection() const override;
  void NotifySelected() override;
  void RefreshKindAndPreview() override;
};

class WeaponItemView2 : public ShopItemView2 {
 public:
  bool Owned(const std::string& itemId) override;
  bool Active(const std::string& itemId) override;
  void SetActive(const std::string& itemId) override;
  std::shared_ptr<engine::ui::Sprite> GetSprite(const ShopItemData& entry) override;
  void Buy() override;

 protected:
  bool IsScreenSelection() const override;
  void NotifySelected() override;
  void RefreshKindAndPreview() override;
};

}  // namespace Tavik
