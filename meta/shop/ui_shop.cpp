/*
 * Runs the two shop screens, from binding the catalogue to the cells, through preview and
 * purchase, to the gem reward of a watched video. Each opening goes through OnEnable, which fills
 * the cells before locked items are counted, dresses the preview from the Profile and then lets
 * ShopScreen subscribe the gem label. Taps, tab switches and landed gems lead to a refresh of the
 * buttons, which compares the Profile's gems with a price. ShopScreen holds a video's gems in
 * outstanding_ until the flight ends or the screen is disabled, and flightId_ tells one flight's
 * callbacks from the next.
 */
#include "meta/shop/ui_shop.h"

#include <algorithm>
#include <cmath>

#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/core/event_manager.h"
#include "framework/core/layers.h"
#include "framework/core/tavik_utils.h"
#include "framework/device/utils.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/analytics.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "meta/shop/rotate_character_ui.h"
#include "meta/shop/shop_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"
#include "squad/units/gameplay_data.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

namespace {

void Log(const std::string& name) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent(name);
}
// Switches the component's whole game object on or off; an unset handle is ignored, so a template
// may leave the button or list out.
template <class T>
void ShowObjectOf(const engine::ComponentHandle<T>& h, bool visible) {
  if (T* c = h.get()) c->gameObject().SetActive(visible);
}
int Coins() {
  const Profile* p = Profile::Instance();
  return p ? p->CoinAmount() : 0;
}
// Binds cell i of the list to entry i of the catalogue (an empty entry past its end).
template <class Cell, class Entry>
void Bind(std::vector<engine::ComponentHandle<Cell>>& cells, const std::vector<Entry>& entries,
          const std::function<void(Cell&)>& after = {}) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Cell* cell = cells[i].get();
    // A missing cell leaves its entry unshown instead of shifting the later ones, so cell i keeps
    // matching entry i.
    if (!cell) continue;
    // With 12 cells and 9 entries, cells 9 to 11 get a default ShopItemData, which replaces what
    // an earlier opening put there; with 15 entries the last 3 are not shown.
    cell->Set(i < entries.size() ? static_cast<const ShopItemData&>(entries[i]) : ShopItemData{});
    if (after) after(*cell);
  }
}
const std::vector<CharacterSkin>& CatalogueSkins() {
  // The function returns a reference, so the fallback list is static to outlive the call.
  static const std::vector<CharacterSkin> none;
  const ShopManager* shop = ShopManager::Find();
  return shop ? shop->CharacterSkins() : none;
}
const std::vector<WeaponSkin>& CatalogueWeapons() {
  static const std::vector<WeaponSkin> none;
  const ShopManager* shop = ShopManager::Find();
  return shop ? shop->WeaponSkins() : none;
}

}  // namespace

// ---- Shared -------------------------------------------------------------------------------------

float ShopScreen::CountUpSeconds(int gemImages) { return std::max(0, gemImages - 2) * kCountUpStep; }

void ShopScreen::OnEnable() {
  if (EventManager* bus = EventManager::Instance())
    bus->Subscribe(EventType::CoinAmountChanged, EventCallback::Bind(this, &ShopScreen::OnCoinChanged));
  // The event comes with a change, so the label is filled once by hand here; an empty payload will
  // do because OnCoinChanged reads the Profile instead.
  OnCoinChanged({});
}

void ShopScreen::OnDisable() {
  if (EventManager* bus = EventManager::CachedInstance())
    bus->Unsubscribe(EventType::CoinAmountChanged, EventCallback::Bind(this, &ShopScreen::OnCoinChanged));
  // Comes after the unsubscribe, so a flight cut short is paid without calling back into the label
  // of a screen that is going.
  CreditOutstanding();
}

void ShopScreen::OnCoinChanged(const std::any&) {
  if (engine::ui::Text* t = coinText.get()) t->SetText(std::to_string(Coins()));
}

void ShopScreen::PlayTrigger(const char* trigger) {
  if (engine::Animator* a = characterAnimator.get()) a->SetTrigger(trigger);
}

// Restarts the pop-in from zero on each call. The old scale tween is killed first, or it would go
// on writing the scale against the new one when cells are tapped quickly.
void ShopScreen::ShowSkin(const std::string& id) {
  SkinController* controller = skinController.get();
  if (!controller) return;
  engine::Transform& t = controller->transform();
  engine::tween::Kill(&t);
  controller->gameObject().SetActive(false);
  t.SetLocalScale(glm::vec3(0.0f));
  controller->gameObject().SetActive(true);
  // The local shared pointer keeps the definition alive through the SetSkin call; a missing one is
  // passed on as null.
  std::shared_ptr<const SkinData> skin = LoadSkinData(id);
  controller->SetSkin(skin.get());  // a missing definition logs "Missing skin:"
  engine::tween::Scale(t, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
  PlayTrigger("Preview");
}

void ShopScreen::SetSkin(const std::string& id) { ShowSkin(id); }

// An exception from the controller is logged and ends the call before the attack trigger, so one
// bad weapon id does not take the screen down.
void ShopScreen::SetWeapon(const std::string& id) {
  WeaponController* controller = weaponController.get();
  if (!controller) return;
  try {
    controller->SetPreviewWeapon(id, nullptr);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Shop: ") + e.what());
    return;
  }
  PlayTrigger("PreviewAttack");
}

// Relies on the layout of each tab button: child 0 is the selected look, child 1 the unselected
// one. An index outside the list shows them all as unselected.
void ShopScreen::ShowTabButton(int index) {
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    engine::ui::Button* b = tabButtons[i].get();
    if (!b) continue;
    const bool selected = static_cast<int>(i) == index;
    if (engine::GameObject* on = b->gameObject().GetChild(0)) on->SetActive(selected);
    if (engine::GameObject* off = b->gameObject().GetChild(1)) off->SetActive(!selected);
  }
}

void ShopScreen::SetListVisible(bool skins) {
  ShowObjectOf(scrollCharacter, skins);
  ShowObjectOf(scrollWeapon, !skins);
}

// The list's own visibility is the record of the open tab; no separate flag exists. It reads false
// as well while a parent is inactive or the list is unset, and callers then take the weapon
// branch.
bool ShopScreen::SkinListVisible() const {
  const engine::ui::ScrollRect* list = scrollCharacter.get();
  return list && list->gameObject().activeInHierarchy();
}

void ShopScreen::OnBuy() {
  if (engine::ParticleSystem* p = appearParticle.get()) p->Play();
}

void ShopScreen::AdsGem() {
  Log(std::string(EventPrefix()) + "totalwatch");
  Ads* ads = Ads::Instance();
  if (!ads) return;
  // The video may end after this screen is destroyed, so the callback holds a handle and looks the
  // screen up again instead of capturing this.
  engine::ComponentHandle<ShopScreen> self = engine::MakeHandle(this);
  ads->ShowRewardedVideo("shop_gem", [self](RewardedVideoState state) {
    ShopScreen* shop = self.get();
    // A video that was skipped or failed pays nothing and logs no success.
    if (!shop || state != RewardedVideoState::Watched) return;
    shop->CollectGemAnimation();
    Log(std::string(shop->EventPrefix()) + "totalwatchsuccess");
    shop->OnVideoWatched();
  });
}

// The one place where video gems reach the Profile. It serves the normal landing, a flight with
// nothing to fly and a screen being disabled; since outstanding_ is zeroed after paying, a second
// call adds nothing.
void ShopScreen::CreditOutstanding() {
  for (engine::TweenHandle& t : flight_) t.Kill();
  flight_.clear();
  // Raised even when nothing is owed, so a callback still carrying the old number is turned away
  // in CollectGemAnimation.
  ++flightId_;
  if (outstanding_ <= 0) return;
  if (Profile* p = Profile::Instance()) p->SetCoinAmount(TavikUtils::AddSaturated(p->CoinAmount(), outstanding_));
  outstanding_ = 0;
  if (engine::ui::Button* b = adsGemButton.get()) b->SetInteractable(true);
}

void ShopScreen::CollectGemAnimation() {
  // The debt is noted before any tween starts, so a close at any later moment finds it in
  // CreditOutstanding.
  outstanding_ += kAdsCoin;
  engine::GameObject* group = gemGroup.get();
  engine::GameObject* point = gemPoint.get();
  const int n = group ? static_cast<int>(group->childCount()) : 0;
  if (n == 0 || !point) {  // nothing to fly: credit at once
    CreditOutstanding();
    RefreshAfterGems();
    return;
  }
  const glm::vec3 target = point->transform().position();
  if (engine::ui::Button* b = adsGemButton.get()) b->SetInteractable(false);
  // The reward is not in the Profile yet, so this is the count before it: with 700 gems the label
  // runs from 700 to 1200.
  const int start = Coins();
  const int id = flightId_;
  engine::ComponentHandle<ShopScreen> self = engine::MakeHandle(this);
  for (int i = 0; i < n; ++i) {
    engine::GameObject* gem = group->GetChild(static_cast<std::size_t>(i));
    if (!gem) continue;
    engine::Transform& t = gem->transform();
    // An earlier flight left the images at the target, so each goes back to the group's origin
    // before it bursts.
    t.SetLocalPosition(glm::vec3(0.0f));
    gem->SetActive(true);
    const glm::vec3 burst = t.position() + engine::Random::Shared().onUnitSphere() * 0.7f;
    flight_.push_back(engine::tween::Move(t, burst, explodeTime));
    // The image with the highest index has the longest delay and so lands last; its landing pays
    // the whole sum, the others just play the sound.
    const bool last = i == n - 1;
    // The 0.7 s base delay outlasts the 0.4 s burst, so the two moves of one image do not overlap.
    // With 10 images the first lands at 0.7 + 0.5 = 1.2 s and the last at 0.7 + 0.9 + 0.5 = 2.1 s.
    flight_.push_back(engine::tween::Move(t, target, flyTime)
                          .SetDelay(0.7f + 0.1f * static_cast<float>(i))
                          .OnComplete([self, id, last] {
                            ShopScreen* shop = self.get();
                            if (!shop || shop->flightId_ != id) return;
                            if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("gem03", 1.0f);
                            if (!last) return;
                            // Emptied first, because CreditOutstanding kills what is in flight_
                            // and this very tween is still inside its callback.
                            shop->flight_.clear();
                            shop->CreditOutstanding();
                            // Must follow the credit: the buttons are chosen by the Profile's gem
                            // count.
                            shop->RefreshAfterGems();
                          }));
  }
  engine::ComponentHandle<engine::ui::Text> label = coinText;
  // Starts at 1.2 s, as the first image lands. For 10 images it lasts (10 - 2) x 0.1 = 0.8 s and
  // ends at 2.0 s, just before the last landing; for 2 or fewer it lasts 0 s.
  flight_.push_back(engine::tween::To(static_cast<float>(start), static_cast<float>(start + kAdsCoin), CountUpSeconds(n),
                                      [label](float v) {
                                        if (engine::ui::Text* l = label.get()) l->SetText(std::to_string(std::lround(v)));
                                      })
                        .SetDelay(kCountUpDelay)
                        .SetLink(engine::tween::LinkTo(*this)));
}

// The level stayed loaded beneath the shop, so it is brought up to date here. GameplayData is
// updated before the two refreshes, so that they do not dress the units from the earlier choice.
void ShopScreen::OnBackButtonPressed() {
  Scene::OnBackButtonPressed();
  if (SceneManager* screens = Manager()) screens->CloseScene(SceneID::Shop2);
  Gameplay* gameplay = Gameplay::Instance();
  if (gameplay) gameplay->ShowUI();
  if (GameplayData* data = GameplayData::Instance()) data->UpdateCurrentSkin();
  if (gameplay) {
    gameplay->RefreshSkin();
    gameplay->RefreshWeapon();
  }
}

// ---- Variant A ----------------------------------------------------------------------------------

void UIShop2::OnCreate() {
  Instance = this;
  if (engine::ui::Text* t = adsGemText.get()) t->SetText("+" + std::to_string(kAdsCoin));
  if (SkinController* preview = skinController.get()) Utils::SetLayerRecursively(preview->gameObject(), Layers::Result);
}

void UIShop2::OnDestroy() {
  // Another screen may have taken Instance over in the meantime, and its pointer must survive this
  // one's end.
  if (Instance == this) Instance = nullptr;
}

void UIShop2::OnEnable() {
  Instance = this;
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->HideUI();
  Log("shopA_welcome");
  // The handle is set before Select, so code reached from Select already finds this cell through
  // SelectedSkin. Cells without an entry are passed over even if they count as active.
  Bind<CharacterItemView2>(characterItemViews, CatalogueSkins(), [this](CharacterItemView2& cell) {
    if (cell.HasEntry() && cell.IsActive()) {
      selectedSkin_ = engine::MakeHandle(&cell);
      cell.Select();
    }
  });
  Bind<WeaponItemView2>(weaponItemViews, CatalogueWeapons(), [this](WeaponItemView2& cell) {
    if (cell.HasEntry() && cell.IsActive()) {
      selectedWeapon_ = engine::MakeHandle(&cell);
      cell.Select();
    }
  });
  if (const Profile* p = Profile::Instance()) SetSkin(p->CurrentSkin());
  ShopScreen::OnEnable();
}

void UIShop2::SetSkin(const std::string& id) {
  // An id containing "baby" anywhere is replaced by the one for Config::CharacterIndex: with index
  // 1, "baby0" is previewed as "baby1". Other ids pass unchanged.
  ShowSkin(id.find("baby") != std::string::npos ? "baby" + std::to_string(Config::CharacterIndex) : id);
}

void UIShop2::SetWeapon(const std::string& id) { ShopScreen::SetWeapon(id); }

// An owned item needs neither button. A locked or null one goes to RefreshButtons, which reads
// selectedSkin_, so the handle has to be stored first.
void UIShop2::OnSkinSelected(CharacterItemView2* item) {
  selectedSkin_ = engine::MakeHandle(item);
  if (item && item->Unlocked()) {
    ShowObjectOf(buyButton, false);
    ShowObjectOf(adsGemButton, false);
  } else {
    RefreshButtons();
  }
}

void UIShop2::OnWeaponSelected(WeaponItemView2* item) {
  selectedWeapon_ = engine::MakeHandle(item);
  if (item && item->Unlocked()) {
    ShowObjectOf(buyButton, false);
    ShowObjectOf(adsGemButton, false);
  } else {
    RefreshButtons();
  }
}

void UIShop2::RefreshSkins() {
  for (auto& h : characterItemViews)
    if (CharacterItemView2* c = h.get()) c->Refresh();
}

void UIShop2::RefreshWeapons() {
  for (auto& h : weaponItemViews)
    if (WeaponItemView2* c = h.get()) c->Refresh();
}

void UIShop2::RefreshButtons() {
  // The selection of the visible tab decides, as both tabs keep their own.
  ShopItemView* selected = SkinListVisible() ? static_cast<ShopItemView*>(SelectedSkin()) : SelectedWeapon();
  if (selected && selected->HasEntry() && !selected->Unlocked()) {
    // An exact match is enough. A locked item at 1000 with 700 gems shows the ad button; after a
    // video the count is 1200 and the buy button takes its place.
    const bool affordable = Coins() >= selected->Price();
    ShowObjectOf(buyButton, affordable);
    ShowObjectOf(adsGemButton, !affordable);
    return;
  }
  ShowObjectOf(buyButton, false);
  ShowObjectOf(adsGemButton, false);
}

void UIShop2::OnBuyClicked() {
  // Goes by the open tab, so a weapon picked earlier is not bought while the skins are showing.
  if (SkinListVisible()) {
    if (CharacterItemView2* s = SelectedSkin()) s->Buy();
  } else if (WeaponItemView2* w = SelectedWeapon()) {
    w->Buy();
  }
}

void UIShop2::ShowCharacterTab() {
  ShowTabButton(0);
  // Has to precede RefreshButtons, which asks SkinListVisible whose selection counts.
  SetListVisible(true);
  RefreshButtons();
}

void UIShop2::ShowWeaponTab() {
  ShowTabButton(1);
  SetListVisible(false);
  RefreshButtons();
}

void UIShop2::OnVideoWatched() {
  if (GameEventController* events = GameEventController::Instance()) events->LogEventWatchADCountShopA();
}

// ---- Variant B ----------------------------------------------------------------------------------

void UIShop::OnCreate() { Instance = this; }

void UIShop::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIShop::OnEnable() {
  Instance = this;
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->HideUI();
  Bind<CharacterItemView1>(characterItemViews, CatalogueSkins());
  Bind<WeaponItemView1>(weaponItemViews, CatalogueWeapons());
  Log("shopB_welcome");
  const Profile* p = Profile::Instance();
  unlockPrice = p ? p->CharacterSkinPrice() : 0;
  UpdatePriceText();
  if (p) SetSkin(p->CurrentSkin());
  // Needs the bound cells and the price set above: it counts the locked cells and compares the
  // gems with unlockPrice.
  PointUnlockAt(true);
  ShopScreen::OnEnable();
}

// Ties the single unlock button to one kind. RefreshAction keeps the kind it was made with, so
// later calls recompute active for that kind until the next PointUnlockAt.
void UIShop::PointUnlockAt(bool skins) {
  RefreshAction = [this, skins] {
    active = skins ? !AllSkinsUnlocked() : !AllWeaponsUnlocked();
    RefreshUnlockedButton();
  };
  RefreshAction();
  if (engine::ui::Button* b = unlockButton.get()) {
    // Both the listeners added in code and those from content go; otherwise each tab switch would
    // add one more and a single tap could buy several items.
    b->onClick.RemoveAllListeners();
    b->onClick.persistent.Clear();
    if (skins) b->onClick.AddListener([this] { UnlockRandomSkin(); });
    else b->onClick.AddListener([this] { UnlockRandomWeapon(); });
  }
}

void UIShop::RefreshSkins() {
  for (auto& h : characterItemViews)
    if (CharacterItemView1* c = h.get()) c->Refresh();
}

void UIShop::RefreshWeapons() {
  for (auto& h : weaponItemViews)
    if (WeaponItemView1* c = h.get()) c->Refresh();
}

void UIShop::UpdatePriceText() {
  if (engine::ui::Text* t = priceText.get()) t->SetText(std::to_string(unlockPrice));
}

void UIShop::RefreshUnlockedButton() {
  engine::ui::Button* b = unlockButton.get();
  UpdatePriceText();
  if (!b) return;
  engine::Transform& t = b->transform();
  // The pulse loops without end, so the old one is stopped and the scale put back to 1; otherwise
  // the button could stay at a size between 1 and 1.1.
  engine::tween::Kill(&t);
  t.SetLocalScale(glm::vec3(1.0f));
  b->gameObject().SetActive(active);
  const bool affordable = Coins() >= unlockPrice;
  // With 900 gems and a price of 1000 the button stays visible but dead and still; from 1000 on it
  // can be pressed and pulses.
  b->SetInteractable(affordable);
  if (affordable && active) engine::tween::Scale(t, 1.1f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
}

// Cells without an entry are left out, or the random pick could land on one. The result is also
// empty when the catalogue is, which AllSkinsUnlocked reports as true.
std::vector<CharacterItemView1*> UIShop::SkinsLocked() {
  std::vector<CharacterItemView1*> out;
  for (auto& h : characterItemViews)
    if (CharacterItemView1* c = h.get(); c && c->HasEntry() && !c->Unlocked()) out.push_back(c);
  return out;
}

std::vector<WeaponItemView1*> UIShop::WeaponsLocked() {
  std::vector<WeaponItemView1*> out;
  for (auto& h : weaponItemViews)
    if (WeaponItemView1* c = h.get(); c && c->HasEntry() && !c->Unlocked()) out.push_back(c);
  return out;
}

namespace {
// B's random unlock of one kind: a uniform pick of the locked cells, paid at the kind's price,
// its unlock count raised; nothing when nothing is locked or the gems do not suffice.
template <class Cell>
void UnlockRandom(const std::vector<Cell*>& locked, int (Profile::*price)() const, int (Profile::*count)() const,
                  void (Profile::*setCount)(int), int& outNextPrice, const std::string& kind) {
  Profile* p = Profile::Instance();
  if (!p || locked.empty() || p->CoinAmount() < (p->*price)()) return;
  Cell* pick = locked[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(locked.size())))];
  // Paid before the count goes up, because the price depends on the count. For the first unlock at
  // 500, the wallet loses 500, the count becomes 1 and the next price reads 1000; the other order
  // would charge 1000.
  p->SetCoinAmount(p->CoinAmount() - (p->*price)());
  (p->*setCount)((p->*count)() + 1);
  // Writes the screen's unlockPrice before the cell's Buy, so a button refresh from there on
  // compares with the new price.
  outNextPrice = (p->*price)();
  pick->Buy();
  Log("shopB_totalbuy" + kind);
  // The count was raised above, so the first skin logs "shopB_buyskin_1".
  Log("shopB_buy" + kind + "_" + std::to_string((p->*count)()));
}
}  // namespace

void UIShop::UnlockRandomSkin() {
  UnlockRandom(SkinsLocked(), &Profile::CharacterSkinPrice, &Profile::IdSkinUnlock, &Profile::SetIdSkinUnlock, unlockPrice,
               "skin");
}

void UIShop::UnlockRandomWeapon() {
  UnlockRandom(WeaponsLocked(), &Profile::WeaponSkinPrice, &Profile::IdWeaponUnlock, &Profile::SetIdWeaponUnlock,
               unlockPrice, "weapon");
}

// The id is not used: the preview shows the weapon the Profile has as current, so a caller has to
// equip it before calling.
void UIShop::SetWeapon(const std::string&) {
  if (const Profile* p = Profile::Instance()) ShopScreen::SetWeapon(p->CurrentWeapon());
}

void UIShop::ShowCharacterTab() {
  ShowTabButton(0);
  const Profile* p = Profile::Instance();
  unlockPrice = p ? p->CharacterSkinPrice() : 0;
  UpdatePriceText();
  SetListVisible(true);
  PointUnlockAt(true);
}

void UIShop::ShowWeaponTab() {
  ShowTabButton(1);
  const Profile* p = Profile::Instance();
  // Set before PointUnlockAt, which refreshes the button against unlockPrice; the price of the
  // other tab would otherwise decide whether it can be pressed.
  unlockPrice = p ? p->WeaponSkinPrice() : 0;
  UpdatePriceText();
  SetListVisible(false);
  PointUnlockAt(false);
}

void UIShop::OnVideoWatched() {
  Profile* p = Profile::Instance();
  if (!p) return;
  // Raised before the log, so the first watched video reports "shopB_watch_1".
  p->SetNumberClickAdsEarnGem(p->NumberClickAdsEarnGem() + 1);
  Log("shopB_watch_" + std::to_string(p->NumberClickAdsEarnGem()));
}

// ---- The variant in scene "Shop2" -----------------------------------------------------------------

const std::string& ShopVariant::Chosen() const { return Config::ShopA ? variantA : variantB; }

// Both failures are logged and leave the scene open without a shop in it.
void ShopVariant::OnCreate() {
  engine::Content* content = engine::Content::Current();
  if (!content) {
    engine::Log::Error("ShopVariant: no content loaded; the shop is empty");
    return;
  }
  if (!content->Instantiate(Chosen(), &gameObject()))
    engine::Log::Error("ShopVariant: the shop template '" + Chosen() + "' could not be made");
}

// ---- Registration ---------------------------------------------------------------------------------

void RegisterShopScreens(engine::Registry& registry) {
  registry.AddComponent<CharacterItemView1>("CharacterItemView1");
  registry.AddComponent<WeaponItemView1>("WeaponItemView1");
  registry.AddComponent<CharacterItemView2>("CharacterItemView2");
  registry.AddComponent<WeaponItemView2>("WeaponItemView2");
  registry.AddComponent<UIShop2>("UIShop2");
  registry.AddComponent<UIShop>("UIShop");
  registry.AddComponent<ShopVariant>("ShopVariant");
  registry.AddComponent<RotateCharacterUI>("RotateCharacterUI");
  engine::Methods::For<ShopItemView>("ShopItemView").Add("Select", &ShopItemView::Select);
  // Registered on the abstract base, yet the pointers to virtual methods call the override of the
  // actual screen, so one name serves both variants. The strings are what content binds to and
  // must change together with it.
  engine::Methods::For<ShopScreen>("ShopScreen")
      .Add("ShowCharacterTab", &ShopScreen::ShowCharacterTab)
      .Add("ShowWeaponTab", &ShopScreen::ShowWeaponTab)
      .Add("AdsGem", &ShopScreen::AdsGem)
      .Add("OnBackButtonPressed", &ShopScreen::OnBackButtonPressed);
  engine::Methods::For<UIShop2>("UIShop2").Add("OnBuyClicked", &UIShop2::OnBuyClicked);
}

}  // namespace Tavik
