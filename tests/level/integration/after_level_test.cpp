// The screens after a won level in the real game, headless: a full skin bar opens the skin
// unlock scene over the reward screen, a watched video grants the skin, the reward screen goes on,
// and with three keys its continue leads through the chest room to the next level.
#include <string>
#include <vector>

#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/screens/scene_manager.h"
#include "meta/chest/chest_item_view.h"
#include "meta/chest/ui_open_chest.h"
#include "meta/reward/reward_popup.h"
#include "meta/unlock/unlock_scene.h"
#include "platform/core/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"
#include "real_game_fixture.h"

namespace play_test {
namespace {

constexpr glm::vec2 kStickAt{360.0f, 900.0f};
constexpr glm::vec2 kStickUp{360.0f, 808.0f};

class AfterLevel : public RealGame {
 protected:
  template <class T>
  T* Live() const {
    std::vector<T*> found = world->FindObjectsOfType<T>(false);
    return found.empty() ? nullptr : found.front();
  }
  bool Pressable(const engine::ComponentHandle<engine::ui::Button>& b) {
    if (b.get() == nullptr) return false;
    engine::ui::TestDriver ui(*world);
    const std::string path = b->gameObject().path();
    return ui.IsVisible(path) && ui.IsInteractable(path);
  }
  // A click through the real hit test; the driver's pointer lives only for the click.
  bool Click(const std::string& path) {
    engine::ui::TestDriver ui(*world);
    const bool ok = ui.Click(path);
    if (!ok) ADD_FAILURE() << ui.lastError();
    return ok;
  }
  bool Press(const engine::ComponentHandle<engine::ui::Button>& b) {
    return b.get() != nullptr && Click(b->gameObject().path());
  }
};

TEST_F(AfterLevel, AFullSkinBarOpensTheSkinSceneAndThreeKeysLeadThroughTheChestRoom) {
  WriteList("Level,Note\nTest/TestPlay,\nTest/TestPlay,\n");
  UseSurfaceErosion();
  engine::AdNetwork::Get().settings().adDuration = 0.5;
  Boot();
  ASSERT_TRUE(WaitForSquad());
  if (world->FindObjectOfType<engine::ui::EventSystem>() == nullptr)
    world->CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
  Tavik::Profile* profile = Tavik::Profile::Instance();
  // The skin bar stands full; three keys are held.
  profile->SetProgressSkinValue(12);
  profile->SetKeyAmount(3);
  std::shared_ptr<const Tavik::SkinData> offered = profile->RewardSkin();
  ASSERT_NE(offered, nullptr) << "the packaged catalogue has locked skins";
  ASSERT_EQ(profile->SkinProgressAmount(), 12) << "the first skin target";

  for (int tries = 0; tries < 20 && !Tavik::Gameplay::Instance()->Started(); ++tries) {
    const int64_t at = Frame() + 1;
    script.AtFrame(at, engine::InputEvent::Down(kStickAt));
    script.AtFrame(at + 1, engine::InputEvent::Up(kStickAt));
    Steps(15);
  }
  ASSERT_TRUE(Tavik::Gameplay::Instance()->Started());
  const int64_t at = Frame() + 1;
  Drag(at + 10, kStickAt, kStickUp, 1400);
  ASSERT_TRUE(StepUntil([&] { return Live<Tavik::UISkinReward>() != nullptr; }, 2400))
      << "the won level's full skin bar did not open the skin scene";
  Tavik::UISkinReward* scene = Live<Tavik::UISkinReward>();
  ASSERT_EQ(scene->skin, offered) << "the scene offers the skin the bar led to";
  EXPECT_EQ(profile->SkinRequirementIndex(), 1) << "the next skin bar aims at the next target";
  ASSERT_TRUE(StepUntil([&] { return Pressable(scene->adsButton); }, 120));
  Steps(40);  // the loading shield that covered the opening fades out
  ASSERT_TRUE(Press(scene->adsButton));
  ASSERT_TRUE(StepUntil([&] { return Live<Tavik::UISkinReward>() && Pressable(scene->acceptButton); }, 400))
      << "the watched video leads to the accept button";
  EXPECT_EQ(profile->CurrentSkin(), offered->name) << "the granted skin is worn";
  ASSERT_TRUE(Press(scene->acceptButton));
  ASSERT_TRUE(StepUntil([&] { return Live<Tavik::UISkinReward>() == nullptr; }, 200)) << "the scene leaves";

  // The reward screen goes on to its weapon bar and its continue.
  Tavik::RewardPopup* reward = Live<Tavik::RewardPopup>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Pressable(reward->continueButton); }, 900));
  Steps(40);
  ASSERT_TRUE(Press(reward->continueButton));
  ASSERT_TRUE(StepUntil([&] { return Live<Tavik::UIOpenChest>() != nullptr; }, 300)) << "three keys: the chest room";
  Tavik::UIOpenChest* room = Live<Tavik::UIOpenChest>();
  Steps(40);
  const int gems = profile->CoinAmount();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(room->items[static_cast<std::size_t>(i)]->gameObject().path()));
  EXPECT_GE(profile->CoinAmount(), gems + 90);
  ASSERT_TRUE(StepUntil([&] { return Pressable(room->noThanksButton); }, 200));
  ASSERT_TRUE(Press(room->noThanksButton));
  EXPECT_EQ(profile->KeyAmount(), 0);
  ASSERT_TRUE(StepUntil(
      [&] {
        Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
        return gp != nullptr && gp->LevelObject() != nullptr && Live<Tavik::UIOpenChest>() == nullptr;
      },
      600))
      << "the next level opens after the chest room";
  EXPECT_EQ(profile->Level(), 2);
}

}  // namespace
}  // namespace play_test
