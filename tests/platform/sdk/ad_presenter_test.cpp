/*
 * Runs the ad presenter in a real World against the process-wide AdNetwork and reads the result in
 * two ways: the overlay's controls, through the test driver, and the network's callbacks,
 * collected in order in calls. SetUp configures and initialises the network before it installs the
 * presenter; Show then loads an ad, steps a frame and shows it, and Run advances the clock so that
 * the countdown can end. The ad ends by a click on Close or Skip, by the network's own timer or by
 * a direct Close, and the overlay has to go with it.
 */
#include "platform/sdk/ad_presenter.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/render/renderer_2d.h"
#include "platform/render/screen.h"
#include "platform/sdk/toast_overlay.h"
#include "platform/ui/event_system.h"
#include "platform/ui/test_driver.h"

namespace engine {
namespace {

constexpr const char* kOverlay = "AdPresenter/AdOverlay";
constexpr const char* kClose = "AdPresenter/AdOverlay/Close";
constexpr const char* kSkip = "AdPresenter/AdOverlay/Skip";
constexpr const char* kCountdown = "AdPresenter/AdOverlay/Countdown";

// An initialised network whose ads the player closes, with the presenter in the active scene and
// every callback written down in order.
class AdPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(720, 1280);
    // The network is one object for the whole process, so whatever an earlier test left in it goes
    // before the settings below are written.
    network.Reset();
    network.settings().autoClose = false;
    network.settings().adDuration = 5.0;
    // Makes a callback that ignores the ad's details and appends a fixed word. Both formats share
    // "displayed" and "hidden", so one list of words can describe either. The pointer is captured,
    // not the text, which is fine for string literals.
    auto note = [this](const char* what) { return [this, what](const AdInfo&) { calls.push_back(what); }; };
    subs.push_back(network.events.interstitialDisplayed.Subscribe(note("displayed")));
    subs.push_back(network.events.interstitialHidden.Subscribe(note("hidden")));
    subs.push_back(network.events.rewardedDisplayed.Subscribe(note("displayed")));
    subs.push_back(network.events.rewardedReceivedReward.Subscribe(note("reward")));
    subs.push_back(network.events.rewardedHidden.Subscribe(note("hidden")));
    network.SetSdkKey("test-key");
    network.Initialize();
    world.Step();
    ASSERT_TRUE(network.IsInitialized());
    presenter = &AdPresenter::Install(world, network, &world.activeScene());
  }
  void TearDown() override {
    // The callbacks capture this fixture while the network outlives it, so the subscriptions go
    // first, before the reset.
    subs.clear();
    network.Reset();
    Screen::Reset();
  }
  // Takes an ad from loading to showing. The frame between load and show is where the ad becomes
  // ready. A failed ASSERT here returns from this helper only, so the calling test still runs on.
  void Show(AdFormat format) {
    const std::string unit = format == AdFormat::Rewarded ? "rewarded-unit" : "interstitial-unit";
    if (format == AdFormat::Rewarded) network.LoadRewarded(unit);
    else network.LoadInterstitial(unit);
    world.Step();
    ASSERT_TRUE(format == AdFormat::Rewarded ? network.IsRewardedReady(unit) : network.IsInterstitialReady(unit));
    if (format == AdFormat::Rewarded) network.ShowRewarded(unit);
    else network.ShowInterstitial(unit);
  }
  // Frames of 1/60 s of real time (the world's fake clock).
  void Run(double seconds) { ui.Step(static_cast<int>(std::ceil(seconds * 60.0))); }

  // Declared before the driver, which is built from it; members are destroyed in reverse order, so
  // the world also outlives the driver.
  World world;
  ui::TestDriver ui{world};
  AdNetwork& network = AdNetwork::Get();
  // Not owned: the component belongs to its object in the world, and this pointer dangles once a
  // test destroys that object.
  AdPresenter* presenter = nullptr;
  std::vector<std::string> calls;
  std::vector<Subscription> subs;
};

struct CloseCase {
  const char* name;
  AdFormat format;
  const char* countingDown;  // the countdown text 2.5 s into a 5 s ad
  const char* counted;       // once it ran out
  std::vector<std::string> callbacks;
};

class AdPresenterCloseTest : public AdPresenterTest, public ::testing::WithParamInterface<CloseCase> {};

// The time scale is 0 throughout, as while the game shows an interstitial: the countdown runs on
// real time all the same.
TEST_P(AdPresenterCloseTest, CloseWaitsForTheCountdownThenEndsTheAdAndTheOverlay) {
  const CloseCase& c = GetParam();
  world.time().SetTimeScale(0.0f);
  Show(c.format);
  ASSERT_TRUE(presenter->presenting()) << "up in the same call that shows the ad";
  ui.Step();
  EXPECT_TRUE(ui.IsVisible(std::string(kOverlay) + "/Backdrop"));
  EXPECT_EQ(ui.Text(std::string(kOverlay) + "/Title"), AdPresenter::kTitle);
  EXPECT_EQ(ui.Exists(kSkip), c.format == AdFormat::Rewarded) << "only a rewarded video can be skipped";
  EXPECT_FALSE(ui.IsInteractable(kClose));

  // With the single step above this makes 151 frames, about 2.52 s, so some 2.48 s remain. The
  // expected text says 3, which means the countdown rounds up: rounding to the nearest second
  // would give 2.
  Run(2.5);
  EXPECT_EQ(ui.Text(kCountdown), c.countingDown);
  // Click reports that the press reached the control, not that the control acted on it, so it
  // succeeds on a Close that is not interactable yet. The checks after it prove that nothing
  // happened.
  EXPECT_TRUE(ui.Click(kClose)) << ui.lastError();
  ui.Step();
  EXPECT_TRUE(network.showing()) << "a close before the countdown ends does nothing";
  EXPECT_EQ(calls, std::vector<std::string>{"displayed"});

  // Brings the total to about 5.1 s, just past the 5 s ad.
  Run(2.6);
  EXPECT_EQ(ui.Text(kCountdown), c.counted);
  EXPECT_TRUE(ui.IsInteractable(kClose));
  EXPECT_FALSE(ui.IsVisible(kSkip)) << "nothing left to skip";
  ASSERT_TRUE(ui.Click(kClose)) << ui.lastError();
  ui.Step();
  EXPECT_FALSE(network.showing());
  // For a rewarded ad the order matters too: the reward has to arrive before the ad is reported
  // hidden.
  EXPECT_EQ(calls, c.callbacks);
  EXPECT_FALSE(ui.Exists(kOverlay));
  EXPECT_FALSE(presenter->presenting());
  // The centre of the 720 x 1280 screen, which a backdrop left behind would still cover.
  EXPECT_FALSE(ui::EventSystem::IsPointerOverControl(world, {360, 640})) << "nothing left on screen";
}

// The last argument turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdPresenterCloseTest,
    ::testing::Values(CloseCase{"Interstitial", AdFormat::Interstitial, "Close in 3", AdPresenter::kCanClose,
                                {"displayed", "hidden"}},
                      CloseCase{"Rewarded", AdFormat::Rewarded, "Reward in 3", AdPresenter::kRewardEarned,
                                {"displayed", "reward", "hidden"}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// One second into the 5 s ad Skip already works while Close would still be waiting. The missing
// "reward" in the expected list is the point of the test.
TEST_F(AdPresenterTest, SkippingARewardedVideoEndsItEarlyWithoutAReward) {
  Show(AdFormat::Rewarded);
  Run(1.0);
  ASSERT_TRUE(ui.IsInteractable(kSkip));
  ASSERT_TRUE(ui.Click(kSkip)) << ui.lastError();
  ui.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"displayed", "hidden"}));
  EXPECT_FALSE(ui.Exists(kOverlay));
}

TEST_F(AdPresenterTest, TheOverlayCoversEveryControlOfTheGame) {
  // A game screen and a popup high above it, with the game's own event system.
  world.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  int clicks = 0;
  // Builds two canvases with one button each, both counting into clicks. The pairs deduce const
  // char* for the names, so literals of different lengths still share the one type that the braced
  // list needs.
  for (const auto& [name, order] : {std::pair{"Game", 0}, std::pair{"Splash", 1100}}) {
    GameObject* screen = world.CreateObject(name);
    screen->AddComponent<ui::Canvas>().sortOrder = order;
    GameObject* button = world.CreateObject("Play", screen);
    button->AddComponent<ui::RectTransform>().SetSizeDelta({200, 100});
    button->AddComponent<ui::Image>();
    button->AddComponent<ui::Button>().onClick.AddListener([&clicks] { ++clicks; });
  }
  // Proves that the button works before the ad, so that a failed click later can only be put down
  // to the overlay.
  ASSERT_TRUE(ui.Click("Splash/Play")) << ui.lastError();
  ASSERT_EQ(clicks, 1);

  Show(AdFormat::Interstitial);
  ui.Step();
  EXPECT_EQ(world.FindObjectsOfType<ui::EventSystem>().size(), 1u) << "the game's event system serves the overlay";
  EXPECT_FALSE(ui.Click("Splash/Play"));
  // The error names the control that was in the way; a path inside the overlay shows that the
  // click was blocked by it and did not fail for some other reason.
  EXPECT_NE(ui.lastError().find("AdPresenter/AdOverlay/"), std::string::npos) << ui.lastError();
  // Tap presses a bare screen point without looking for a control, here the centre where the Play
  // buttons lie. The next check takes a corner, so the overlay is seen to cover the edges as well.
  ui.Tap({360, 640});
  EXPECT_TRUE(ui::EventSystem::IsPointerOverControl(world, {2, 2}));
  EXPECT_EQ(clicks, 1);

  Run(5.1);
  ASSERT_TRUE(ui.Click(kClose)) << ui.lastError();
  ASSERT_TRUE(ui.Click("Splash/Play")) << ui.lastError();
  EXPECT_EQ(clicks, 2) << "the game is usable again";
}

// Counts the clicks that reach its object.
class ClickCounter : public Component, public ui::IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(ui::PointerEventData&) override { ++clicks; }
};

// The fixture creates no event system, so the first tap can only be routed by the one the overlay
// brings. If both systems routed the second tap, the counter would go from 1 to 3.
TEST_F(AdPresenterTest, ItsOwnEventSystemStepsAsideForTheGamesSoAPressIsRoutedOnce) {
  Show(AdFormat::Interstitial);
  ui.Step();
  ClickCounter& counter = ui.Find(std::string(kOverlay) + "/Backdrop")->AddComponent<ClickCounter>();
  ui.Tap({40, 1200});
  EXPECT_EQ(counter.clicks, 1) << "the overlay's own event system routes presses while the game has none";
  // The game's event system arrives while the overlay is up.
  world.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  ui.Tap({40, 1200});
  EXPECT_EQ(counter.clicks, 2) << "one more click, not two";
  Run(5.1);
  ASSERT_TRUE(ui.Click(kClose)) << ui.lastError();
  ui.Step();
  EXPECT_FALSE(network.showing());
}

// What the player sees: the placeholder over a screen that opens while it shows (even one at the
// splash's order), and a toast over the placeholder.
TEST_F(AdPresenterTest, DrawnAboveEveryScreenAndBelowAToast) {
  // The phone bridge is shared by the process and the fixture does not handle it, so this test
  // resets it itself at both ends.
  PhoneBridge::Get().Reset();
  ToastOverlay::Install(world, PhoneBridge::Get(), &world.activeScene());
  Show(AdFormat::Interstitial);
  const glm::vec4 red{1, 0, 0, 1};
  GameObject* splash = world.CreateObject("Splash");
  splash->AddComponent<ui::Canvas>().sortOrder = 1100;
  GameObject* picture = world.CreateObject("Picture", splash);
  picture->AddComponent<ui::RectTransform>().Stretch();
  picture->AddComponent<ui::Image>().color = red;
  PhoneBridge::Get().ShowToast("Video failed to show. Please retry");
  ui.Step();

  Renderer2D batch;
  batch.RunDrawers({Screen::width(), Screen::height()});
  // Returns the index of the first vertex of the given colour, or -1 if there is none. Vertices
  // are stored in drawing order, so a lower index lies further back. This works only while the
  // three colours differ.
  auto firstDrawn = [&](glm::vec4 colour) {
    const auto& v = batch.vertices();
    for (std::size_t i = 0; i < v.size(); ++i)
      if (glm::length(v[i].colour - colour) < 0.01f) return static_cast<long>(i);
    return -1L;
  };
  const long screen = firstDrawn(red);
  const long backdrop = firstDrawn(ui.Colour(std::string(kOverlay) + "/Backdrop"));
  const long toast = firstDrawn(ui.Colour("ToastOverlay/Toast"));
  // These must come before the comparisons: a picture that was never drawn gives -1, which would
  // pass as being below everything else.
  ASSERT_GE(screen, 0);
  ASSERT_GE(backdrop, 0);
  ASSERT_GE(toast, 0);
  EXPECT_LT(screen, backdrop);
  EXPECT_LT(backdrop, toast);
  PhoneBridge::Get().Reset();
}

struct AutoCase {
  const char* name;
  RewardedOutcome outcome;
  double closesAfter;  // the network closes it by itself: all of adDuration, or half when skipped
  std::vector<std::string> callbacks;
};
class AdPresenterAutoCloseTest : public AdPresenterTest, public ::testing::WithParamInterface<AutoCase> {};

// Headless runs keep their scripted outcomes; the overlay just follows the network.
TEST_P(AdPresenterAutoCloseTest, TheOverlayFollowsAScriptedOutcome) {
  const AutoCase& c = GetParam();
  // Overrides the fixture's setting, so no click is needed and the network's timer ends the ad.
  network.settings().autoClose = true;
  network.settings().rewardedOutcome = c.outcome;
  Show(AdFormat::Rewarded);
  // Checks 0.2 s on either side of the expected moment: for ClosedEarly the overlay is still up at
  // 2.3 s and gone at 2.7 s.
  Run(c.closesAfter - 0.2);
  EXPECT_TRUE(ui.Exists(kOverlay));
  Run(0.4);
  EXPECT_FALSE(ui.Exists(kOverlay));
  EXPECT_EQ(calls, c.callbacks);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdPresenterAutoCloseTest,
    ::testing::Values(AutoCase{"Watched", RewardedOutcome::Watched, 5.0, {"displayed", "reward", "hidden"}},
                      AutoCase{"ClosedEarly", RewardedOutcome::ClosedEarly, 2.5, {"displayed", "hidden"}}),
    [](const ::testing::TestParamInfo<AutoCase>& info) { return std::string(info.param.name); });

// SetUp has already installed a presenter in the active scene. This second Install names no scene,
// so it must survive the unloading of that scene and be the only one that reacts to the ad.
TEST_F(AdPresenterTest, ByDefaultItLivesOutsideTheScenesAndReplacesTheEarlierPresenter) {
  AdPresenter& persistent = AdPresenter::Install(world, network);
  // The scene the first presenter lives in goes; the persistent one stays and is the one hooked.
  Scene& first = world.activeScene();
  world.SetActiveScene(world.CreateScene("Level"));
  ASSERT_TRUE(world.UnloadScene(first));
  world.Step();
  ASSERT_TRUE(persistent.gameObject().scene().isDontDestroyOnLoad());
  Show(AdFormat::Interstitial);
  ASSERT_TRUE(persistent.presenting());
  GameObject* close = persistent.overlay()->FindChild("Close");
  ASSERT_NE(close, nullptr);
  Run(5.1);
  // Brings the layout up to date before the button's rectangle is read, as the tap goes to a
  // computed point and not to a path.
  close->GetComponent<ui::RectTransform>()->canvas()->UpdateLayout();
  ui.Tap(close->GetComponent<ui::RectTransform>()->ScreenRect().center());
  ui.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"displayed", "hidden"}));
  EXPECT_FALSE(persistent.presenting());
}

TEST_F(AdPresenterTest, ADestroyedPresenterIsUnhookedAndANewOneTakesOverAShowingAd) {
  Destroy(&presenter->gameObject());
  world.Step();
  Show(AdFormat::Interstitial);  // would call into the freed presenter if it were still hooked
  world.Step();
  EXPECT_TRUE(network.showing());
  EXPECT_FALSE(ui.Exists(kOverlay));

  AdPresenter& late = AdPresenter::Install(world, network, &world.activeScene());
  EXPECT_TRUE(late.presenting()) << "an ad already showing is presented at once";
  // rfind with position 0 tests for a prefix, so the seconds left are not fixed here.
  EXPECT_EQ(ui.Text(kCountdown).rfind(AdPresenter::kCloseIn, 0), 0u) << ui.Text(kCountdown);
  // Ends the ad from the network's side, with no click. No frame is stepped before the check, so
  // the presenter must take its overlay down within this call.
  network.Close();
  EXPECT_FALSE(late.presenting());
}

}  // namespace
}  // namespace engine
