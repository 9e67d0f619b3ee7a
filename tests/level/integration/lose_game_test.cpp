// The loss in the real game, headless: the squad of the test level is wiped out, the lose popup
// opens 1.5 s later over the gameplay screen, and its ways on work: a revive brings units back
// into the same attempt (which can then be won), a replay reloads the level.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/config/config.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay_scene.h"
#include "meta/lose/ui_lose.h"
#include "meta/lose/ui_lose_variants.h"
#include "platform/core/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"
#include "real_game_fixture.h"
#include "squad/combat/damage.h"

namespace play_test {
namespace {

constexpr glm::vec2 kStickAt{360.0f, 900.0f};
constexpr glm::vec2 kStickUp{360.0f, 808.0f};

class LoseGame : public RealGame {
 protected:
  void BootIntoTestLevel() {
    WriteList("Level,Note\nTest/TestPlay,\n");
    UseSurfaceErosion();
    engine::AdNetwork::Get().settings().adDuration = 0.5;
    Boot();
    ASSERT_TRUE(WaitForSquad()) << "the squad never stood ready";
    ASSERT_TRUE(StartAttempt());
  }
  // Taps until the attempt starts (the home overlay takes taps once it has come in).
  bool StartAttempt() {
    for (int tries = 0; tries < 20 && !Tavik::Gameplay::Instance()->Started(); ++tries) {
      const int64_t at = Frame() + 1;
      script.AtFrame(at, engine::InputEvent::Down(kStickAt));
      script.AtFrame(at + 1, engine::InputEvent::Up(kStickAt));
      Steps(15);
    }
    return Tavik::Gameplay::Instance()->Started();
  }
  // Every standing unit takes a deadly hit.
  void WipeOutSquad() {
    for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies())
      if (b->gameObject().activeInHierarchy() && b->State() != Tavik::Baby::BabyState::Dead)
        b->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0.0f, 0.0f, 1.0f}, 100000));
  }
  template <class T>
  T* OpenPopup() const {
    std::vector<T*> found = world->FindObjectsOfType<T>(false);
    return found.empty() ? nullptr : found.front();
  }
  // Frames from the loss until the popup T is open and has popped in.
  template <class T>
  int WaitForPopup() {
    const int64_t lost = Frame();
    if (!StepUntil([&] { return OpenPopup<T>() != nullptr; }, 300)) return -1;
    const int frames = static_cast<int>(Frame() - lost);
    Steps(30);
    return frames;
  }
  int StandingUnits() const {
    int n = 0;
    for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies())
      if (b->gameObject().activeInHierarchy() && b->State() != Tavik::Baby::BabyState::Dead) ++n;
    return n;
  }
  // A click through the real hit test; the driver's pointer lives only for the click, so the
  // scripted input drives the joystick again afterwards.
  bool Click(const std::string& path) {
    if (world->FindObjectOfType<engine::ui::EventSystem>() == nullptr)
      world->CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    engine::ui::TestDriver ui(*world);
    const bool ok = ui.Click(path);
    if (!ok) ADD_FAILURE() << ui.lastError();
    return ok;
  }
};

TEST_F(LoseGame, AWipedOutSquadReachesTheLosePopupAndAFreeReviveLetsTheLevelBeWon) {
  BootIntoTestLevel();
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  WipeOutSquad();
  ASSERT_EQ(gp->StateManager().CurrentState(), &gp->loseState()) << "the last unit's death loses the level";
  const int frames = WaitForPopup<Tavik::UILose>();
  ASSERT_GT(frames, 0) << "the lose popup never opened";
  EXPECT_NEAR(frames, 90, 3) << "1.5 s of real time after the loss";
  Tavik::UILose* popup = OpenPopup<Tavik::UILose>();
  EXPECT_TRUE(popup->freeRevive) << "level 1 is in the first chapter";

  ASSERT_TRUE(Click("SceneManager/popups/LosePopup/Canvas/Panel/GemRevive"));
  EXPECT_TRUE(gp->Playing()) << "the revive reopens the attempt";
  EXPECT_EQ(Tavik::UILose::ReviveCount, 0) << "a free revive is not counted";
  EXPECT_EQ(Tavik::Profile::Instance()->ReviveChapterCount(), 1);
  ASSERT_TRUE(StepUntil([&] { return StandingUnits() == 3; }, 180)) << "3 units come back";
  EXPECT_TRUE(StepUntil([&] { return world->FindObjectsOfType<Tavik::UILose>(false).empty(); }, 60))
      << "the popup closed";
  Steps(60);  // the popup shield fades, the units have grown back

  // The revived squad walks up the lane to the finish; the win resets the revive count.
  Tavik::UILose::ReviveCount = 2;
  const int startLevel = Tavik::Profile::Instance()->Level();
  Drag(Frame() + 5, kStickAt, kStickUp, 1400);
  ASSERT_TRUE(StepUntil([&] { return gp->StateManager().CurrentState() == &gp->winState(); }, 1500))
      << "the revived squad did not win";
  EXPECT_EQ(Tavik::Profile::Instance()->Level(), startLevel + 1);
  EXPECT_EQ(Tavik::UILose::ReviveCount, 0) << "the level's reset reaches the popup's count";
}

TEST_F(LoseGame, PaidRevivesTakeTheLevelsGemsFirstThenTheWalletAndStopAtAnEmptyWallet) {
  BootIntoTestLevel();
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  Tavik::Profile* profile = Tavik::Profile::Instance();
  profile->SetLevel(8);  // past the first chapter
  profile->SetReviveChapterCount(1);
  profile->SetCoinAmount(500);
  gp->EarnCoin(250);
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILose>(), 0);
  Tavik::UILose* popup = OpenPopup<Tavik::UILose>();
  EXPECT_EQ(popup->reviveGemText->text, "300");
  ASSERT_TRUE(Click("SceneManager/popups/LosePopup/Canvas/Panel/GemRevive"));
  popup->gemReviveButton->Press();  // during the out-animation
  EXPECT_EQ(gp->CoinEarnedAmount, 0);
  EXPECT_EQ(profile->CoinAmount(), 450);
  EXPECT_EQ(gp->textCoin->text, "450") << "the HUD shows the wallet and the level's gems";
  EXPECT_EQ(Tavik::UILose::ReviveCount, 1);
  ASSERT_TRUE(StepUntil([&] { return StandingUnits() == 1; }, 180)) << "the first paid revive brings 1 unit";
  Steps(30);
  EXPECT_EQ(StandingUnits(), 1);

  // The next loss asks 600: the wallet's 450 do not cover it.
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILose>(), 0);
  popup = OpenPopup<Tavik::UILose>();
  EXPECT_EQ(popup->reviveGemText->text, "600");
  EXPECT_FALSE(popup->gemReviveButton->interactable());
  popup->OnGemReviveButtonClicked();
  EXPECT_EQ(profile->CoinAmount(), 450);
  EXPECT_EQ(gp->StateManager().CurrentState(), &gp->loseState());

  // A replay starts the level again, behind the loading screen.
  ASSERT_TRUE(Click("SceneManager/popups/LosePopup/Canvas/Panel/Replay"));
  EXPECT_EQ(Tavik::UILose::ReviveCount, 0);
  ASSERT_TRUE(StepUntil([&] { return Tavik::Gameplay::Instance() != gp && Tavik::Gameplay::Instance() != nullptr; }, 300))
      << "the level was not reloaded";
  EXPECT_EQ(profile->Level(), 8) << "the same level";
  EXPECT_EQ(profile->ReviveChapterCount(), 2) << "the replay leaves the chapter's revives";
  EXPECT_EQ(profile->CoinAmount(), 450);
}

TEST_F(LoseGame, AWatchedVideoRevivesThreeUnitsAndTheChapterReplayGoesBackToTheChaptersStart) {
  BootIntoTestLevel();
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  Tavik::Profile* profile = Tavik::Profile::Instance();
  profile->SetLevel(9);
  profile->SetReviveChapterCount(2);
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILose>(), 0);
  Tavik::UILose* popup = OpenPopup<Tavik::UILose>();
  ASSERT_TRUE(StepUntil([&] { return popup->adsReviveButton->interactable(); }, 120)) << "a video is ready";
  ASSERT_TRUE(Click("SceneManager/popups/LosePopup/Canvas/Panel/AdsRevive"));
  ASSERT_TRUE(StepUntil([&] { return gp->Playing(); }, 120)) << "the watched video revives";
  EXPECT_EQ(Tavik::UILose::ReviveCount, 1);
  EXPECT_TRUE(StepUntil([&] { return StandingUnits() == 3; }, 180));
  Steps(60);

  // With the revive switch on, the replay is the chapter's.
  Tavik::Config::ReviveEnabled = true;
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILose>(), 0) << "level 9 with revives used: the plain popup";
  popup = OpenPopup<Tavik::UILose>();
  EXPECT_TRUE(popup->newUI2->activeSelf());
  EXPECT_FALSE(popup->oldUI->activeSelf());
  popup->OnReplayButtonClicked();
  EXPECT_EQ(profile->ReviveChapterCount(), 0);
  EXPECT_EQ(profile->Level(), 6);
  ASSERT_TRUE(StepUntil([&] { return Tavik::Gameplay::Instance() != gp && Tavik::Gameplay::Instance() != nullptr; }, 300));
}

TEST_F(LoseGame, TheSwitchesOpenTheVariantsAndTheirWaysOnWork) {
  BootIntoTestLevel();
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  Tavik::Profile* profile = Tavik::Profile::Instance();
  profile->SetLevel(3);
  Tavik::Config::ReviveEnabled = true;  // first chapter: the free popup
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILoseFree>(), 0);
  ASSERT_TRUE(Click("SceneManager/popups/LosePopupFree/Canvas/Panel/FreeRevive"));
  EXPECT_TRUE(gp->Playing());
  ASSERT_TRUE(StepUntil([&] { return StandingUnits() == 3; }, 180));
  Steps(40);

  // Variant D past the first chapter: the level replay costs nothing.
  Tavik::Config::ReviveEnabled = false;
  Tavik::Config::ReviveChapterD = true;
  profile->SetLevel(10);
  profile->SetCoinAmount(100);
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILose4>(), 0);
  ASSERT_TRUE(Click("SceneManager/popups/LosePopup4/Canvas/Panel/GemReplay"));
  ASSERT_TRUE(StepUntil([&] { return Tavik::Gameplay::Instance() != gp && Tavik::Gameplay::Instance() != nullptr; }, 300));
  EXPECT_EQ(profile->Level(), 10);
  EXPECT_EQ(profile->CoinAmount(), 100);

  // Variant C after a revive: the lost chapter goes back to its first level.
  gp = Tavik::Gameplay::Instance();
  ASSERT_TRUE(StepUntil([] { return Tavik::BabyGroup::Instance() && Tavik::BabyGroup::Instance()->LeaderBaby(); }, 600));
  ASSERT_TRUE(StartAttempt());
  Tavik::Config::ReviveChapterD = false;
  Tavik::Config::ReviveChapterC = true;
  profile->SetReviveChapterCount(1);
  WipeOutSquad();
  ASSERT_GT(WaitForPopup<Tavik::UILoseC>(), 0);
  Steps(150);  // the close controls pop in after 2 s
  ASSERT_TRUE(Click("SceneManager/popups/LosePopupC/Canvas/Panel/CloseBottom"));
  EXPECT_EQ(profile->Level(), 6);
  EXPECT_EQ(profile->ReviveChapterCount(), 0);
}

}  // namespace
}  // namespace play_test
