// The shop's cells and both screens from their templates over a headless world: the real screen
// manager, profile, ads (over the local ad network) and a small catalogue that holds owned,
// locked and missing entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/config/config.h"
#include "framework/profile/profile.h"
#include "framework/profile/save_passphrase.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/ui_shop.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"
#include "tests/support/scratch_storage.h"

namespace Tavik {
namespace {

ShopItemData Entry(const char* id, const char* image, int price) { return {id, image, price}; }

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.ok());
    engine::ResetProcessState();
    SetSavePassphraseOverride(std::string("Test4321"));
    engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
    network.Reset();
    network.settings().adDuration = 0.5;
    AdsServices services;
    services.logEvent = [](const std::string&, const AdsEventParams&) {};
    services.config = [] { return AdsConfig{}; };
    services.showToast = [](const std::string&) {};
    Ads::SetServices(services);
    RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry);
    world = std::make_unique<engine::World>();
    content->InstallSceneLoader(*world);
    engine::Scene& boot = world->CreateScene("GameManager");
    screens = &world->CreateObject("SceneManager", boot)->AddComponent<SceneManager>();
    // The catalogue: an owned default skin, two locked skins, an empty slot; three weapons.
    engine::GameObject* shopObject = world->CreateObject("ShopManager", boot);
    ShopData& data = shopObject->AddComponent<ShopData>();
    data.characterSkins = {{Entry("baby1", "baby1", 0)}, {Entry("skinA", "baby2", 300)}, {Entry("skinB", "baby3", 800)},
                           {Entry("", "", 0)}};
    data.weaponSkins = {{Entry("Default", "Default", 0)}, {Entry("DragonKick", "DragonKick", 1000)},
                        {Entry("BombWeapon", "BombWeapon", 1500)}};
    shopObject->AddComponent<ShopManager>().data = engine::MakeHandle(&data);
    profile = Profile::Instance();
    ASSERT_NE(profile, nullptr);
    profile->SetCurrentSkin("baby1");
    profile->SetCurrentWeapon("Default");
  }
  void TearDown() override {
    world.reset();
    content.reset();
    Ads::SetServices({});
    network.Reset();
    engine::ResetProcessState();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step();
  }
  void StartAds() {
    Ads* ads = Ads::Instance();
    ASSERT_NE(ads, nullptr);
    ads->Init();
    Step(210);  // the SDK starts and loads its video
    ASSERT_TRUE(ads->RewardedVideoReady());
  }
  // Opens the shop screen of the variant's template (as scene "Shop2" would hold it).
  template <class Screen>
  Screen* Open(const char* templateId) {
    engine::Scene& scene = world->CreateScene("Shop2");
    engine::GameObject* made = content->Instantiate(templateId, scene);
    EXPECT_NE(made, nullptr);
    Step(2);
    return made ? made->GetComponentInChildren<Screen>(true) : nullptr;
  }
  static bool Shown(const engine::ObjectHandle& h) { return h.get() && h->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::ComponentHandle<T>& h) {
    return h.get() && h->gameObject().activeInHierarchy();
  }
  std::vector<std::string> Events() const { return engine::sdk::DesignAnalytics::Shared().eventNames(); }
  int Count(const std::string& name) const {
    const std::vector<std::string> e = Events();
    return static_cast<int>(std::count(e.begin(), e.end(), name));
  }

  test_support::ScratchStorage scratch{"shop"};
  engine::AdNetwork& network = engine::AdNetwork::Get();
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  SceneManager* screens = nullptr;
  Profile* profile = nullptr;
};

// ---- Cells ------------------------------------------------------------------------------------

// What each cell shows for an owned-and-equipped, owned, locked and missing entry, in both
// variants; A marks the tapped cell and prices the locked ones.
TEST_F(ShopTest, CellsShowOwnedEquippedLockedAndMissingEntries) {
  profile->BuySkin("skinB");
  UIShop* b = Open<UIShop>("screens/ShopB");
  ASSERT_NE(b, nullptr);
  struct Case {
    std::size_t cell;
    bool visible, selectControl, mark, locked;
  };
  // baby1 equipped; skinA locked; skinB owned; the empty slot and the cells past the catalogue hidden.
  for (const Case& c : {Case{0, true, false, true, false}, Case{1, true, false, false, true},
                        Case{2, true, true, false, false}, Case{3, false, false, false, false},
                        Case{5, false, false, false, false}}) {
    SCOPED_TRACE(c.cell);
    CharacterItemView1* cell = b->characterItemViews[c.cell].get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject().activeInHierarchy(), c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(Shown(cell->selectButton), c.selectControl);
    EXPECT_EQ(Shown(cell->selectedIcon), c.mark);
    EXPECT_EQ(Shown(cell->unknown), c.locked);
    EXPECT_NE(cell->image->sprite(), nullptr) << "the icon " << cell->data.image;
  }
  // Equipping skinB moves the mark to it and gives baby1 its select control back.
  b->characterItemViews[2]->Select();
  EXPECT_EQ(profile->CurrentSkin(), "skinB");
  EXPECT_TRUE(Shown(b->characterItemViews[0]->selectButton));
  EXPECT_FALSE(Shown(b->characterItemViews[0]->selectedIcon));
  EXPECT_TRUE(Shown(b->characterItemViews[2]->selectedIcon));
  EXPECT_EQ(Count("shopB_equip_skinB"), 1);
  EXPECT_EQ(Count("shopB_totalequip_skin"), 1);
}

TEST_F(ShopTest, ShopATriesALockedSkinOnWithoutEquippingItAndPricesIt) {
  profile->SetCoinAmount(100);
  UIShop2* a = Open<UIShop2>("screens/ShopA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->SelectedSkin(), a->characterItemViews[0].get()) << "the equipped skin's cell is marked on opening";
  EXPECT_FALSE(Shown(a->buyButton));
  EXPECT_FALSE(Shown(a->adsGemButton));
  EXPECT_EQ(a->adsGemText->GetText(), "+500");
  CharacterItemView2* locked = a->characterItemViews[1].get();
  EXPECT_TRUE(Shown(locked->unknown));
  EXPECT_EQ(locked->priceText->GetText(), "300");
  EXPECT_TRUE(locked->priceText->transform().parent()->gameObject().activeInHierarchy()) << "the price tag";
  locked->Select();
  EXPECT_EQ(a->SelectedSkin(), locked);
  EXPECT_EQ(profile->CurrentSkin(), "baby1") << "a try-on, not an equip";
  EXPECT_TRUE(Shown(locked->selectedIcon));
  EXPECT_FALSE(Shown(a->characterItemViews[0]->selectedIcon));
  EXPECT_FALSE(Shown(a->buyButton)) << "100 gems do not buy 300";
  EXPECT_TRUE(Shown(a->adsGemButton));
  EXPECT_EQ(Count("shopA_equip_skinA"), 0);
}

// A's buy: not enough gems buys nothing; exactly the price buys, equips and leaves 0; an item
// already owned is never charged again.
TEST_F(ShopTest, ShopABuysAtThePriceOnlyWhenAffordableAndNotOwned) {
  UIShop2* a = Open<UIShop2>("screens/ShopA");
  ASSERT_NE(a, nullptr);
  a->ShowWeaponTab();
  WeaponItemView2* kick = a->weaponItemViews[1].get();
  profile->SetCoinAmount(999);
  kick->Select();
  a->OnBuyClicked();
  EXPECT_FALSE(profile->OwnedWeapon("DragonKick"));
  EXPECT_EQ(profile->CoinAmount(), 999);
  profile->SetCoinAmount(1000);
  a->RefreshButtons();
  EXPECT_TRUE(Shown(a->buyButton));
  a->OnBuyClicked();
  EXPECT_TRUE(profile->OwnedWeapon("DragonKick"));
  EXPECT_EQ(profile->CurrentWeapon(), "DragonKick");
  EXPECT_EQ(profile->CoinAmount(), 0);
  EXPECT_FALSE(Shown(a->buyButton));
  EXPECT_EQ(Count("shopA_own_DragonKick"), 1);
  EXPECT_EQ(Count("shopA_buyweapon_1"), 1);
  profile->SetCoinAmount(5000);
  kick->Buy();
  EXPECT_EQ(profile->CoinAmount(), 5000) << "an owned item is not charged again";
  EXPECT_EQ(Count("shopA_own_DragonKick"), 1);
}

// ---- Shop B's random unlock ----------------------------------------------------------------------

// One locked skin: it is bought at 500 and the button hides; many: each unlock takes one of them
// at the next price of the ladder; none: the unlock does nothing.
TEST_F(ShopTest, ShopBUnlocksARandomLockedItemOnTheLadderAndNothingWhenNoneIsLocked) {
  profile->SetCoinAmount(10000);
  UIShop* b = Open<UIShop>("screens/ShopB");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->unlockPrice, 500);
  EXPECT_EQ(b->priceText->GetText(), "500");
  EXPECT_TRUE(Shown(b->unlockButton));
  EXPECT_TRUE(b->unlockButton->interactable());
  EXPECT_EQ(b->SkinsLocked().size(), 2u);
  b->unlockButton->Press();
  EXPECT_EQ(profile->CoinAmount(), 9500);
  EXPECT_EQ(b->SkinsLocked().size(), 1u);
  EXPECT_EQ(b->unlockPrice, 1000) << "the second unlock of a kind";
  EXPECT_EQ(Count("shopB_buyskin_1"), 1);
  b->unlockButton->Press();
  EXPECT_EQ(profile->CoinAmount(), 8500);
  EXPECT_TRUE(b->AllSkinsUnlocked());
  EXPECT_FALSE(Shown(b->unlockButton)) << "nothing of the tab is locked";
  b->UnlockRandomSkin();  // no locked item: nothing happens
  EXPECT_EQ(profile->CoinAmount(), 8500);
  EXPECT_EQ(profile->IdSkinUnlock(), 2);
  // The weapon tab keeps its own ladder: 500 for its first unlock.
  b->ShowWeaponTab();
  EXPECT_TRUE(Shown(b->unlockButton));
  EXPECT_EQ(b->unlockPrice, 500);
  profile->SetCoinAmount(499);
  b->RefreshUnlockedButton();
  EXPECT_FALSE(b->unlockButton->interactable());
  b->UnlockRandomWeapon();
  EXPECT_EQ(profile->CoinAmount(), 499) << "too few gems: no unlock";
  EXPECT_EQ(b->WeaponsLocked().size(), 2u);
}

TEST_F(ShopTest, UnlockPricesClimbTheLadderAndStayAtTheTop) {
  for (int count : {0, 1, 6, 7, 8, 40}) {
    profile->SetIdSkinUnlock(count);
    EXPECT_EQ(profile->CharacterSkinPrice(), Config::ShopUnlockPrices[static_cast<std::size_t>(std::min(count, 7))]);
  }
}

// ---- The video's gems -----------------------------------------------------------------------------

TEST_F(ShopTest, GemCountUpNeverRunsBackwards) {
  struct Case {
    int gems;
    float seconds;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{1, 0.0f}, Case{2, 0.0f}, Case{3, 0.1f}, Case{8, 0.6f}})
    EXPECT_FLOAT_EQ(ShopScreen::CountUpSeconds(c.gems), c.seconds) << c.gems;
}

// A watched video's 500 gems land with the last gem; a shop closed while they fly credits them
// as it goes, once.
TEST_F(ShopTest, VideoGemsArriveWithTheLastGemOrWhenTheShopGoesFirst) {
  StartAds();
  for (bool closeMidFlight : {false, true}) {
    SCOPED_TRACE(closeMidFlight);
    profile->SetCoinAmount(100);
    UIShop2* a = Open<UIShop2>("screens/ShopA");
    ASSERT_NE(a, nullptr);
    Ads* ads = Ads::Instance();
    for (int i = 0; i < 600 && !ads->RewardedVideoReady(); ++i) Step();
    a->AdsGem();
    for (int i = 0; i < 600 && a->OutstandingGems() == 0; ++i) Step();  // the 0.5 s video is watched
    ASSERT_EQ(a->OutstandingGems(), ShopScreen::kAdsCoin) << "the gems are flying";
    EXPECT_FALSE(a->adsGemButton->interactable());
    EXPECT_EQ(profile->CoinAmount(), 100);
    if (closeMidFlight) {
      a->gameObject().SetActive(false);  // the shop goes (pooled) before the last gem lands
      EXPECT_EQ(profile->CoinAmount(), 600);
      Step(180);
      EXPECT_EQ(profile->CoinAmount(), 600) << "credited once";
    } else {
      Step(180);  // 8 gems: the last lands 0.7 + 0.7 + 0.5 s after the start
      EXPECT_EQ(profile->CoinAmount(), 600);
      EXPECT_EQ(a->OutstandingGems(), 0);
      EXPECT_TRUE(a->adsGemButton->interactable());
      EXPECT_EQ(a->coinText->GetText(), "600");
    }
    engine::Destroy(&a->gameObject().transform().root().gameObject());
    Step(2);
  }
  EXPECT_EQ(Count("shopA_totalwatchsuccess"), 2);
}

// ---- Scene "Shop2" --------------------------------------------------------------------------------

TEST_F(ShopTest, SceneShop2HoldsTheVariantTheBuildPicksAndClosesFromItsButton) {
  screens->OpenScene(SceneID::Shop2, {}, SceneOpenType::Additive);
  Step(3);
  SceneBase* shop = screens->FindScreen("Shop2");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(dynamic_cast<UIShop2*>(shop) != nullptr, Config::ShopA);
  EXPECT_EQ(screens->visibleScenes().size(), 1u);
  static_cast<ShopScreen*>(shop)->OnBackButtonPressed();
  Step(3);
  EXPECT_TRUE(screens->visibleScenes().empty());
  EXPECT_FALSE(shop->gameObject().activeSelf()) << "pooled";
}

}  // namespace
}  // namespace Tavik
