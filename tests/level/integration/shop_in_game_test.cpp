// The shop in the real game, headless: from level 3 the HUD's shop button opens the shop over the
// level, a weapon bought there is what the units carry once it closes, and the gems of a video
// watched in it arrive also when it closes while they fly.
#include <string>
#include <vector>

#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "level/control/gameplay.h"
#include "meta/shop/ui_shop.h"
#include "platform/core/game_object.h"
#include "real_game_fixture.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"

namespace play_test {
namespace {

class ShopInGame : public RealGame {
 protected:
  static bool SquadReady() {
    Tavik::BabyGroup* g = Tavik::BabyGroup::Instance();
    return g != nullptr && g->Initialized() && g->LeaderBaby() != nullptr;
  }
  static bool Shown(const engine::ObjectHandle& h) { return h.get() && h->activeInHierarchy(); }
  static std::string WeaponOf(Tavik::Baby& baby) {
    Tavik::WeaponController* wc = baby.GetWeaponController();
    Tavik::Weapon* w = wc ? wc->GetWeapon() : nullptr;
    return w ? w->gameObject().name() : std::string();
  }
};

TEST_F(ShopInGame, TheHudButtonOpensTheShopOverTheLevelAndClosingDressesTheUnits) {
  WriteList("Level,Note\nTest/TestPlay,\nTest/TestPlay,\nTest/TestPlay,\n");
  Boot();
  ASSERT_TRUE(StepUntil(SquadReady, 600)) << "the squad never stood ready";
  Tavik::Gameplay* first = Tavik::Gameplay::Instance();
  ASSERT_FALSE(first->shopButton->gameObject().activeInHierarchy()) << "no shop before level 3";

  Tavik::Profile* profile = Tavik::Profile::Instance();
  profile->SetLevel(3);
  profile->SetCoinAmount(1000);
  // The next level's screen, as a won level brings it: the overlay goes, the screen reloads.
  Tavik::SceneManager* screens = Tavik::SceneManager::Instance();
  screens->CloseScene(Tavik::SceneID::Home);
  screens->ReloadScene(Tavik::SceneID::Gameplay);
  const engine::ComponentHandle<Tavik::Gameplay> old = engine::MakeHandle(first);
  ASSERT_TRUE(StepUntil([&] { return !old && Tavik::Gameplay::Instance() != nullptr && SquadReady(); }, 600));
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  ASSERT_TRUE(StepUntil([&] { return gp->shopButton->gameObject().activeInHierarchy(); }, 120))
      << "the shop button shows from level 3 while the level waits for its first touch";

  gp->shopButton->Press();
  ASSERT_TRUE(StepUntil([] { return Tavik::UIShop2::Instance && Tavik::UIShop2::Instance->gameObject().activeInHierarchy(); }, 60));
  Tavik::UIShop2* shop = Tavik::UIShop2::Instance;
  Steps(2);
  EXPECT_FALSE(Shown(gp->UIPanel)) << "the HUD hides while the shop is open";
  Tavik::SceneBase* home = screens->FindScreen("Home");
  EXPECT_TRUE(home == nullptr || !home->gameObject().activeInHierarchy()) << "the home overlay closed";

  // Buy the kick at its catalogue price.
  shop->ShowWeaponTab();
  Tavik::WeaponItemView2* kick = nullptr;
  for (auto& h : shop->weaponItemViews)
    if (h.get() && h->data.id == "DragonKick") kick = h.get();
  ASSERT_NE(kick, nullptr) << "the catalogue sells the kick";
  kick->Select();
  shop->OnBuyClicked();
  EXPECT_TRUE(profile->OwnedWeapon("DragonKick"));
  EXPECT_EQ(profile->CoinAmount(), 1000 - kick->Price());
  for (Tavik::Baby* baby : Tavik::BabyGroup::Instance()->Babies()) EXPECT_NE(WeaponOf(*baby), "DragonKick") << "not before closing";

  // A watched video; the shop closes while the gems fly.
  Tavik::Ads* ads = Tavik::Ads::Instance();
  ASSERT_TRUE(StepUntil([&] { return ads->state == Tavik::Ads::State::Initialized && ads->RewardedVideoReady(); }, 600));
  const int before = profile->CoinAmount();
  shop->AdsGem();
  ASSERT_TRUE(StepUntil([&] { return shop->OutstandingGems() > 0; }, 60 * 10)) << "the video was not watched";
  shop->OnBackButtonPressed();
  ASSERT_TRUE(StepUntil([&] { return !shop->gameObject().activeInHierarchy(); }, 60));
  EXPECT_EQ(profile->CoinAmount(), before + Tavik::ShopScreen::kAdsCoin) << "the video's gems were lost";
  EXPECT_TRUE(Shown(gp->UIPanel)) << "the HUD is back";
  for (Tavik::Baby* baby : Tavik::BabyGroup::Instance()->Babies())
    EXPECT_EQ(WeaponOf(*baby), "DragonKick") << baby->gameObject().name();
}

}  // namespace
}  // namespace play_test
