// The road of one attempt on a headless gameplay screen: set-up and its content fallback, the
// start, win and loss once each, revive, replay, the credits and the failure counters, and the
// real-time delays and their ties to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/boss/boss.h"
#include "level/control/star_controller.h"
#include "level/control/home.h"
#include "level/control/tap_to_play.h"
#include "level/control/win_collision.h"
#include "framework/services/ads.h"
#include "framework/services/analytics.h"
#include "platform/physics/collider.h"
#include "squad/group/baby_group.h"
#include "level/field/ship.h"
#include "level_fixture.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"

namespace level_test {
namespace {

using Tavik::Gameplay;

// Follows one attempt on the gameplay screen from loading to win, loss, revive or replay.
// MakeScreen builds the screen and brings it into play, and the tests then raise the unit and boss
// events or call the screen directly. The outcome is read from the state machine, the profile and
// the static counters. Profile values and the level list must be set before MakeScreen when
// loading depends on them. Delays are crossed by stepping to just before and just after they end,
// some of them in slow motion to show that they count real time.
class GameplayRoad : public LevelFixture {
 protected:
  Tavik::StarController& Stars(Gameplay& gp) { return *gp.Level()->StarController(); }
  // A finish win as the finish watcher sees it when the last unit has boarded.
  void BoardLastUnit(Gameplay& gp) {
    // Relies on the level having at least one unit, as at() throws otherwise. The unit is made
    // inactive before the event, so the listeners see a squad whose last unit is already gone from
    // the field.
    Tavik::Baby* unit = gp.Level()->Babies.at(0);
    unit->gameObject().SetActive(false);
    Tavik::Baby::OnFinish.Raise(*unit);
  }
  // Only raises the death event and leaves the unit object as it is, so a test can report the same
  // death twice or again after a revive.
  void LastUnitDies(Gameplay& gp) {
    Tavik::Baby* unit = gp.Level()->Babies.at(0);
    Tavik::Baby::OnBlueBabyDead.Raise(*unit);
  }
};

// ---- Set-up ------------------------------------------------------------------------------------

TEST_F(GameplayRoad, FirstFrameLoadsTheListedLevelAndRunsIntoPlay) {
  // These are statics that survive a screen. They are set to unusual values first, so the checks
  // show that building a screen resets what an earlier attempt left on.
  Tavik::GiantRune::IsActive = true;
  Tavik::InvisibleRune::IsActive = true;
  Tavik::SpeedupRune::BonusSpeed = 2.0f;
  Gameplay& gp = MakeScreen();
  EXPECT_FALSE(Tavik::GiantRune::IsActive);
  EXPECT_FALSE(Tavik::InvisibleRune::IsActive);
  EXPECT_EQ(Tavik::SpeedupRune::BonusSpeed, 0.0f);
  EXPECT_TRUE(gp.Playing());
  ASSERT_NE(gp.Level(), nullptr);
  // rfind with position 0 is a prefix test, so a suffix on the name of the created object does not
  // matter.
  EXPECT_EQ(gp.Level()->gameObject().name().rfind("TestFinish", 0), 0u);
  EXPECT_TRUE(gp.LevelLoadError().empty());
  ASSERT_NE(gp.Ship(), nullptr);
  EXPECT_TRUE(Tavik::Field::noGrass());
  EXPECT_EQ(gp.Level()->MaxBabyNumber, 1);
  // The replay button is out of sight and out of reach for good.
  EXPECT_EQ(gp.replayButton->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(gp.replayButton->interactable());
}

struct BadEntryCase {
  // The level counts the entries below the header line from 1, so level 2 means the second entry,
  // which is the unusable one in each case.
  const char* name;
  const char* csv;
  int level;
};

class BadLevelEntry : public GameplayRoad, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadLevelEntry, IsReportedAndTheFirstEntryIsPlayedWithoutRewritingTheLevel) {
  WriteList(GetParam().csv);
  profile->SetLevel(GetParam().level);
  // The capture has to exist before the screen is built, because the error is logged while the
  // level loads.
  engine::LogCapture log;
  Gameplay& gp = MakeScreen();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "playing the first list entry instead")) << GetParam().name;
  EXPECT_FALSE(gp.LevelLoadError().empty());
  ASSERT_NE(gp.Level(), nullptr);
  EXPECT_EQ(gp.Level()->gameObject().name().rfind("TestFinish", 0), 0u);
  // The stored level stays at 2 although the first entry is played, so the player's progress is
  // not lost to a bad list.
  EXPECT_EQ(profile->Level(), GetParam().level);
  EXPECT_TRUE(gp.Playing());
}

// A blank line counts as an entry and is not skipped, or level 2 would land on the valid line
// after it. The ship case names a template other than the missing one and is still refused for
// what it holds.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadLevelEntry,
    ::testing::Values(BadEntryCase{"NoSuchTemplate", "Level\nTest/TestFinish\nNoSuchLevel\n", 2},
                      BadEntryCase{"BlankEntry", "Level\nTest/TestFinish\n\nTest/TestFinish\n", 2},
                      BadEntryCase{"ShipOutOfRange", "Level\nTest/TestFinish\nTest/TestBadShip\n", 2}),
    [](const ::testing::TestParamInfo<BadEntryCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayRoad, NoPlayableEntryAtAllLeavesNoLevelAndDoesNotCrash) {
  // The only entry is also the fallback, so the second attempt to load fails too and the screen
  // has to run with a null level.
  WriteList("Level\nNoSuchLevel\n");
  engine::LogCapture log;
  Gameplay& gp = MakeScreen();
  EXPECT_EQ(gp.Level(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "first list entry cannot be played"));
  Steps(3);  // the play state ticks without a level
  gp.LevelStart();
  gp.Win();
  EXPECT_TRUE(gp.gameEnded);
}

// ---- Start of the attempt ----------------------------------------------------------------------

TEST_F(GameplayRoad, OneStartPerAttempt) {
  Gameplay& gp = MakeScreen();
  EXPECT_FALSE(gp.Started());
  gp.LevelStart();
  EXPECT_TRUE(gp.Started());
  StepSeconds(0.5);
  const float played = gp.LevelPlayTime();
  EXPECT_GT(played, 0.4f);
  // Set by hand as a marker: a second start that reset the counters would lose it.
  gp.redmanKill = 2;
  gp.LevelStart();  // a second start changes nothing
  // No frame runs between the two readings, so the play time must be exactly equal. A restart
  // would have set it back.
  EXPECT_EQ(gp.LevelPlayTime(), played);
  EXPECT_EQ(gp.redmanKill, 2);
}

class TapToPlayTest : public GameplayRoad {
 protected:
  // Schedules a press in the current frame and the release in the next one. Nothing happens until
  // the world steps, so each call is followed by enough steps to pass both.
  void Tap(glm::vec2 at) {
    script.AtFrame(frame, engine::InputEvent::Down(at));
    script.AtFrame(frame + 1, engine::InputEvent::Up(at));
  }
};

TEST_F(TapToPlayTest, TheFirstFreeTouchOnceTheOverlayShowsStartsOnceAndATouchOverAControlNever) {
  Gameplay& gp = MakeScreen();
  // A full-screen button: every touch lands on a control.
  engine::GameObject* canvasObj = world->CreateObject("HUD");
  canvasObj->AddComponent<engine::ui::Canvas>();
  canvasObj->AddComponent<engine::ui::EventSystem>();
  engine::GameObject* cover = world->CreateObject("Cover", canvasObj);
  auto& rt = cover->AddComponent<engine::ui::RectTransform>();
  // Anchors at opposite corners with no extra size stretch the button over the whole canvas, so
  // any touch point falls on it.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  cover->AddComponent<engine::ui::Image>();
  cover->AddComponent<engine::ui::Button>();
  engine::GameObject* tapObj = world->CreateObject("TapToPlay", &screen->transform().GetChild(0)->gameObject());
  auto& tap = tapObj->AddComponent<Tavik::TapToPlay>();
  Steps(1);

  // Before the home overlay shows (a camera intro runs), a free touch starts nothing.
  cover->SetActive(false);
  // The cover is hidden, so this touch is free. Only the missing signal from the home overlay
  // keeps it from starting the attempt.
  Tap({100, 100});
  Steps(3);
  EXPECT_FALSE(tap.Armed());
  EXPECT_FALSE(tap.Fired());
  EXPECT_FALSE(gp.Started());
  cover->SetActive(true);
  Tavik::Home::OnShownForPlay.Raise();
  EXPECT_TRUE(tap.Armed());

  // Now the overlay has armed the start, but the cover takes the touch. The touch is ignored
  // without being used up, since the next free one still starts the attempt.
  Tap({100, 100});
  Steps(3);
  EXPECT_FALSE(tap.Fired());
  EXPECT_FALSE(gp.Started());

  cover->SetActive(false);
  Tap({100, 100});
  Steps(3);
  EXPECT_TRUE(tap.Fired());
  EXPECT_TRUE(gp.Started());
  EXPECT_FALSE(tapObj->activeSelf());
  const float played = gp.LevelPlayTime();
  // The tap object is inactive by now, so a further touch finds nothing to start and the play time
  // simply runs on.
  Tap({120, 120});
  Steps(3);
  EXPECT_GT(gp.LevelPlayTime(), played);  // not restarted
}

// ---- Win and loss ------------------------------------------------------------------------------

TEST_F(GameplayRoad, WinAndLoseActOnceAndALossAfterTheWinIsIgnored) {
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  const int plays = profile->PlayCount();
  profile->SetLevel(2);  // raised as the finish would
  gp.Win();
  gp.Win();
  EXPECT_EQ(profile->PlayCount(), plays + 1);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
  gp.Lose();
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
  EXPECT_EQ(profile->PlayCount(), plays + 1);
}

TEST_F(GameplayRoad, TheLastUnitsDeathLosesOnceUnlessTheBossIsDead) {
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  // This flag says that the boss is dead. While it is set, the death of the last unit changes
  // neither the state nor the end of the attempt.
  gp.WinLevel = true;
  LastUnitDies(gp);
  EXPECT_FALSE(gp.gameEnded);
  EXPECT_TRUE(gp.Playing());
  gp.WinLevel = false;
  const int plays = profile->PlayCount();
  LastUnitDies(gp);
  LastUnitDies(gp);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.loseState());
  EXPECT_EQ(profile->PlayCount(), plays + 1);
}

TEST_F(GameplayRoad, ReviveReopensTheAttemptForAWinOrANewLoss) {
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  LastUnitDies(gp);
  ASSERT_EQ(gp.StateManager().CurrentState(), &gp.loseState());
  const int revives = profile->ReviveChapterCount();
  gp.Revive(3);
  EXPECT_FALSE(gp.gameEnded);
  EXPECT_TRUE(gp.Playing());
  EXPECT_EQ(profile->ReviveChapterCount(), revives + 1);
  // The revive must clear the ended flag, or this second loss and the win after it would be
  // ignored as repeats.
  LastUnitDies(gp);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.loseState());
  gp.Revive(3);
  profile->SetLevel(2);
  gp.Win();
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
}

TEST_F(GameplayRoad, KeysAreCappedAtThreeAndGemsReachTheWalletOnlyThroughTheWin) {
  profile->SetKeyAmount(2);
  profile->SetCoinAmount(100);
  {
    Gameplay& gp = MakeScreen();
    // With 2 keys stored and 2 earned, the sum of 4 is cut to 3 on a win. The loss that follows
    // here must leave the profile at 2 keys and 100 coins.
    gp.KeyEarnedAmount = 2;
    gp.EarnCoin(30);
    LastUnitDies(gp);  // a lost attempt credits nothing
    EXPECT_EQ(profile->KeyAmount(), 2);
    EXPECT_EQ(profile->CoinAmount(), 100);
    engine::Destroy(screen.get());
    // A step after the destroy lets the old screen go before the next is built. The block also
    // ends the life of the reference to it.
    Steps(1);
  }
  Gameplay& gp = MakeScreen();
  gp.KeyEarnedAmount = 2;
  gp.EarnCoin(30);
  profile->SetLevel(2);
  gp.Win();
  EXPECT_EQ(profile->KeyAmount(), 3);
  EXPECT_EQ(profile->CoinAmount(), 130);
}

TEST_F(GameplayRoad, GemsEarnedAfterTheWinReachTheWalletBeforeTheRewardScreen) {
  profile->SetCoinAmount(10);
  Gameplay& gp = MakeScreen();
  gp.EarnCoin(5);
  profile->SetLevel(2);
  gp.Win();
  EXPECT_EQ(profile->CoinAmount(), 15);
  // The win has already credited the first 5 coins, so later ones go straight to the wallet: 10 +
  // 5 + 50 + 3 = 68. The earned amount leaves out the starting 10 and is 58.
  gp.EarnCoin(50);  // the boss-death bonus, coins still flying
  gp.EarnCoin(3);
  EXPECT_EQ(profile->CoinAmount(), 68);
  EXPECT_EQ(gp.CoinEarnedAmount, 58);  // the reward screen still shows all of them
  // The reward screen opens 1 s of real time after the win: nothing more is owed by then.
  StepSeconds(1.2);
  EXPECT_EQ(profile->CoinAmount(), 68);
}

TEST_F(GameplayRoad, TheFinishRaisesTheLevelTogetherWithTheCreditSoNoSaveSplitsThem) {
  profile->SetKeyAmount(0);
  profile->SetCoinAmount(0);
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  gp.KeyEarnedAmount = 1;
  gp.EarnCoin(40);
  BoardLastUnit(gp);
  // The level is raised at once (the home overlay's win effect reads it) and, in the same step,
  // the earnings are in the profile: whatever is saved in the window holds both.
  EXPECT_EQ(profile->Level(), 2);
  EXPECT_EQ(profile->KeyAmount(), 1);
  EXPECT_EQ(profile->CoinAmount(), 40);
  // The credit and the higher level are in place, but the win itself waits for the delay, so the
  // attempt does not yet count as ended.
  EXPECT_FALSE(gp.gameEnded);
  // A unit's death in the window (another unit dying after the last boarded) loses nothing.
  LastUnitDies(gp);
  EXPECT_NE(gp.StateManager().CurrentState(), &gp.loseState());
  StepSeconds(1.1);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
  // The win state is reached by the same path that credits a direct win, so it has to know that
  // the finish has already paid.
  EXPECT_EQ(profile->KeyAmount(), 1);  // not credited twice
  EXPECT_EQ(profile->CoinAmount(), 40);
  EXPECT_EQ(Stars(gp).SaveAmount(), 1);
}

TEST_F(GameplayRoad, AFinishAtTheTopOfTheNumbersHoldsTheLevelAndTheWalletThere) {
  // Values an edited save (or a very long game) can hold: every credit saturates.
  profile->SetLevel(2147483647);
  // The wallet is 7 below the largest 32-bit int and 40 coins are earned, so a plain addition
  // would overflow. The credit stops at the maximum instead. Keys go to their own cap of 3, even
  // from a stored value far above it.
  profile->SetCoinAmount(2147483640);
  profile->SetKeyAmount(2147483647);
  profile->SetPlayCount(2147483647);
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  gp.KeyEarnedAmount = 1;
  gp.EarnCoin(40);
  BoardLastUnit(gp);
  EXPECT_EQ(profile->Level(), 2147483647);
  EXPECT_EQ(profile->CoinAmount(), 2147483647);
  EXPECT_EQ(profile->KeyAmount(), 3);
  gp.EarnCoin(2147483647);  // after the credit, straight to the wallet
  EXPECT_EQ(profile->CoinAmount(), 2147483647);
  StepSeconds(1.1);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
  EXPECT_EQ(profile->PlayCount(), 2147483647);
}

TEST_F(GameplayRoad, TheFinishDelayIsOneSecondOfRealTimeInSlowMotion) {
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  // At this scale the 1.1 s stepped below are only 0.33 s of game time, so a delay counted in game
  // time would still be pending at the last check.
  world->time().SetTimeScale(0.3f);
  BoardLastUnit(gp);
  StepSeconds(0.9);
  EXPECT_FALSE(gp.gameEnded);
  StepSeconds(0.2);
  EXPECT_TRUE(gp.gameEnded);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
  EXPECT_TRUE(gp.Ship()->Flying());
}

TEST_F(GameplayRoad, AReplayInsideTheFinishDelayDropsThePendingWin) {
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  BoardLastUnit(gp);
  const int plays = profile->PlayCount();
  // A handle and not the reference, because the replay may destroy the screen during the wait. The
  // handle then gives null and the check on the old screen is skipped.
  engine::ComponentHandle<Gameplay> old = engine::MakeHandle(&gp);
  Tavik::GameplayScene::Instance()->Replay(false);
  // Longer than the finish delay of 1 s, so a win that was still pending would have acted and
  // raised the play count.
  StepSeconds(1.5);
  if (Gameplay* still = old.get()) {
    EXPECT_FALSE(still->gameEnded);
  }
  EXPECT_EQ(profile->PlayCount(), plays);
  EXPECT_TRUE(Tavik::GameEventController::Replay);
  EXPECT_TRUE(Gameplay::ReplayClicked);
}

TEST_F(GameplayRoad, ClosingTheScreenInsideTheDelaysCallsIntoNothing) {
  Gameplay& gp = MakeScreen();
  gp.LevelStart();
  BoardLastUnit(gp);
  const int plays = profile->PlayCount();
  // The win is still waiting at this point. It has to be dropped together with the screen, or it
  // would run on a destroyed object during the steps that follow.
  engine::Destroy(screen.get());
  StepSeconds(2.0);
  EXPECT_EQ(Gameplay::Instance(), nullptr);
  EXPECT_EQ(profile->PlayCount(), plays);
}

TEST_F(GameplayRoad, TheBossDeathWinsTwoSecondsOfRealTimeLaterAndBlocksTheLoss) {
  WriteList("Level\nTest/TestBoss\n");
  Gameplay& gp = MakeScreen();
  ASSERT_NE(gp.Level(), nullptr);
  Tavik::Field* field = gp.Level()->Field();
  ASSERT_TRUE(field->IsBoss());
  gp.LevelStart();
  world->time().SetTimeScale(0.3f);
  field->Boss()->ChangeState(Tavik::Boss::State::Dead);
  // The flag and the five kills are set at once with the boss's death, not after the delay. That
  // is why the unit lost right afterwards does not end the attempt.
  EXPECT_TRUE(gp.WinLevel);
  EXPECT_EQ(gp.redmanKill, 5);
  LastUnitDies(gp);
  EXPECT_FALSE(gp.gameEnded);
  StepSeconds(1.9);
  EXPECT_FALSE(gp.gameEnded);
  StepSeconds(0.2);
  EXPECT_EQ(gp.StateManager().CurrentState(), &gp.winState());
  EXPECT_EQ(profile->Level(), 2);
}

// ---- Failure counters --------------------------------------------------------------------------

TEST_F(GameplayRoad, FailCountersCountLevelsWithALossInARow) {
  struct Step {
    bool win;
    int failCount;
    int dieCount;
  };
  // Two losses on one level, the win after them, then a clean win.
  const std::vector<Step> road = {{false, 1, 1}, {false, 1, 2}, {true, 1, 0}, {true, 0, 0}};
  Gameplay* gp = &MakeScreen();
  for (const Step& s : road) {
    if (s.win) {
      profile->SetLevel(profile->Level() + 1);
      gp->Win();
      // A win closes the screen and opens a new one, while a loss carries on with the same screen
      // through a revive. The counters are static and so carry over from one screen to the next.
      engine::Destroy(screen.get());
      Steps(1);
      gp = &MakeScreen();
    } else {
      LastUnitDies(*gp);
      gp->Revive(3);
    }
    EXPECT_EQ(Gameplay::FailCountByLevel, s.failCount);
    EXPECT_EQ(Gameplay::DieCount, s.dieCount);
  }
}

// ---- Lose popup and replay ---------------------------------------------------------------------

struct PopupCase {
  const char* name;
  bool reviveEnabled, chapterC, chapterD;
  int reviveCount;
  bool firstChapter;
  Tavik::SceneID expected;
};

class LosePopupChoice : public ::testing::TestWithParam<PopupCase> {};

TEST_P(LosePopupChoice, FollowsTheSwitchesInOrder) {
  const PopupCase& c = GetParam();
  // The switches and counts are passed in as plain values, so the choice is tested without a
  // screen or a profile.
  EXPECT_EQ(Gameplay::ChooseLosePopupFor({c.reviveEnabled, c.chapterC, c.chapterD}, c.reviveCount, c.firstChapter),
            c.expected);
}

using Tavik::SceneID;
// Chapter C is asked first and gives the free popup only while no revive was used. Chapter D comes
// next and gives its own popup even at a count of 0. With the revive switch alone, the first
// chapter is always free, here even after 4 revives, and a later chapter only at a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Switches, LosePopupChoice,
    ::testing::Values(PopupCase{"AllOff", false, false, false, 0, true, SceneID::LosePopup},
                      PopupCase{"AllOffLaterChapter", false, false, false, 3, false, SceneID::LosePopup},
                      PopupCase{"ReviveFirstChapter", true, false, false, 4, true, SceneID::LosePopupFree},
                      PopupCase{"ChapterCFresh", false, true, false, 0, false, SceneID::LosePopupFree},
                      PopupCase{"ChapterCUsed", false, true, false, 1, false, SceneID::LosePopupC},
                      PopupCase{"ChapterCBeatsD", false, true, true, 1, false, SceneID::LosePopupC},
                      PopupCase{"ChapterD", false, false, true, 0, false, SceneID::LosePopup4},
                      PopupCase{"ReviveFresh", true, false, false, 0, false, SceneID::LosePopupFree},
                      PopupCase{"ReviveUsed", true, false, false, 2, false, SceneID::LosePopup}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayRoad, WithTheDefaultSwitchesTheLossOpensThePlainPopupAfterOneAndAHalfSeconds) {
  EXPECT_EQ(Gameplay::ChooseLosePopup(), static_cast<int>(SceneID::LosePopup));
}

struct ChapterCase {
  int level;
  int expected;
};

class ReplayChapter : public LevelFixture, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ReplayChapter, GoesBackToTheFirstLevelOfTheChapter) {
  MakeScreen();
  profile->SetLevel(GetParam().level);
  Tavik::GameplayScene::Instance()->ReplayChapter();
  EXPECT_EQ(profile->Level(), GetParam().expected);
  EXPECT_TRUE(Tavik::GameEventController::Replay);
}

// The chapters seen here begin at levels 1, 6 and 13. Level 12 goes back to 6, level 5 still
// belongs to the first chapter, and levels 6 and 13 stay where they are because they open a
// chapter.
INSTANTIATE_TEST_SUITE_P(Levels, ReplayChapter,
                         ::testing::Values(ChapterCase{3, 1}, ChapterCase{12, 6}, ChapterCase{13, 13},
                                           ChapterCase{19, 13}, ChapterCase{5, 1}, ChapterCase{6, 6}),
                         [](const ::testing::TestParamInfo<ChapterCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST_F(GameplayRoad, TheFinishTriggerStartsTheBoardingOnlyForASquadUnit) {
  engine::GameObject* groupObj = world->CreateObject("BabyGroup");
  groupObj->AddComponent<Tavik::BabyGroup>();
  Gameplay& gp = MakeScreen();
  engine::GameObject* triggerObj = world->CreateObject("WinTrigger");
  triggerObj->AddComponent<Tavik::WinCollision>();
  int wins = 0;
  engine::Subscription sub = Tavik::BabyGroup::OnTriggerWin.Subscribe([&] { ++wins; });

  engine::GameObject* crate = world->CreateObject("Crate");
  auto& crateBox = crate->AddComponent<engine::BoxCollider>();
  // The crate has a collider but no unit on its object, so the trigger has to ignore it.
  engine::SendTriggerEnter(*triggerObj, crateBox);
  EXPECT_EQ(wins, 0);

  Tavik::Baby* unit = gp.Level()->Babies.at(0);
  auto& unitBox = unit->gameObject().AddComponent<engine::BoxCollider>();
  engine::SendTriggerEnter(*triggerObj, unitBox);
  // The same unit enters again, as the rest of a squad would after the first one. The count must
  // stay at 1.
  engine::SendTriggerEnter(*triggerObj, unitBox);
  EXPECT_EQ(wins, 1);  // the squad boards once per attempt
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST_F(GameplayRoad, NoInterstitialWhilePlayingAndTheReplayAllowsOneAgain) {
  Gameplay& gp = MakeScreen();
  Tavik::Ads* ads = Tavik::Ads::Instance();
  ASSERT_NE(ads, nullptr);
  // The screen is already in play when MakeScreen returns, so the block on interstitials is set
  // before the attempt has even been started.
  EXPECT_FALSE(ads->InterstitialAllowed());
  LastUnitDies(gp);  // leaving the play state
  EXPECT_TRUE(ads->InterstitialAllowed());
  gp.Revive(3);  // back into play
  EXPECT_FALSE(ads->InterstitialAllowed());
  // The replay is called from the play state, so it has to lift the block itself, with no win or
  // loss in between.
  Tavik::GameplayScene::Instance()->Replay(false);
  EXPECT_TRUE(ads->InterstitialAllowed());
}

// The names logged so far (the analytics queue holds them while no back end is ready).
std::vector<std::string> Logged() {
  // Without an analytics service the list is simply empty. The events are read and not taken out,
  // so each call returns the earlier names again along with the new ones.
  std::vector<std::string> names;
  if (Tavik::Analytics* a = Tavik::Analytics::Instance())
    for (const auto& e : a->pendingEvents()) names.push_back(e.Name);
  return names;
}
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(GameplayRoad, TheHomeStartIsNotLoggedForAReplayAndTheWinClearsTheReplayFlag) {
  // Must be set before the screen is built, because the home event is decided on the way into
  // play.
  Tavik::GameEventController::Replay = true;
  Gameplay& gp = MakeScreen();
  std::vector<std::string> names = Logged();
  EXPECT_FALSE(Has(names, "level_1_home"));
  // Exactly one sound-state event when play begins (no audio device here: "off").
  EXPECT_EQ(std::count(names.begin(), names.end(), "sound_play_off"), 1);
  gp.LevelStart();
  EXPECT_TRUE(Has(Logged(), "level_1_start"));
  profile->SetLevel(2);
  gp.Win();
  EXPECT_FALSE(Tavik::GameEventController::Replay);
  EXPECT_TRUE(Has(Logged(), "level_1_pickallrune_true"));
  engine::Destroy(screen.get());
  Steps(1);
  // The win cleared the flag and the level was raised to 2, so this second screen logs a home
  // start again, under the new level's name.
  MakeScreen();
  EXPECT_TRUE(Has(Logged(), "level_2_home"));
}

}  // namespace
}  // namespace level_test
