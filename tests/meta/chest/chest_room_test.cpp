// The chest room on a headless world: the real scene file, profile, ads (over the local ad
// network) and screen manager; the next level is a stand-in screen.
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
#include "framework/core/singleton.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/skin_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "meta/chest/chest_item_view.h"
#include "meta/chest/gift_item.h"
#include "meta/chest/ui_open_chest.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/event_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"
#include "squad/weapons/weapon_list.h"

namespace Tavik {
namespace {

namespace fs = std::filesystem;

// Drives the chest room as a player would, tapping chests by scene path or pressing its buttons,
// then reads back the room's fields, the profile's coins, keys and skins, and the sounds counted
// by key. A room test fills the skin list and starts the ads before it opens the room, since the
// room settles its top prize while opening. It may then overwrite the opening on which that prize
// falls. Time passes only when a test steps the world. The three plain tests at the end need no
// world and check prize naming, sound files and pictures.
std::shared_ptr<const SkinData> LockedSkin(const std::string& id) {
  auto s = std::make_shared<SkinData>();
  s->Locked = true;
  s->name = id;
  s->Color = glm::vec4(0.9f, 0.2f, 0.6f, 1.0f);
  return s;
}

// Base for the room tests. Each starts at level 4 with 100 coins and 3 keys, and the expected
// amounts below are worked out from those numbers.
class ChestRoom : public meta_test::MetaScreenTest {
 protected:
  // Plays per sound key. The profile links and the room's own sound event both feed this one map,
  // so a count does not tell which of them played the sound.
  std::map<std::string, int> sounds;
  engine::Subscription sfx;
  // The profile link reads this list when it is called, so a test can still assign it after SetUp,
  // as long as it does so before Open.
  std::vector<std::shared_ptr<const SkinData>> skins;

  // The base SetUp calls this just before it builds the content from the registry, so the types
  // are known by the time a scene file is read.
  void RegisterTypes(engine::Registry& r) override {
    RegisterChestComponents(r);
    RegisterSkinAndWeaponData(r);
  }
  // The chest room from its scene file; the next level is a stand-in.
  bool LoadScreen(engine::Scene& scene, std::string& err) override {
    // Only two names load. A request for any other scene fails with an error, so a wrong next
    // screen cannot pass for the right one.
    if (scene.name() == "ChestRoom") return LoadPackaged(scene, err);
    if (scene.name() == "Gameplay") return StandIn(scene);
    err = "no such scene";
    return false;
  }

  void SetUp() override {
    // The base goes first: it creates the world and the profile used below, and sets playSfx to an
    // empty function that would otherwise replace the counting one.
    MetaScreenTest::SetUp();
    GetProfileLinks().playSfx = [this](std::string_view key, float) { ++sounds[std::string(key)]; };
    GetProfileLinks().skins = [this] { return skins; };
    sfx = UIOpenChest::OnSfx.Subscribe([this](std::string_view key, float) { ++sounds[std::string(key)]; });
    world->CreateObject("EventSystem", *world->GetSceneByName("GameManager"))->AddComponent<engine::ui::EventSystem>();
    profile->SetLevel(4);
    profile->SetCoinAmount(100);
    profile->SetKeyAmount(3);
    // Drops whatever the setters above may have played, so each test counts from zero.
    sounds.clear();
  }

  void TearDown() override {
    // The callback writes into this fixture, so it is detached before the base takes the world
    // down.
    sfx.Reset();
    MetaScreenTest::TearDown();
  }

  // Hides the base version and its parameters: in these tests a rewarded video is always
  // available.
  void StartAds() { MetaScreenTest::StartAds(true); }
  // Gives the additive scene three frames to load before looking for the room. Callers check the
  // result for null.
  UIOpenChest* Open() {
    screens->OpenScene(SceneID::ChestRoom, {}, SceneOpenType::Additive);
    Step(3);
    return world->FindObjectOfType<UIOpenChest>();
  }
  // Returns whether the tap was delivered, not whether a chest opened: a tap on an opened chest
  // also returns true.
  bool ClickChest(int i) {
    engine::ui::TestDriver ui(*world);
    return ui.Click("SceneManager/scenes/ChestRoom/Canvas/Chests/Chest" + std::to_string(i));
  }
  // Counts the icons active in the hierarchy, so an icon under a hidden parent does not count.
  int KeysShown(const UIOpenChest& room) const {
    return static_cast<int>(std::count_if(room.keys.begin(), room.keys.end(), [](auto& k) { return Shown(k); }));
  }
  // Watches the key video and waits for the keys.
  void WatchKeyVideo(UIOpenChest& room) {
    // Needs the ads started and the offer on screen, which happens once the keys are used up. The
    // fixture's ads last 0.5 s, well inside the 3 s limit.
    ASSERT_TRUE(Shown(room.adsButton));
    room.adsButton->Press();
    ASSERT_TRUE(RunUntil([&] { return room.Key == 3; }, 3.0)) << "the video gave no keys";
  }
};

TEST_F(ChestRoom, ThreeKeysOpenThreeChestsForOrdinaryGemsThenTheVideoOfferAndNoThanksLeavesOnce) {
  StartAds();
  UIOpenChest* room = Open();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->aliveAfterClose);
  EXPECT_EQ(room->Key, 3);
  EXPECT_EQ(KeysShown(*room), 3);
  // The index counts openings from 0, not chest positions. From 3 to 8 means the fourth to the
  // ninth opening, so the first three chests pay ordinary gems.
  EXPECT_GE(room->topPrizeIndex, 3);
  EXPECT_LE(room->topPrizeIndex, 8);
  EXPECT_FALSE(Shown(room->adsButton));
  EXPECT_FALSE(Shown(room->closeButton));
  EXPECT_TRUE(Shown(room->topPrizeGemGroup)) << "no locked skin: the top prize is gems";
  EXPECT_EQ(room->topPrizeGemText->text, "200");

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ClickChest(i)) << i;
  // This tap and the next are delivered but must change nothing: openCount and the openchest sound
  // both stay at 3.
  ASSERT_TRUE(ClickChest(0)) << "an opened chest still takes the tap";
  ASSERT_TRUE(ClickChest(3));  // no key left
  EXPECT_EQ(room->openCount, 3);
  // 100 is the wallet from SetUp. Three ordinary chests give 90 to 180 together, an average of 30
  // to 60 each.
  const int paid = profile->CoinAmount() - 100;
  EXPECT_GE(paid, 90);
  EXPECT_LE(paid, 180);
  EXPECT_EQ(room->globalGemText->text, std::to_string(profile->CoinAmount()));
  EXPECT_EQ(sounds["openchest"], 3);
  ChestItemView* first = room->items[0].get();
  EXPECT_TRUE(first->opened);
  EXPECT_TRUE(Shown(first->OpenedGO));
  EXPECT_FALSE(Shown(first->DefaultGO));
  EXPECT_TRUE(Shown(engine::MakeHandle(&first->coinText->gameObject())));
  EXPECT_FALSE(room->items[3]->opened);
  EXPECT_EQ(KeysShown(*room), 0);
  EXPECT_TRUE(Shown(room->adsButton)) << "the key video is offered";
  EXPECT_FALSE(Shown(room->keyGroup));
  EXPECT_FALSE(Shown(room->noThanksButton));
  // 1.9 s is 114 frames and the 0.2 s after it 12 more, so the two checks stand on either side of
  // the 120 frames that make 2 s.
  Run(1.9);
  EXPECT_FALSE(Shown(room->noThanksButton));
  Run(0.2);
  ASSERT_TRUE(Shown(room->noThanksButton)) << "no-thanks after 2 s";

  // The handle turns empty when the room is destroyed. The raw pointer gives no such sign and must
  // not be used after that.
  engine::ComponentHandle<UIOpenChest> handle = engine::MakeHandle(room);
  // The sound may have played before this point, so the check below compares with this count and
  // not with zero.
  const int keySounds = sounds["coin_collect"];
  engine::ui::TestDriver ui(*world);
  ASSERT_TRUE(ui.Click("SceneManager/scenes/ChestRoom/Canvas/NoThanks")) << ui.lastError();
  room->Continue();  // a second tap
  EXPECT_EQ(profile->KeyAmount(), 0);
  EXPECT_EQ(sounds["coin_collect"], keySounds + 1) << "the keys are taken once";
  EXPECT_TRUE(Logged("ad_fs_requested|chest_nothank"));
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 2.0)) << "the room closes itself";
  EXPECT_TRUE(ScreenShown("Gameplay"));
}

struct PrizeCase {
  const char* name;
  bool lockedSkin;
};
class ChestPrize : public ChestRoom, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(ChestPrize, TheTopPrizeIsTheLockedSkinGivenFreeOrTwoHundredGems) {
  // Must come before Open: the two checks after it show that the room has already chosen between
  // skin and gems.
  if (GetParam().lockedSkin) skins = {LockedSkin("skins3")};
  StartAds();
  UIOpenChest* room = Open();
  ASSERT_NE(room, nullptr);
  // 3 is the fourth opening. Chests 0 to 2 use the first keys, so chest 5, tapped fourth, holds
  // the prize whatever its place on the screen.
  room->topPrizeIndex = 3;
  EXPECT_EQ(Shown(room->topPrizeGemGroup), !GetParam().lockedSkin);
  EXPECT_EQ(room->topPrizeSkin->gameObject().activeSelf(), GetParam().lockedSkin);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ClickChest(i));
  WatchKeyVideo(*room);
  EXPECT_TRUE(Shown(room->keyGroup));
  EXPECT_FALSE(Shown(room->adsButton));
  EXPECT_FALSE(Shown(room->noThanksButton));
  // Read after the three ordinary chests, so the difference is the top prize alone: 0 with a skin,
  // 200 with gems.
  const int before = profile->CoinAmount();
  ASSERT_TRUE(ClickChest(5));
  ChestItemView* best = room->items[5].get();
  EXPECT_TRUE(Shown(best->bestGroup)) << "the best chest is marked";
  if (GetParam().lockedSkin) {
    EXPECT_EQ(profile->CoinAmount(), before);
    EXPECT_EQ(profile->CurrentSkin(), "skins3") << "won skins are worn at once";
    EXPECT_TRUE(profile->GetLockedSkins().empty());
    EXPECT_EQ(profile->RewardSkinIndex(), 0) << "the reward bar's index is untouched";
    EXPECT_TRUE(Shown(room->PanelTopPrize));
    EXPECT_TRUE(Shown(engine::MakeHandle(&best->skinImage->gameObject())));
    EXPECT_EQ(sounds["newskin"], 1);
    EXPECT_FALSE(Shown(room->giftAcceptButton));
    Run(2.1);  // the pop (1 s), then 1 s of real time
    ASSERT_TRUE(Shown(room->giftAcceptButton));
    room->giftAcceptButton->Press();
    Run(0.3);
    EXPECT_FALSE(Shown(room->PanelTopPrize));
    // The video gave three keys and one is spent, so the room stays open for the other two.
    EXPECT_FALSE(room->leaving());
  } else {
    EXPECT_EQ(profile->CoinAmount(), before + 200);
    EXPECT_FALSE(Shown(room->PanelTopPrize));
  }
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ChestPrize,
                         ::testing::Values(PrizeCase{"LockedSkin", true}, PrizeCase{"NothingLocked", false}),
                         [](const ::testing::TestParamInfo<PrizeCase>& i) { return std::string(i.param.name); });

TEST_F(ChestRoom, NineChestsAtMostAndASkinOnTheNinthWaitsForItsOverlayBeforeTheRoomLeaves) {
  skins = {LockedSkin("skins7")};
  StartAds();
  UIOpenChest* room = Open();
  ASSERT_NE(room, nullptr);
  room->topPrizeIndex = 8;
  // Round r opens chests 3r to 3r + 2, so the last round opens 6, 7 and 8. SetUp gives keys for
  // the first round only; each later one needs a video.
  for (int round = 0; round < 3; ++round) {
    if (round > 0) WatchKeyVideo(*room);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ClickChest(round * 3 + i));
  }
  EXPECT_EQ(room->openCount, 9);
  EXPECT_TRUE(Shown(room->PanelTopPrize));
  EXPECT_FALSE(Shown(room->adsButton)) << "no video after the ninth chest";
  EXPECT_FALSE(room->leaving()) << "the overlay holds the room";
  engine::ComponentHandle<UIOpenChest> handle = engine::MakeHandle(room);
  ASSERT_TRUE(RunUntil([&] { return Shown(room->giftAcceptButton); }, 3.0));
  room->giftAcceptButton->Press();
  // Stopping on the first leaving frame starts the confetti time here: the room must still exist
  // 1.8 s later and be gone within one more second.
  ASSERT_TRUE(RunUntil([&] { return room->leaving(); }, 1.0));
  EXPECT_TRUE(Shown(room->confettiFx));
  EXPECT_EQ(profile->KeyAmount(), 0);
  Run(1.8);
  EXPECT_TRUE(handle) << "2 s of confetti";
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 1.0));
  EXPECT_TRUE(ScreenShown("Gameplay"));
  EXPECT_FALSE(Logged("ad_fs_requested|chest_nothank")) << "no interstitial after the ninth chest";
}

TEST_F(ChestRoom, AVideoOfferUnderTheSkinOverlayWaitsForItAndAVideoNotWatchedGivesNoKeys) {
  skins = {LockedSkin("skins2")};
  StartAds();
  UIOpenChest* room = Open();
  ASSERT_NE(room, nullptr);
  // 5 is the sixth opening, the one that spends the last key of the second round, so the skin
  // overlay and the next video offer fall due together.
  room->topPrizeIndex = 5;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ClickChest(i));
  WatchKeyVideo(*room);
  for (int i = 3; i < 6; ++i) ASSERT_TRUE(ClickChest(i));
  EXPECT_TRUE(Shown(room->PanelTopPrize));
  EXPECT_FALSE(Shown(room->adsButton)) << "the offer waits under the overlay";
  ASSERT_TRUE(RunUntil([&] { return Shown(room->giftAcceptButton); }, 3.0));
  room->giftAcceptButton->Press();
  Run(0.3);
  EXPECT_TRUE(Shown(room->adsButton)) << "the offer comes back with the overlay gone";

  // Changed only now because the first video had to be watched to the end for its keys.
  network.settings().rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
  room->adsButton->Press();
  Run(1.5);
  EXPECT_EQ(room->Key, 0);
  EXPECT_TRUE(Shown(room->adsButton));
}

TEST(GiftItems, ASkinPrizeNamesItsPictureByCharacterIndexAndGemsHaveNone) {
  ResetProfileLinks();
  GiftItem gem(GiftItemType::Gem, 40);
  EXPECT_EQ(gem.GetSkinSprite(), "");
  GiftItem skin(GiftItemType::Skin, 0);
  EXPECT_EQ(skin.skinName, "skins1");
  skin.skinName = "skins4";
  // The folder carries the character index: 5 with the links reset, 2 once the link returns 2. The
  // links are shared by the process, hence the reset at both ends.
  EXPECT_EQ(skin.GetSkinSprite(), "UISkins5/skins4");
  GetProfileLinks().characterIndex = [] { return 2; };
  EXPECT_EQ(skin.GetSkinSprite(), "UISkins2/skins4");
  ResetProfileLinks();
}

TEST(ChestSounds, TheRoomsSoundsArePackaged) {
  for (const char* key : {"newskin", "openchest", "coin_collect"})
    EXPECT_TRUE(fs::exists(fs::path(GAME_CONTENT_DIR) / "sound" / (std::string(key) + ".wav"))) << key;
}

TEST(ChestIcons, EveryPictureOfTheRoomLoads) {
  // No fixture runs here, so the test sets the picture folder itself.
  engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
  for (const char* name : ChestIconNames()) EXPECT_NE(engine::ui::SpriteLibrary::Get(name), nullptr) << name;
}

}  // namespace
}  // namespace Tavik
