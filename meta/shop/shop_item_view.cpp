/*
 * Draws the shop cells and carries out their select and buy actions. The base classes hold the
 * shared flow and call virtual hooks; the skin and weapon cells answer these through the OwnedOf,
 * ActiveOf and EquipOf helpers, whose bool picks skins (true) or weapons (false). The profile is
 * the source for ownership and equipment, while shop A's mark comes from the open screen. A
 * purchase records ownership first and then runs Select, because equipping depends on the item
 * being owned.
 */
#include "meta/shop/shop_item_view.h"

#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/config/experiment_manager.h"
#include "framework/profile/profile.h"
#include "framework/services/analytics.h"
#include "framework/services/game_event_controller.h"
#include "meta/shop/ui_shop.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

void ShowObject(const engine::ObjectHandle& h, bool visible) {
  if (engine::GameObject* o = h.get()) o->SetActive(visible);
}
template <class T>
void ShowObjectOf(const engine::ComponentHandle<T>& h, bool visible) {
  if (T* c = h.get()) c->gameObject().SetActive(visible);
}
Profile* CurrentProfile() { return Profile::Instance(); }

// The profile's owned list, equipped item and equip of a kind (skins or weapons).
bool OwnedOf(bool skin, const std::string& id) {
  const Profile* p = CurrentProfile();
  return p && (skin ? p->OwnedSkin(id) : p->OwnedWeapon(id));
}
bool ActiveOf(bool skin, const std::string& id) {
  const Profile* p = CurrentProfile();
  // The conditional picks which current id to compare. Without a profile nothing counts as
  // equipped, just as nothing counts as owned above.
  return p && (skin ? p->CurrentSkin() : p->CurrentWeapon()) == id;
}
void EquipOf(bool skin, const std::string& id) {
  Profile* p = CurrentProfile();
  if (!p) return;
  if (skin) p->SetCurrentSkin(id);
  else p->SetCurrentWeapon(id);
}

// Shop B's screen after one of its cells bought its item.
void NotifyShopBBought() {
  UIShop* shop = UIShop::Instance;
  if (!shop) return;
  shop->OnBuy();
  // RefreshAction is an optional callback, so it is tested before the call, and it runs after
  // OnBuy.
  if (shop->RefreshAction) shop->RefreshAction();
}

}  // namespace

std::shared_ptr<engine::ui::Sprite> ShopIcon(const std::string& folder, const std::string& name) {
  return engine::ui::SpriteLibrary::Get(folder + "_" + name);
}

// ---- The base -----------------------------------------------------------------------------------

void ShopItemView::Sfx(const char* key) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(key, 1.0f);
}

void ShopItemView::LogEvent(const std::string& name) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent(name);
}

void ShopItemView::Set(const ShopItemData& entry) {
  data = entry;
  Refresh();
}

void ShopItemView::PlayEffect() {
  if (engine::ParticleSystem* p = particle.get()) p->Play();
  if (engine::GameObject* body = panel.get()) {
    engine::Transform& t = body->transform();
    // Snaps the body edge-on before the tween, so each play starts from the same pose even if an
    // earlier turn was unfinished.
    t.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    engine::tween::LocalRotate(t, {0.0f, 0.0f, 0.0f}, 0.7f);
  }
}

void ShopItemView::Refresh() {
  // Puts the parts in a neutral state first; the branches below then switch on what the entry
  // needs, so a cell reused for another entry keeps no old marks.
  ShowObject(selectButton, true);
  ShowObjectOf(selectedIcon, false);
  ShowObjectOf(image, false);
  ShowObject(unknown, false);
  if (!HasEntry()) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (engine::ui::Image* icon = image.get()) icon->SetSprite(GetSprite(data));
  ShowObjectOf(image, true);
  if (Owned(data.id)) {
    // Here the selected state is derived from the profile: an owned, equipped item hides its
    // select control and shows the mark. For a locked item selected_ keeps its former value.
    selected_ = Active(data.id);
    ShowObject(selectButton, !selected_);
    ShowObjectOf(selectedIcon, selected_);
    ShowObject(unknown, false);
  } else {
    ShowObject(selectButton, false);
    ShowObject(unknown, true);
  }
}

void ShopItemView::Select() {
  // A locked item cannot be selected in this version; shop A overrides this method and allows it.
  if (!HasEntry() || !Owned(data.id)) return;
  PostSelectEvent(data);
  // Equipping is skipped for the item already in use, but the redraw, effect and sound below still
  // run.
  if (!Active(data.id)) SetActive(data.id);
  selected_ = true;
  Refresh();
  PlayEffect();
  Sfx("equip");
}

// ---- Shop B -------------------------------------------------------------------------------------

bool CharacterItemView1::Owned(const std::string& id) { return OwnedOf(true, id); }
bool CharacterItemView1::Active(const std::string& id) { return ActiveOf(true, id); }
void CharacterItemView1::SetActive(const std::string& id) {
  // Stored before the screen is called, so RefreshSkins and SetSkin run with the new skin already
  // current in the profile.
  EquipOf(true, id);
  if (UIShop* shop = UIShop::Instance) {
    shop->RefreshSkins();
    shop->SetSkin(id);
  }
}
std::shared_ptr<engine::ui::Sprite> CharacterItemView1::GetSprite(const ShopItemData& entry) {
  return ShopIcon("UISkins", entry.image);
}
void CharacterItemView1::Select() {
  ShopItemView::Select();
  LogEvent("shopB_equip_" + data.id);
  LogEvent("shopB_totalequip_skin");
}
void CharacterItemView1::Buy() {
  if (!HasEntry()) return;
  // Has to come before Select, which returns without equipping when the item is not owned. No
  // price is checked or taken here.
  if (Profile* p = CurrentProfile()) p->BuySkin(data.id);
  LogEvent("shopB_own_" + data.id);
  Select();
  NotifyShopBBought();
}

bool WeaponItemView1::Owned(const std::string& id) { return OwnedOf(false, id); }
bool WeaponItemView1::Active(const std::string& id) { return ActiveOf(false, id); }
void WeaponItemView1::SetActive(const std::string& id) {
  EquipOf(false, id);
  if (UIShop* shop = UIShop::Instance) {
    shop->RefreshWeapons();
    shop->SetWeapon(id);
  }
}
std::shared_ptr<engine::ui::Sprite> WeaponItemView1::GetSprite(const ShopItemData& entry) {
  return ShopIcon("UIWeapons", entry.image);
}
void WeaponItemView1::Select() {
  ShopItemView::Select();
  LogEvent("shopB_equip_" + data.id);
  LogEvent("shopB_totalequip_weapon");
}
void WeaponItemView1::Buy() {
  if (!HasEntry()) return;
  if (Profile* p = CurrentProfile()) p->BuyWeapon(data.id);
  Select();
  NotifyShopBBought();
}

// ---- Shop A -------------------------------------------------------------------------------------

void ShopItemView2::Refresh() {
  ShowObject(selectButton, true);
  // The mark follows the screen's selection, not the equipped item, so a locked item can carry it
  // while another stays equipped.
  ShowObjectOf(selectedIcon, IsScreenSelection());
  ShowObjectOf(image, false);
  ShowObject(unknown, false);
  if (!HasEntry()) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (engine::ui::Image* icon = image.get()) icon->SetSprite(GetSprite(data));
  const bool locked = !Owned(data.id);
  engine::ui::Text* price = priceText.get();
  if (locked && price) price->SetText(std::to_string(data.price));
  ShowObjectOf(image, true);
  ShowObject(unknown, locked);
  // Toggles the parent of the text, so the whole tag disappears with the number on an owned item.
  if (price)
    if (engine::Transform* tag = price->transform().parent()) tag->gameObject().SetActive(locked);
}

// A tap on a locked item selects and previews it but leaves the equipped item alone; a tap on an
// owned one equips it too.
void ShopItemView2::Select() {
  if (!HasEntry()) return;
  const bool owned = Owned(data.id);
  SetSelected(true);
  // The screen is told first, because Refresh asks it which cell is selected when drawing the
  // mark.
  NotifySelected();
  if (owned && !Active(data.id)) {
    PostSelectEvent(data);
    SetActive(data.id);
  }
  RefreshKindAndPreview();
  Refresh();
}

// With a price of 500, a wallet of 500 buys and ends at 0, while 499 is refused. On a false return
// nothing has changed, so callers skip their events.
bool ShopItemView2::BuyAtPrice(bool skin) {
  Profile* p = CurrentProfile();
  if (!p || !HasEntry()) return false;
  if (Owned(data.id)) return false;  // never charged twice
  if (p->CoinAmount() < data.price) return false;
  if (skin) p->BuySkin(data.id);
  else p->BuyWeapon(data.id);
  // Runs after the item is recorded as owned, so this call equips the purchase as well as
  // selecting it.
  Select();
  // The balance is read again here, so the price comes off the amount held after the calls above.
  p->SetCoinAmount(p->CoinAmount() - data.price);
  PlayEffect();
  Sfx("confirm");
  return true;
}

bool CharacterItemView2::Owned(const std::string& id) { return OwnedOf(true, id); }
bool CharacterItemView2::Active(const std::string& id) { return ActiveOf(true, id); }
void CharacterItemView2::SetActive(const std::string& id) {
  EquipOf(true, id);
  LogEvent("shopA_equip_" + data.id);
  LogEvent("shopA_totalequip_skin");
}
std::shared_ptr<engine::ui::Sprite> CharacterItemView2::GetSprite(const ShopItemData& entry) {
  const bool red = isDefaultCharacter && ExperimentManager::EnemyWithColors;
  // With CharacterIndex 2 and image "baby3" the icon name is "UISkins2_baby3". The red variant
  // replaces only the image part, so the folder still follows the index.
  return ShopIcon("UISkins" + std::to_string(Config::CharacterIndex), red ? std::string("baby_red") : entry.image);
}
bool CharacterItemView2::IsScreenSelection() const {
  const UIShop2* shop = UIShop2::Instance;
  // Compares cell addresses, not item ids, so two cells holding the same id are not both marked.
  return shop && shop->SelectedSkin() == this;
}
void CharacterItemView2::NotifySelected() {
  if (UIShop2* shop = UIShop2::Instance) shop->OnSkinSelected(this);
}
void CharacterItemView2::RefreshKindAndPreview() {
  if (UIShop2* shop = UIShop2::Instance) {
    shop->RefreshSkins();
    shop->SetSkin(data.id);
  }
}
void CharacterItemView2::Buy() {
  // A refused purchase ends here, so neither the screen nor analytics hears of it.
  if (!BuyAtPrice(true)) return;
  if (UIShop2* shop = UIShop2::Instance) shop->OnBuy();
  LogEvent("shopA_own_" + data.id);
  if (GameEventController* events = GameEventController::Instance()) events->LogEventBuySkinShopA();
}

bool WeaponItemView2::Owned(const std::string& id) { return OwnedOf(false, id); }
bool WeaponItemView2::Active(const std::string& id) { return ActiveOf(false, id); }
void WeaponItemView2::SetActive(const std::string& id) {
  EquipOf(false, id);
  LogEvent("shopA_equip_" + data.id);
  LogEvent("shopA_totalequip_weapon");
}
std::shared_ptr<engine::ui::Sprite> WeaponItemView2::GetSprite(const ShopItemData& entry) {
  return ShopIcon("UIWeapons", entry.image);
}
bool WeaponItemView2::IsScreenSelection() const {
  const UIShop2* shop = UIShop2::Instance;
  return shop && shop->SelectedWeapon() == this;
}
void WeaponItemView2::NotifySelected() {
  if (UIShop2* shop = UIShop2::Instance) shop->OnWeaponSelected(this);
}
void WeaponItemView2::RefreshKindAndPreview() {
  if (UIShop2* shop = UIShop2::Instance) {
    shop->RefreshWeapons();
    shop->SetWeapon(data.id);
  }
}
void WeaponItemView2::Buy() {
  // False selects the weapon purchase in the shared method; the rest mirrors the skin cell.
  if (!BuyAtPrice(false)) return;
  if (UIShop2* shop = UIShop2::Instance) shop->OnBuy();
  LogEvent("shopA_own_" + data.id);
  if (GameEventController* events = GameEventController::Instance()) events->LogEventBuyWeaponShopA();
}

}  // namespace Tavik
