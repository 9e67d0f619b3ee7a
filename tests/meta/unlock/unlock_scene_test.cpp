// The skin and weapon unlock scenes and the bonus-level offer on a headless world: the real
// scene files, profile, ads (over the local ad network) and screen manager, with the reward
// screen's hand-back callbacks counted.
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
#include "framework/core/dev_build.h"
#include "framework/core/singleton.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "meta/reward/reward_popup.h"
#include "meta/unlock/ui_bonus_level.h"
#include "meta/unlock/unlock_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/render_content.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/event_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"
#include "squad/squad_registration.h"

namespace Tavik {
namespace {

namespace fs = std::filesystem;

using meta_test::LockedSkin;
using meta_test::Weapon;

class Unlock : public meta_test::MetaScreenTest {
 protected:
  // Both lists below are served through lambdas in GetProfileLinks() that capture the fixture, so
  // a test can edit the vectors after SetUp and the next query sees the new contents.
  // UnlockMissing depends on that.
  int skinHandBacks = 0, weaponHandBacks = 0;
  std::vector<std::shared_ptr<const SkinData>> skins{LockedSkin("skins1"), LockedSkin("skins2")};
  std::vector<std::shared_ptr<const WeaponData>> weapons{Weapon("Default"), Weapon("DragonKick"), Weapon("BombWeapon")};
  engine::InputState input;
  engine::ScriptedInput script;
  engine::Subscription inputHook;

  void RegisterTypes(engine::Registry& r) override {
    RegisterUnlockComponents(r);
    RegisterSquadComponents(r);  // the weapon previews
    engine::RegisterRenderComponents(r);
  }

  // The base set-up comes first because the lines below need its world and profile. Level 3 is a
  // known start value that the bonus-level test reads back at the end to show that nothing
  // advanced it.
  void SetUp() override {
    MetaScreenTest::SetUp();
    GetProfileLinks().skins = [this] { return skins; };
    GetProfileLinks().weapons = [this] { return weapons; };
    RewardPopup::skinRewardCompleteAction = [this] { ++skinHandBacks; };
    RewardPopup::weaponRewardCompleteAction = [this] { ++weaponHandBacks; };
    DevBuild::SetEnabled(false);
    input.SetSource(&script);
    inputHook = world->AddFrameHook(engine::FramePhase::Input, [this] {
      // Input frames are numbered one below the world's frame count, with the world's real time as
      // their timestamp. Scripted events go by this number, so a key scheduled at frameCount() + 1
      // is not seen until a few frames have been stepped.
      input.BeginFrame({world->time().frameCount() - 1, world->time().realtimeSinceStartupAsDouble()});
    });
    world->CreateObject("EventSystem", *world->GetSceneByName("GameManager"))->AddComponent<engine::ui::EventSystem>();
    profile->SetLevel(3);
    Ads::Instance()->Init();
    Run(0.5);
  }

  // The two reward callbacks are static and hold this, so they are emptied here; otherwise a later
  // call would reach a destroyed fixture. The input hook goes before the base tear-down, while the
  // world it was added to still exists.
  void TearDown() override {
    inputHook.Reset();
    RewardPopup::skinRewardCompleteAction = {};
    RewardPopup::weaponRewardCompleteAction = {};
    DevBuild::SetEnabled(false);
    MetaScreenTest::TearDown();
  }

  // Opens a scene on top of the others and gives it three frames to come up. The result is
  // whatever T the world then holds, or null, so callers assert on it before use. std::any keeps
  // the exact type passed in: skins[1] travels as std::shared_ptr<const SkinData>, and a reader
  // has to ask for that same type.
  template <class T>
  T* Open(SceneID id, std::any data = {}) {
    screens->OpenScene(id, std::move(data), SceneOpenType::Additive);
    Step(3);
    return world->FindObjectOfType<T>();
  }
};

// ---- The skin scene -------------------------------------------------------------------------------

TEST_F(Unlock, AWatchedVideoGrantsTheSkinThenCongratulatesAndAcceptLeavesOnce) {
  UISkinReward* s = Open<UISkinReward>(SceneID::SkinReward, skins[1]);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->aliveAfterClose);
  EXPECT_EQ(s->skin, skins[1]);
  EXPECT_EQ(profile->SkinRequirementIndex(), 1) << "opening raises the requirement index";
  EXPECT_EQ(s->skinController->gameObject().layer(), 5);
  EXPECT_TRUE(Shown(s->labelReward));
  EXPECT_FALSE(Shown(s->labelCongrats));
  EXPECT_FALSE(Shown(s->noThanksButton));
  EXPECT_FALSE(Shown(s->acceptButton));
  engine::ui::TestDriver ui(*world);
  ASSERT_TRUE(ui.Click("SceneManager/scenes/SkinReward/Canvas/Ads")) << ui.lastError();
  ASSERT_TRUE(RunUntil([&] { return s->watched; }, 3.0));
  EXPECT_TRUE(profile->OwnedSkin("skins2"));
  EXPECT_EQ(profile->CurrentSkin(), "skins2");
  EXPECT_FALSE(Shown(s->adsButton));
  EXPECT_FALSE(Shown(s->noThanksButton));
  s->NoThanksButtonClicked();  // ignored after the grant
  EXPECT_FALSE(s->contined);
  // The waits add up from the grant: at 0.6 s the congratulation is up and accept is still hidden,
  // and at 3.1 s the 3 s delay has passed.
  Run(0.6);
  EXPECT_TRUE(Shown(s->labelCongrats));
  EXPECT_TRUE(Shown(s->confetiFx));
  EXPECT_FALSE(Shown(s->acceptButton));
  Run(2.5);
  ASSERT_TRUE(Shown(s->acceptButton)) << "accept shows 3 s after the grant";
  // aliveAfterClose is false, so closing destroys the scene's objects. The handle turns empty at
  // that point, while the raw pointer s would dangle, so the wait tests the handle. The three
  // calls in a row check that only the first one leaves.
  engine::ComponentHandle<UISkinReward> handle = engine::MakeHandle(s);
  s->acceptButton->Press();
  s->acceptButton->Press();
  s->NoThanksButtonClicked();
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 3.0)) << "the scene closes itself";
  EXPECT_EQ(skinHandBacks, 1) << "the reward screen hears back once";
  EXPECT_EQ(weaponHandBacks, 0);
}

TEST_F(Unlock, DecliningASkinLeavesItLockedAndTheVideoNotWatchedGrantsNothing) {
  // Starting from 1 makes an index that was left alone distinguishable from one lowered or reset
  // to 0.
  profile->SetRewardSkinIndex(1);
  network.settings().rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
  UISkinReward* s = Open<UISkinReward>(SceneID::SkinReward, skins[0]);
  ASSERT_NE(s, nullptr);
  s->adsButton->Press();
  Run(1.0);
  EXPECT_FALSE(s->watched);
  EXPECT_FALSE(profile->OwnedSkin("skins1"));
  EXPECT_TRUE(Shown(s->adsButton)) << "the offer stays";
  // 1.0 s plus 1.2 s takes the scene just past the 2 s delay of the no-thanks button, so the
  // unfinished video must not restart that delay.
  Run(1.2);
  ASSERT_TRUE(Shown(s->noThanksButton)) << "no-thanks 2 s after the offer";
  s->noThanksButton->Press();
  EXPECT_TRUE(Logged("ad_fs_requested|loading100_nothank"));
  ASSERT_TRUE(RunUntil([&] { return skinHandBacks == 1; }, 3.0));
  EXPECT_FALSE(profile->OwnedSkin("skins1"));
  EXPECT_EQ(profile->RewardSkinIndex(), 1) << "declined: the next bar leads to the following skin";
}

// ---- The weapon scene -----------------------------------------------------------------------------

TEST_F(Unlock, TheWeaponSceneShowsTheNextWeaponsPreviewAndGrantsItForAVideo) {
  // The index starts at 1 so that the drop to 0 after the grant can be seen. Once DragonKick is
  // owned it no longer counts as locked, and the next weapon becomes BombWeapon.
  profile->SetRewardWeaponIndex(1);
  UIWeaponReward* w = Open<UIWeaponReward>(SceneID::WeaponReward);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->weapon, nullptr);
  EXPECT_EQ(w->weapon->WeaponName(), "DragonKick") << "the first locked weapon";
  ASSERT_NE(w->preview.get(), nullptr);
  EXPECT_EQ(w->preview->name(), "DragonKickPreview");
  EXPECT_EQ(w->preview->layer(), 5);
  EXPECT_EQ(profile->WeaponRequirementIndex(), 1);
  w->adsButton->Press();
  ASSERT_TRUE(RunUntil([&] { return w->watched; }, 3.0));
  EXPECT_TRUE(profile->OwnedWeapon("DragonKick"));
  EXPECT_EQ(profile->CurrentWeapon(), "DragonKick");
  EXPECT_EQ(profile->RewardWeaponIndex(), 0) << "the grant lowers the reward index again";
  EXPECT_EQ(profile->NextWeapon()->WeaponName(), "BombWeapon");
}

TEST_F(Unlock, DecliningAWeaponSkipsToTheNextAndTheDeveloperKeyOnlyWorksInADevelopmentBuild) {
  UIWeaponReward* w = Open<UIWeaponReward>(SceneID::WeaponReward);
  ASSERT_NE(w, nullptr);
  // With a frame count of 100 the press is due at 101 and the release at 102. Four steps are
  // enough to reach both, even though the hook passes the count minus one.
  script.AtFrame(world->time().frameCount() + 1, engine::InputEvent::KeyPress(engine::KeyCode::N));
  script.AtFrame(world->time().frameCount() + 2, engine::InputEvent::KeyRelease(engine::KeyCode::N));
  Step(4);
  EXPECT_EQ(profile->WeaponUnlockIndex(), 0) << "N does nothing in a player's build";
  DevBuild::SetEnabled(true);
  script.AtFrame(world->time().frameCount() + 1, engine::InputEvent::KeyPress(engine::KeyCode::N));
  script.AtFrame(world->time().frameCount() + 2, engine::InputEvent::KeyRelease(engine::KeyCode::N));
  Step(4);
  EXPECT_EQ(profile->WeaponUnlockIndex(), 1);
  DevBuild::SetEnabled(false);
  Run(2.1);
  ASSERT_TRUE(Shown(w->noThanksButton));
  w->noThanksButton->Press();
  EXPECT_EQ(profile->WeaponUnlockIndex(), 2) << "the decline moves to the following locked weapon";
  EXPECT_TRUE(Logged("ad_fs_requested|reward_weapon_nothank"));
  ASSERT_TRUE(RunUntil([&] { return weaponHandBacks == 1; }, 3.0));
  EXPECT_FALSE(profile->OwnedWeapon("DragonKick"));
}

struct MissingCase {
  const char* name;
  std::vector<std::string> weapons;
  const char* log;
};
class UnlockMissing : public Unlock, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(UnlockMissing, NoNextWeaponOrNoPreviewShowsNothingAndKeepsTheIndex) {
  weapons.clear();
  for (const std::string& id : GetParam().weapons) weapons.push_back(Weapon(id));
  // Owning just Default leaves the second entry, where there is one, as the next locked weapon.
  // The log capture is created before the scene opens because the error is written while it opens.
  if (Profile* p = profile) p->Data().weapons = {"Default"};
  engine::LogCapture log;
  UIWeaponReward* w = Open<UIWeaponReward>(SceneID::WeaponReward);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().log)) << GetParam().log;
  EXPECT_EQ(w->preview.get(), nullptr);
  EXPECT_EQ(profile->WeaponRequirementIndex(), 0);
  w->adsButton->Press();
  ASSERT_TRUE(RunUntil([&] { return w->watched; }, 3.0));
  // One catalogue entry means that only the owned Default exists, so the watched video adds
  // nothing and the count stays 1. With two entries the second is granted, which makes 2.
  const bool hasNext = GetParam().weapons.size() > 1;
  EXPECT_EQ(profile->Data().weapons.size(), hasNext ? 2u : 1u) << "a video still grants a weapon without a preview";
}

INSTANTIATE_TEST_SUITE_P(Table, UnlockMissing,
                         ::testing::Values(MissingCase{"NoNextWeapon", {"Default"}, "Not found next weapon"},
                                           MissingCase{"NoPreview", {"Default", "Laser"}, "Not found preview Laser"},
                                           MissingCase{"IdOutsideTheFolder", {"Default", "../Data/Default"},
                                                       "Not found preview ../Data/Default"}),
                         [](const ::testing::TestParamInfo<MissingCase>& i) { return std::string(i.param.name); });

// ---- The bonus-level offer --------------------------------------------------------------------------

TEST_F(Unlock, TheBonusOfferPopsItsButtonsInAndNoThanksClosesOnce) {
  screens->OpenPopup(SceneID::BonusLevelPopup);
  Step(3);
  UIBonusLevel* b = world->FindObjectOfType<UIBonusLevel>();
  ASSERT_NE(b, nullptr);
  EXPECT_LT(b->nothankButton->transform().localScale().x, 0.01f);
  // After 1.1 s the play button has reached full size and no-thanks is still shrunk; after 3.2 s
  // in all, the 2 s wait and the pop-in of no-thanks are both over.
  Run(1.1);
  EXPECT_NEAR(b->playButton->transform().localScale().x, 1.0f, 0.01f);
  EXPECT_LT(b->nothankButton->transform().localScale().x, 0.01f) << "no-thanks waits 2 s";
  Run(2.1);
  EXPECT_NEAR(b->nothankButton->transform().localScale().x, 1.0f, 0.01f);
  // Play is called while the popup is already leaving and must be ignored; the unchanged level and
  // the empty popup list below show that the first choice alone counted.
  b->OnNothankClick();
  b->OnPlayClick();
  EXPECT_TRUE(b->leaving());
  Run(1.0);
  EXPECT_TRUE(screens->visiblePopups().empty());
  EXPECT_EQ(profile->Level(), 3) << "the level after the bonus level is played";
}

}  // namespace
}  // namespace Tavik
