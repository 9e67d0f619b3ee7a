// The reward screen end to end on a headless world: the real scene file, profile, ads (over the
// local ad network) and screen manager; the screens it leads to are stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/meta/meta_screen_fixture.h"
#include "framework/config/profile_hooks.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "level/control/gameplay.h"
#include "meta/reward/reward_popup.h"
#include "meta/reward/reward_view.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/sprite.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "platform/render/render_content.h"
#include "squad/skins/skin_controller.h"
#include "squad/squad_registration.h"

namespace Tavik {
namespace {

namespace fs = std::filesystem;

using meta_test::LockedSkin;
using meta_test::Weapon;

class RewardTest : public meta_test::MetaScreenTest {
 protected:
  // Plays per sound key. Reading a key that was never played inserts 0, so a test can compare an
  // absent sound with 0 directly.
  std::map<std::string, int> sounds;
  // Holds the subscription whose callback writes to sounds through this fixture, so it has to end
  // before the fixture does; TearDown resets it.
  engine::Subscription sfx;
  // Two locked skins are needed: after the first is won, the reward index must have a second one
  // to move on to.
  std::vector<std::shared_ptr<const SkinData>> skins{LockedSkin("skinA"), LockedSkin("skinB")};
  std::vector<std::shared_ptr<const WeaponData>> weapons{Weapon("Default"), Weapon("Pistol")};

  void RegisterTypes(engine::Registry& r) override {
    RegisterRewardComponents(r);
    RegisterSquadComponents(r);  // the weapon previews of the weapon bar
    engine::RegisterRenderComponents(r);
  }
  // The reward screen from its scene file; the screens it leads to are stand-ins.
  bool LoadScreen(engine::Scene& scene, std::string& err) override {
    if (scene.name() == "Reward") return LoadPackaged(scene, err);
    if (scene.name() == "Gameplay" || scene.name() == "ChestRoom" || scene.name() == "SkinReward" ||
        scene.name() == "WeaponReward")
      return StandIn(scene);
    err = "no such scene";
    return false;
  }

  void SetUp() override {
    MetaScreenTest::SetUp();
    // The lambdas return the fixture's own lists through this, so they are usable only while the
    // fixture lives.
    GetProfileLinks().skins = [this] { return skins; };
    GetProfileLinks().weapons = [this] { return weapons; };
    sfx = RewardPopup::OnSfx.Subscribe([this](std::string_view key, float) { ++sounds[std::string(key)]; });
    // A static flag outlives a test, so it is cleared both here and in TearDown; tests that want a
    // bonus level set it before they open the screen.
    Gameplay::IsBonus = false;
    profile->SetLevel(2);  // level 1 was just won
    profile->SetCoinAmount(100);
  }

  void TearDown() override {
    sfx.Reset();
    Gameplay::IsBonus = false;
    MetaScreenTest::TearDown();
  }

  void StartAds(bool videoFill) { MetaScreenTest::StartAds(videoFill, 3.5); }  // the interstitial loads after 3 s
  RewardPopup* Popup() const { return world->FindObjectOfType<RewardPopup>(); }
  // Opens the screen over the current one with a record built from the arguments, then runs two
  // frames before looking it up. The result is null if no popup came up, so callers assert on it
  // first.
  RewardPopup* Open(int gems, int white, int killed) {
    screens->OpenScene(SceneID::Reward, RewardPopup::Data(gems, 0, white, killed, false), SceneOpenType::Additive);
    Step(2);
    return Popup();
  }
  // An empty handle reads as "?", which makes a comparison fail with a readable value instead of
  // dereferencing null.
  static std::string TextOf(const engine::ComponentHandle<engine::ui::Text>& t) { return t.get() ? t->text : "?"; }
};

// ---- The summary and the bars -------------------------------------------------------------------

TEST_F(RewardTest, SummaryTypesTheRecordAndTheFirstSkinBarCountsUpWithASoundPerUnit) {
  StartAds(true);
  RewardPopup* p = Open(/*gems*/ 7, /*white*/ 5, /*killed*/ 3);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->aliveAfterClose) << "every win gets a fresh screen";
  // Holds only this early, two frames after opening; after the wait below the whole name is there.
  EXPECT_LT(TextOf(p->levelNameText).size(), std::string("Level 1").size()) << "the name is being typed";
  EXPECT_EQ(TextOf(p->progressSkinText), "0/12") << "a new profile's first skin target";
  EXPECT_EQ(TextOf(p->progressWeaponText), "0/16") << "a new profile's first weapon target";
  // The continue button marks the end of the typing and of both bars, so the final texts and fills
  // are read only after it shows.
  ASSERT_TRUE(RunUntil([&] { return Shown(p->continueButton); }));
  EXPECT_EQ(TextOf(p->levelNameText), "Level 1") << "the level just finished";
  EXPECT_EQ(TextOf(p->gemRewardText), "7");
  EXPECT_EQ(TextOf(p->blueRescueText), "5");
  EXPECT_EQ(TextOf(p->redmankillText), "3");
  EXPECT_EQ(TextOf(p->gemText), "100") << "the level's gems were credited by the win, not here";
  EXPECT_EQ(TextOf(p->progressSkinText), "5/12");
  EXPECT_EQ(TextOf(p->progressWeaponText), "3/16");
  EXPECT_NEAR(p->skinFillImage->fillAmount(), 5.0f / 12.0f, 1e-4f);
  EXPECT_NEAR(p->weaponFillImage->fillAmount(), 3.0f / 16.0f, 1e-4f);
  // One sound for each whole unit on either bar: skins go from 0 to 5 and weapons from 0 to 3,
  // which makes 8. Neither reaches its target, so the finishing sound stays at 0.
  EXPECT_EQ(sounds["gift_gain"], 5 + 3);
  EXPECT_EQ(sounds["gift_finish"], 0);
  EXPECT_EQ(profile->ProgressSkinValue(), 5);
  EXPECT_EQ(profile->ProgressWeaponValue(), 3);
  EXPECT_FALSE(Shown(p->bonusLevelGroup)) << "not a bonus level";
  EXPECT_EQ(p->rewardSkinController->gameObject().layer(), 12) << "the preview character is on the result layer";
}

TEST_F(RewardTest, AFullSkinBarCreditsTheLevelGemsAgainCarriesOverAndGoesOnToTheWeaponBarAfterTheHandBack) {
  StartAds(true);
  // With 5 rescued this makes 15 against a target of 12: the bar fills once and 3 are left for the
  // next one. The 12 gems come on top of the starting 100, giving 112.
  profile->SetProgressSkinValue(10);
  RewardPopup* p = Open(/*gems*/ 12, /*white*/ 5, /*killed*/ 0);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ScreenShown("SkinReward"); })) << "the full bar opens the unlock scene";
  EXPECT_EQ(profile->CoinAmount(), 112) << "a full skin bar pays the level's gems once more";
  EXPECT_EQ(TextOf(p->gemText), "112");
  EXPECT_EQ(profile->ProgressSkinValue(), 3) << "15 of 12: 3 carry over";
  EXPECT_EQ(profile->RewardSkinIndex(), 1) << "the next bar leads to the next locked skin";
  EXPECT_EQ(sounds["gift_finish"], 1);
  EXPECT_FALSE(Shown(p->loadingWeapon)) << "the weapon bar waits for the hand-back";
  ASSERT_TRUE(RewardPopup::skinRewardCompleteAction);
  RewardPopup::skinRewardCompleteAction();
  ASSERT_TRUE(RunUntil([&] { return Shown(p->continueButton); }));
  EXPECT_TRUE(Shown(p->loadingWeapon)) << "the weapon bar ran after the skin bar handed back";
  EXPECT_EQ(TextOf(p->progressSkinText), "3/12") << "the hand-back refreshed the skin bar";
}

TEST_F(RewardTest, AFullSkinBarOpensTheUnlockSceneWithTheSkinOnOffer) {
  StartAds(true);
  // The stored progress already equals the target and the record adds nothing, so the bar must
  // count as full without any gain. 12 less 12 leaves 0 afterwards.
  profile->SetProgressSkinValue(12);
  RewardPopup* p = Open(3, 0, 0);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ScreenShown("SkinReward"); }));
  EXPECT_FALSE(Shown(p->continueButton)) << "the screen waits for the unlock scene's hand-back";
  ASSERT_TRUE(RewardPopup::skinRewardCompleteAction);
  RewardPopup::skinRewardCompleteAction();
  ASSERT_TRUE(RunUntil([&] { return Shown(p->continueButton); }));
  EXPECT_EQ(profile->ProgressSkinValue(), 0);
}

// ---- The five-fold offer and the gem flight ------------------------------------------------------

struct OfferCase {
  const char* name;
  bool bonus;
  bool video;
  bool offer;
};
// RewardTest already derives from the gtest Test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RewardOffer : public RewardTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RewardOffer, BonusLevelOffersFiveFoldOnlyWithAReadyVideo) {
  const OfferCase& c = GetParam();
  StartAds(c.video);
  Gameplay::IsBonus = c.bonus;
  RewardPopup* p = Open(3, 0, 0);
  ASSERT_NE(p, nullptr);
  // Waits for whichever of the two appears, since which one it is depends on the row and is
  // checked next.
  ASSERT_TRUE(RunUntil([&] { return Shown(p->continueButton) || Shown(p->bonusLevelGroup); }));
  EXPECT_EQ(Shown(p->bonusLevelGroup), c.offer);
  EXPECT_EQ(Shown(p->continueButton), !c.offer);
  if (!c.offer) return;
  EXPECT_FALSE(Shown(p->noThanksButtoon)) << "the decline waits 2 s";
  // 1.9 s and then 0.2 s more put one check on each side of the 2 s delay.
  Run(1.9);
  EXPECT_FALSE(Shown(p->noThanksButtoon));
  Run(0.2);
  EXPECT_TRUE(Shown(p->noThanksButtoon));
}

// The names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, RewardOffer,
                         ::testing::Values(OfferCase{"BonusWithVideo", true, true, true},
                                           OfferCase{"BonusWithoutVideo", true, false, false},
                                           OfferCase{"PlainLevelWithVideo", false, true, false}),
                         [](const ::testing::TestParamInfo<OfferCase>& i) { return std::string(i.param.name); });

// Three gems times five make 15, and each of the 15 icons carries one. The test follows them from
// the video through the flight to the single credit in the profile.
TEST_F(RewardTest, AWatchedFiveFoldVideoFliesFifteenGemsAndCreditsThemOnceAfterTheFlight) {
  StartAds(true);
  Gameplay::IsBonus = true;
  RewardPopup* p = Open(3, 0, 0);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Shown(p->bonusLevelGroup) && Shown(p->noThanksButtoon); }));
  p->x5GemButton->Press();
  EXPECT_FALSE(p->x5GemButton->interactable()) << "no second request while the video runs";
  // Everything up to the flight is checked right after this turns true, before any gem has been
  // credited.
  ASSERT_TRUE(RunUntil([&] { return p->rewarded; }, 5.0));
  EXPECT_EQ(TextOf(p->gemRewardText), "15");
  EXPECT_FALSE(Shown(p->noThanksButtoon)) << "a decline now would leave before the credit";
  EXPECT_FALSE(Shown(p->continueButton));
  ASSERT_TRUE(p->coinFx.size() > 3 && Shown(p->coinFx[3]));
  ASSERT_TRUE(RunUntil([&] { return p->flyingGemCount() > 0; }, 2.0));
  EXPECT_EQ(p->flyingGemCount(), 15) << "15 icons of one gem";
  // An icon may sit under either parent, so the sum is checked and not the split between them.
  EXPECT_EQ(p->gemSpawnPos->gameObject().childCount() + p->globalGem->gameObject().childCount(), 15u);
  EXPECT_TRUE(Shown(p->collectFx));
  // The credit is due at 0.4 + 15 x 0.05 = 1.15 s, and the two runs stop at about 1.1 s and 1.2 s.
  // In between the counter on screen is ahead of the profile: it shows 115 while the profile still
  // holds 100.
  Run(1.1);
  EXPECT_EQ(profile->CoinAmount(), 100) << "nothing is credited before 1.15 s";
  EXPECT_EQ(TextOf(p->gemText), "115") << "the counter has counted every landed icon";
  Run(0.1);
  EXPECT_EQ(profile->CoinAmount(), 115) << "credited once, at 1.15 s";
  EXPECT_EQ(TextOf(p->gemRewardText), "0");
  EXPECT_TRUE(Shown(p->continueButton));
  // One more second would bring out a second credit.
  Run(1.0);
  EXPECT_EQ(profile->CoinAmount(), 115);
}

TEST_F(RewardTest, AVideoThatIsNotWatchedLeavesTheOfferAsItWas) {
  StartAds(true);
  // Has to be set before the press, so that this video ends without a reward.
  network.settings().rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
  Gameplay::IsBonus = true;
  RewardPopup* p = Open(3, 0, 0);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Shown(p->bonusLevelGroup); }));
  p->x5GemButton->Press();
  // The press disables the button while the video runs, so its becoming usable again tells that
  // the request is over.
  ASSERT_TRUE(RunUntil([&] { return p->x5GemButton->interactable(); }, 5.0));
  EXPECT_FALSE(p->rewarded);
  EXPECT_EQ(TextOf(p->gemRewardText), "3");
  EXPECT_EQ(p->flyingGemCount(), 0);
  EXPECT_EQ(profile->CoinAmount(), 100);
}

// ---- Leaving ---------------------------------------------------------------------------------------

struct LeaveCase {
  const char* name;
  int keys;
  // The scene expected to be open once the reward screen has closed.
  const char* next;
};
class RewardLeave : public RewardTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RewardLeave, ContinueOpensTheChestRoomOnlyWithThreeKeys) {
  const LeaveCase& c = GetParam();
  StartAds(true);
  profile->SetKeyAmount(c.keys);
  RewardPopup* p = Open(3, 0, 0);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Shown(p->continueButton); }));
  // The screen destroys itself on leaving, so the raw pointer cannot tell when it is gone. The
  // handle turns false then, and p must not be used after that wait.
  engine::ComponentHandle<RewardPopup> handle = engine::MakeHandle(p);
  world->CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
  engine::ui::TestDriver ui(*world);
  // Through the real hit test: nothing of the screen covers its way out.
  ASSERT_TRUE(ui.Click("SceneManager/scenes/Reward/Canvas/Continue")) << ui.lastError();
  // The click above has already started the exit. This press goes straight to the button, without
  // the hit test, and the confirm sound must still have played only once.
  p->continueButton->Press();  // a second press while the shield rises leaves nothing twice
  EXPECT_EQ(sounds["confirm"], 1);
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 3.0)) << "the reward screen closes itself";
  EXPECT_TRUE(ScreenShown(c.next));
  // Checks the opposite destination too, so opening both scenes would fail.
  EXPECT_FALSE(ScreenShown(std::string(c.next) == "Gameplay" ? "ChestRoom" : "Gameplay"));
  EXPECT_TRUE(Logged("ad_fs_requested|reward_continue"));
  EXPECT_EQ(profile->KeyAmount(), c.keys) << "the chest room, not this screen, takes the keys";
}

// Two and three keys sit on either side of the threshold for the chest room.
INSTANTIATE_TEST_SUITE_P(Table, RewardLeave,
                         ::testing::Values(LeaveCase{"NoKeys", 0, "Gameplay"}, LeaveCase{"TwoKeys", 2, "Gameplay"},
                                           LeaveCase{"ThreeKeys", 3, "ChestRoom"}),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.name); });

TEST_F(RewardTest, NoThanksLeavesWithItsOwnPlacement) {
  StartAds(true);
  Gameplay::IsBonus = true;
  RewardPopup* p = Open(3, 0, 0);
  ASSERT_NE(p, nullptr);
  // The decline button appears 2 s after the offer, so the click has to wait for it.
  ASSERT_TRUE(RunUntil([&] { return Shown(p->noThanksButtoon); }));
  engine::ComponentHandle<RewardPopup> handle = engine::MakeHandle(p);
  world->CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
  engine::ui::TestDriver ui(*world);
  ASSERT_TRUE(ui.Click("SceneManager/scenes/Reward/Canvas/Bonus/NoThanks")) << ui.lastError();
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 3.0));
  EXPECT_TRUE(ScreenShown("Gameplay"));
  EXPECT_TRUE(Logged("ad_fs_requested|reward_nothank"));
  EXPECT_EQ(profile->CoinAmount(), 100) << "declining credits nothing";
}

// ---- The hand-back callbacks ----------------------------------------------------------------------

TEST_F(RewardTest, HandBackCallbacksDieWithTheirScreenAndOnlyWithIt) {
  // The callbacks are static and shared by all reward screens, while each one acts on a single
  // screen. The test covers both orders: the older screen goes first and must not clear what the
  // newer one set, then the newer one goes and clears them.
  StartAds(true);
  RewardPopup* first = Open(3, 0, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(RewardPopup::skinRewardCompleteAction);
  ASSERT_TRUE(RewardPopup::weaponRewardCompleteAction);
  // A copy of the std::function stays callable after the static one is replaced or cleared.
  std::function<void()> stale = RewardPopup::skinRewardCompleteAction;  // what an unlock scene kept

  // A newer screen takes the callbacks over; the older one going must leave them alone.
  engine::GameObject* second = world->CreateObject("Reward2");
  // Adding the component is enough to take over both callbacks; no scene file is loaded for this
  // second screen.
  second->AddComponent<RewardPopup>();
  std::function<void()> current = RewardPopup::weaponRewardCompleteAction;
  engine::Destroy(first->gameObject());
  Step();
  EXPECT_TRUE(RewardPopup::skinRewardCompleteAction) << "the newer screen's callbacks stay";
  // There is no value to compare: the call passes if it returns without touching the destroyed
  // screen.
  stale();  // an unlock scene calling the screen that went: nothing happens

  engine::Destroy(*second);
  Step();
  EXPECT_FALSE(RewardPopup::skinRewardCompleteAction);
  EXPECT_FALSE(RewardPopup::weaponRewardCompleteAction);
  current();  // a copy kept past the clear still reaches nothing
}

TEST_F(RewardTest, DataOfAnotherKindIsLoggedAndShowsZeros) {
  StartAds(true);
  // The capture must exist before the scene opens, or the error logged while opening would be
  // missed.
  engine::LogCapture log;
  // The payload is a string where the screen expects its own record type, so it must log an error
  // and carry on with zeros.
  screens->OpenScene(SceneID::Reward, std::string("not a record"), SceneOpenType::Additive);
  Step(2);
  RewardPopup* p = Popup();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RewardPopup::Data"));
  EXPECT_EQ(p->rewardGem, 0);
  EXPECT_EQ(TextOf(p->gemRewardText), "0");
}

// Runs without the fixture, so it sets the icon folder itself.
TEST(RewardIcons, EveryPictureOfTheScreenLoads) {
  engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
  // EXPECT rather than ASSERT keeps the loop going, so one run names every picture that fails to
  // load.
  for (const char* name : RewardIconNames()) EXPECT_NE(engine::ui::SpriteLibrary::Get(name), nullptr) << name;
}

}  // namespace
}  // namespace Tavik
