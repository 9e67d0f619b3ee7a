// The lose popups on a headless world: the real scene files, profile, ads (over the local ad
// network), analytics and screen manager, with no level behind them (the level's gems are 0 and
// revives reach no squad; the real game's road is in tests/level/integration).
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
#include "framework/config/config.h"
#include "framework/config/profile_hooks.h"
#include "framework/core/singleton.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_passphrase.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "level/control/level_hooks.h"
#include "meta/lose/lose_view.h"
#include "meta/lose/ui_lose.h"
#include "meta/lose/ui_lose_variants.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/event_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"

namespace Tavik {
namespace {

namespace fs = std::filesystem;

// Opens each lose popup at a chosen level and checks what it offers, what a revive costs and how
// the popup leaves. A test first sets the profile, the revive counters and the ads, because a
// popup works out its price, units and dots as it opens. It then clicks by scene path or calls a
// handler directly, and reads the popup, the profile, the analytics log and the popup stack. The
// revive counters, switches, hooks and analytics are shared by the process, so the fixture resets
// them around each test.
class LoseTest : public meta_test::MetaScreenTest {
 protected:
  // Kept in order of play, so the last entry is the latest sound.
  std::vector<std::string> sounds;
  engine::Subscription soundSub;

  void RegisterTypes(engine::Registry& r) override { RegisterLoseComponents(r); }

  void SetUp() override {
    // Runs before the world exists and again after it is gone, so neither this test nor the next
    // one meets changed counters or switches.
    ResetLose();
    MetaScreenTest::SetUp();
    soundSub = LosePopupBase::OnSound.Subscribe([this](std::string_view key) { sounds.emplace_back(key); });
    world->CreateObject("EventSystem", *world->GetSceneByName("GameManager"))->AddComponent<engine::ui::EventSystem>();
  }

  void TearDown() override {
    // The event is static and outlives the world, while its callback writes into this fixture, so
    // it is detached first.
    soundSub.Reset();
    MetaScreenTest::TearDown();
    ResetLose();
  }

  // Clears what a profile in a new folder does not cover. A ReviveCount left at 2, for example,
  // would make the next paid revive start at 1400 and not 300.
  static void ResetLose() {
    LevelHooks::Reset();
    Config::ResetReviveSwitches();
    UILose::ReviveCount = 0;
    UILoseC::ReviveCount = 0;
    engine::sdk::DesignAnalytics::ResetShared();
  }

  // Opens the popup `id` at `level` and lets its pop-in end.
  template <class T>
  T* Open(SceneID id, int level) {
    // The level must be set before the popup opens, since the fail event and the dots are taken
    // from it then. Returns null when no popup of the type is found.
    profile->SetLevel(level);
    screens->OpenPopup(id);
    Run(0.6);
    std::vector<T*> found = world->FindObjectsOfType<T>(false);
    return found.empty() ? nullptr : found.front();
  }
  std::vector<std::string> Events() const { return engine::sdk::DesignAnalytics::Shared().eventNames(); }
  // Analytics events (the lose popups' own log), not the ads' requests.
  bool Logged(const std::string& e) const {
    const auto names = Events();
    return std::find(names.begin(), names.end(), e) != names.end();
  }
  int UnitsShown(const LosePopupBase& p) const {
    return static_cast<int>(std::count_if(p.blueMans.begin(), p.blueMans.end(), [](auto& h) { return Shown(h); }));
  }
  // A dot's marks as "pcm" letters (passed, current, marker), '-' when the dot is hidden.
  static std::string DotMarks(const LosePopupBase& p, std::size_t i) {
    // Reads the children by position: 1 passed, 2 current, 3 marker. Reordering them in the scene
    // file changes the letters. A shown dot with no mark gives a full stop, so a boss level's last
    // dot reads "cm" and a level still ahead reads ".".
    engine::GameObject* dot = p.listStep[i].get();
    if (dot == nullptr || !dot->activeSelf()) return "-";
    std::string s;
    if (dot->GetChild(1)->activeSelf()) s += 'p';
    if (dot->GetChild(2)->activeSelf()) s += 'c';
    if (dot->GetChild(3)->activeSelf()) s += 'm';
    return s.empty() ? "." : s;
  }
  static std::string AllDots(const LosePopupBase& p) {
    std::string s;
    // One entry per dot, joined by spaces, so a hidden dot keeps its place in the string.
    for (std::size_t i = 0; i < p.listStep.size(); ++i) s += (i ? " " : "") + DotMarks(p, i);
    return s;
  }
  // A missing button or text gives "?", so the comparison fails with a readable value and nothing
  // is read through null.
  static std::string Caption(const engine::ComponentHandle<engine::ui::Button>& b) {
    engine::ui::Text* t = b.get() ? b->gameObject().GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    return t ? t->text : "?";
  }
  // Judges red by the green channel alone: a white caption has 1.0 there and stays above 0.5. A
  // missing caption counts as not red.
  static bool CaptionRed(const engine::ComponentHandle<engine::ui::Button>& b) {
    engine::ui::Text* t = b.get() ? b->gameObject().GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    return t != nullptr && t->color.g < 0.5f;
  }
};

// ---- UILose: the offer --------------------------------------------------------------------------

TEST_F(LoseTest, AFirstChapterLossOffersAFreeReviveWithEveryUnitAndPlaysTheJingle) {
  StartAds(true);
  profile->SetReviveChapterCount(4);  // revives do not matter in the first chapter
  UILose* p = Open<UILose>(SceneID::LosePopup, 3);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->freeRevive);
  EXPECT_EQ(p->reviveGem, 0);
  EXPECT_EQ(Caption(p->gemReviveButton), "REVIVE");
  EXPECT_FALSE(CaptionRed(p->gemReviveButton));
  EXPECT_TRUE(p->gemReviveButton->interactable()) << "free, so open with an empty wallet";
  EXPECT_TRUE(Shown(p->freeReviveGroup));
  EXPECT_FALSE(Shown(p->gemReviveGroup));
  // A free revive shows all three units, where a first paid one shows a single unit.
  EXPECT_EQ(UnitsShown(*p), 3);
  EXPECT_TRUE(Shown(p->oldUI)) << "the layout of the switches' defaults";
  EXPECT_FALSE(Shown(p->newUI2));
  EXPECT_TRUE(Logged("level_3_fail"));
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), "level fail");
  // The first chapter has five levels on seven dots, so the fifth and sixth dots are hidden and
  // the seventh stands for the boss level.
  EXPECT_EQ(AllDots(*p), "p p cm . - - .") << "level 3: two passed, the third current";
  p->OnBackButtonPressed();
  Step(2);
  EXPECT_EQ(screens->visiblePopups().size(), 1u) << "the back key does nothing";
}

// One opening of the popup. With chapterRevives at 0 the revive is free whatever reviveCount says;
// otherwise reviveCount picks the price, 0 for 300, 1 for 600, 2 and above for 1400. Paid units
// are reviveCount + 1, at most 3.
struct PriceCase {
  const char* name;
  int level, chapterRevives, reviveCount, wallet;
  const char* price;
  bool interactable;
  int units;
};
class LosePrice : public LoseTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(LosePrice, ThePriceFollowsTheRevivesAndTheButtonTheWallet) {
  const PriceCase& c = GetParam();
  StartAds(true);
  profile->SetReviveChapterCount(c.chapterRevives);
  // No level stands behind the popup, so its gems are 0 and the wallet alone decides whether the
  // price can be met.
  profile->SetCoinAmount(c.wallet);
  UILose::ReviveCount = c.reviveCount;
  UILose* p = Open<UILose>(SceneID::LosePopup, c.level);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->reviveGemText->text, c.price);
  EXPECT_EQ(p->gemReviveButton->interactable(), c.interactable);
  EXPECT_EQ(CaptionRed(p->gemReviveButton), !c.interactable) << "an unaffordable price is shown in red";
  // The price group belongs to paid revives only, so it is hidden exactly when the expected price
  // is "0".
  EXPECT_EQ(Shown(p->gemReviveGroup), std::string(c.price) != "0");
  EXPECT_EQ(UnitsShown(*p), c.units);
}

// The wallets sit on the edges: 300 against 299 for the first price and 1399 against 1400 for the
// last. A count of 7 lies past the three prices and stays at the last one.
INSTANTIATE_TEST_SUITE_P(
    Table, LosePrice,
    ::testing::Values(PriceCase{"FreeAfterABossWin", 8, 0, 2, 0, "0", true, 3},
                      PriceCase{"FirstPaid", 8, 1, 0, 300, "300", true, 1},
                      PriceCase{"FirstPaidShort", 8, 1, 0, 299, "300", false, 1},
                      PriceCase{"SecondPaid", 8, 2, 1, 600, "600", true, 2},
                      PriceCase{"ThirdPaid", 9, 3, 2, 5000, "1400", true, 3},
                      PriceCase{"ClampedBeyondTheTable", 9, 4, 7, 1399, "1400", false, 3}),
    [](const ::testing::TestParamInfo<PriceCase>& i) { return std::string(i.param.name); });

// ---- UILose: the ways on ---------------------------------------------------------------------------

TEST_F(LoseTest, AGemReviveTakesTheWalletOnceAndATapDuringTheOutAnimationDoesNothing) {
  // The first paid revive costs 300, so 1000 coins become 700 and must stay 700 through the later
  // taps.
  StartAds(true);
  profile->SetReviveChapterCount(1);
  profile->SetCoinAmount(1000);
  UILose* p = Open<UILose>(SceneID::LosePopup, 8);
  ASSERT_NE(p, nullptr);
  engine::ui::TestDriver ui(*world);
  ASSERT_TRUE(ui.Click("SceneManager/popups/LosePopup/Canvas/Panel/GemRevive")) << ui.lastError();
  // The popup counts as leaving in the same frame as the payment, before its animation ends. The
  // two calls further down rely on this to do nothing.
  EXPECT_TRUE(p->leaving());
  EXPECT_EQ(profile->CoinAmount(), 700);
  EXPECT_EQ(UILose::ReviveCount, 1);
  Step(3);  // the popup is animating out
  p->gemReviveButton->Press();
  p->OnReplayButtonClicked();
  EXPECT_EQ(profile->CoinAmount(), 700) << "the second tap paid again";
  EXPECT_EQ(UILose::ReviveCount, 1);
  EXPECT_EQ(profile->NumberRevive(), 1);
  EXPECT_EQ(profile->FailSceneReviveByGemCount(), 1);
  EXPECT_EQ(profile->FailSceneReviveCount(), 1);
  EXPECT_TRUE(Logged("level_8_failB_show1_revive_0_gem"));
  EXPECT_TRUE(Logged("total_failB_show1_gem"));
  EXPECT_TRUE(Logged("level_8_fail_revive_0_gem_1"));
  EXPECT_FALSE(Logged("level_8_replay_popup")) << "the replay after the revive did nothing";
  // The popup has to be off the stack before it is opened again below.
  ASSERT_TRUE(RunUntil([&] { return screens->visiblePopups().empty(); }, 2.0));

  // Opened again (pooled): everything is worked out anew, the price has climbed.
  UILose* again = Open<UILose>(SceneID::LosePopup, 8);
  // The same object comes back, so everything from the last showing, the leaving mark included,
  // has to be set again on opening. With ReviveCount now 1 the price is 600 and two units show.
  ASSERT_EQ(again, p);
  EXPECT_FALSE(again->leaving());
  EXPECT_EQ(again->reviveGemText->text, "600");
  EXPECT_EQ(UnitsShown(*again), 2);
}

TEST_F(LoseTest, AnUnaffordableRevivePaysNothingAndKeepsThePopup) {
  StartAds(true);
  profile->SetReviveChapterCount(1);
  profile->SetCoinAmount(250);
  UILose* p = Open<UILose>(SceneID::LosePopup, 8);
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->gemReviveButton->interactable());
  // The disabled button would not bring a tap this far, so the handler is called directly: 250
  // coins are short of 300 and it has to refuse by itself.
  p->OnGemReviveButtonClicked();  // a handler reached another way still checks
  // Half a second of frames, so that a popup wrongly closing would have time to start.
  Step(30);
  EXPECT_EQ(profile->CoinAmount(), 250);
  EXPECT_FALSE(p->leaving());
  EXPECT_EQ(screens->visiblePopups().size(), 1u);
  EXPECT_EQ(UILose::ReviveCount, 0);
}

// fill says whether the ad network has a video to show. Without one the outcome has no effect: the
// last case is set to Watched and still gives no revive.
struct VideoCase {
  const char* name;
  bool fill;
  engine::RewardedOutcome outcome;
  bool revived;
};
class LoseVideo : public LoseTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(LoseVideo, OnlyAWatchedVideoRevivesAndCounts) {
  const VideoCase& c = GetParam();
  network.settings().rewardedOutcome = c.outcome;
  StartAds(c.fill);
  // Starting from 2 makes the count visible: 3 after a watched video, still 2 otherwise.
  UILose::ReviveCount = 2;
  profile->SetReviveChapterCount(0);  // free: a video still counts
  UILose* p = Open<UILose>(SceneID::LosePopup, 8);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->adsReviveButton->interactable(), c.fill);
  ASSERT_NE(p->loadingAdsIcon.get(), nullptr);
  EXPECT_EQ(p->loadingAdsIcon->activeSelf(), !c.fill) << "the spinner stands for a video still loading";
  // Called directly and not pressed, so the case with no video reaches the handler although its
  // button is disabled.
  p->OnAdsReviveButtonClicked();
  // Long enough for the 0.5 s video and for the popup to close after it.
  Run(1.5);
  EXPECT_EQ(UILose::ReviveCount, c.revived ? 3 : 2);
  EXPECT_EQ(p->leaving(), c.revived);
  EXPECT_EQ(profile->FailSceneReviveByAdsCount(), c.revived ? 1 : 0);
  EXPECT_EQ(Logged("level_8_fail_revive_0_ads_1"), c.revived);
  EXPECT_EQ(screens->visiblePopups().empty(), c.revived);
}

INSTANTIATE_TEST_SUITE_P(Table, LoseVideo,
                         ::testing::Values(VideoCase{"Watched", true, engine::RewardedOutcome::Watched, true},
                                           VideoCase{"ClosedEarly", true, engine::RewardedOutcome::ClosedEarly, false},
                                           VideoCase{"NoVideo", false, engine::RewardedOutcome::Watched, false}),
                         [](const ::testing::TestParamInfo<VideoCase>& i) { return std::string(i.param.name); });

// ---- The chapter dots -----------------------------------------------------------------------------

TEST_F(LoseTest, TheBossLevelsDotIsCurrentAndItsMarkerMovesToTheFirstDot) {
  StartAds(true);
  // The first chapter ends at level 5 and each later one seven levels on, at 12 and 19. Level 5
  // leaves the fifth and sixth dots hidden; the others fill all seven.
  const std::pair<int, const char*> cases[] = {{5, "p p p p - - cm"}, {12, "p p p p p p cm"}, {19, "p p p p p p cm"}};
  for (const auto& [level, dots] : cases) {
    UILose* p = Open<UILose>(SceneID::LosePopup, level);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(AllDots(*p), dots) << "level " << level;
    engine::GameObject* marker = p->listStep[6]->GetChild(3);
    // Copied before time runs. The first dot's own marker is hidden here, but its position still
    // gives the place where the moving one must arrive.
    const glm::vec3 target = p->listStep[0]->GetChild(3)->transform().position();
    Run(2.2);  // 1 s of wait, 1 s of move
    EXPECT_NEAR(glm::distance(marker->transform().position(), target), 0.0f, 0.5f) << "level " << level;
    // Each level needs a new opening, so the popup is closed and given time to go before the next
    // round.
    screens->ClosePopup();
    Run(0.6);
  }
}

// ---- The variants ---------------------------------------------------------------------------------

TEST_F(LoseTest, VariantCPricesWithItsOwnCounterAndClosesThroughItsTwoControls) {
  StartAds(true);
  profile->SetReviveChapterCount(1);
  profile->SetCoinAmount(5000);
  // The two counters are set apart on purpose: 2 gives 1400, while reading UILose's 0 would give
  // 300. The payment then leaves 5000 - 1400 = 3600 and raises only this counter.
  UILoseC::ReviveCount = 2;
  UILose::ReviveCount = 0;
  UILoseC* p = Open<UILoseC>(SceneID::LosePopupC, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->reviveGemText->text, "1400") << "its own counter, not UILose's";
  EXPECT_FALSE(Shown(p->closeButtonRight)) << "paid: the bottom control";
  EXPECT_TRUE(Shown(p->closeButtonBottom));
  EXPECT_TRUE(Shown(p->adsReviveButton));
  p->OnGemReviveButtonClicked();
  EXPECT_EQ(profile->CoinAmount(), 3600);
  EXPECT_EQ(UILoseC::ReviveCount, 3);
  EXPECT_EQ(UILose::ReviveCount, 0);
}

TEST_F(LoseTest, VariantFourEndsItsMarkerAsAnArrowAndShowsNoPriceOnTheFreeReplay) {
  StartAds(true);
  // A process-wide switch, put back by ResetLose in TearDown.
  Config::ReviveChapterD = true;
  // With an empty wallet, an enabled replay button shows that no price is asked.
  profile->SetCoinAmount(0);
  UILose4* p = Open<UILose4>(SceneID::LosePopup4, 5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(AllDots(*p), "p p p p - - cm");
  EXPECT_TRUE(p->gemReplayButton->interactable()) << "the level replay costs nothing";
  EXPECT_EQ(Caption(p->gemReplayButton), "REPLAY LEVEL");
  EXPECT_TRUE(Shown(p->gemReplayButton));
  EXPECT_TRUE(Shown(p->adsReviveButton));
  EXPECT_TRUE(Logged("level_5_fail"));
  // The arrow stays hidden until the marker's trip ends. After 2.2 s the two have changed places.
  EXPECT_FALSE(Shown(engine::MakeHandle(&p->arrowImage->gameObject())));
  Run(2.2);
  EXPECT_TRUE(p->arrowImage->gameObject().activeSelf()) << "the arrow takes the marker's place";
  EXPECT_FALSE(p->listStep[6]->GetChild(3)->activeSelf());
}

TEST_F(LoseTest, TheFreeVariantHasNoPriceAndNoVideoAndLogsOnlyTheFailure) {
  StartAds(true);
  UILoseFree* p = Open<UILoseFree>(SceneID::LosePopupFree, 12);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->adsReviveButton.get(), nullptr);
  ASSERT_NE(p->freeReviveButton.get(), nullptr);
  EXPECT_EQ(AllDots(*p), "p p p p p p cm");
  // Counted after opening, so the failure event is already included and any later event would show
  // as a larger number.
  const std::size_t before = Events().size();
  engine::ui::TestDriver ui(*world);
  ASSERT_TRUE(ui.Click("SceneManager/popups/LosePopupFree/Canvas/Panel/FreeRevive")) << ui.lastError();
  EXPECT_TRUE(p->leaving());
  EXPECT_EQ(Events().size(), before) << "the free revive logs nothing";
  // A second way out, called while the popup is already leaving: it must not log a replay.
  p->OnLoseProgress();
  EXPECT_FALSE(Logged("level_12_replay_popup")) << "left once";
}

TEST(LoseIcons, EveryPictureOfThePopupsLoads) {
  // Set here because this test runs without the fixture. A picture that fails to load is reported
  // by name and the loop goes on.
  engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
  for (const char* name : LoseIconNames()) EXPECT_NE(engine::ui::SpriteLibrary::Get(name), nullptr) << name;
}

}  // namespace
}  // namespace Tavik
