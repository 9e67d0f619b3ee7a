// Ads over the local ad network: start-up, capping rules, interstitial and rewarded flows,
// back-off, the substitute interstitial, and the two request endings that used to strand callers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <vector>

#include "framework/services/ads.h"
#include "framework/services/attribution_tracker.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/storage/key_value_store.h"

namespace Tavik {
namespace {

using engine::AdFormat;
using engine::AdNetwork;

// Drives the Ads service against a local ad network and records what it asks of the game: events,
// attribution, toasts, the loading shield and audio. SetUp installs these recorders as services,
// Start brings the service up, and the Run helpers advance time by stepping the world, since
// loads, displays and retry waits finish over frames. Tests steer the outcome through the
// network's settings before or between steps, then compare the recorded calls. The services read
// `plays`, `vip` and `config` from the fixture whenever they are called, so a test can change them
// midway.
class AdsTest : public ::testing::Test {
 protected:
  engine::World world;
  AdNetwork& network = AdNetwork::Get();
  int plays = 0;
  bool vip = false;
  AdsConfig config;
  std::vector<std::string> events;       // "name|place" or "name"
  std::vector<std::string> attribution;  // "token" or "token|placement"
  std::vector<std::string> toasts;
  int shieldShown = 0, shieldHidden = 0, paused = 0, resumed = 0;
  // Runs inside the showLoading service, which lets a test change the network after an ad was
  // found ready and before it is displayed.
  std::function<void()> onShowLoading;
  Ads* ads = nullptr;

  void SetUp() override {
    engine::ResetProcessState();
    network.settings().adDuration = 5.0;
    AdsServices s;
    s.playCount = [this] { return plays; };
    s.vip = [this] { return vip; };
    s.config = [this] { return config; };
    s.logEvent = [this](const std::string& name, const AdsEventParams& p) {
      auto it = p.find("place");
      events.push_back(it == p.end() ? name : name + "|" + it->second);
    };
    // Recorded by the tracker's constant names; a token the tracker does not issue shows as "?".
    s.trackEvent = [this](const std::string& token, const AdsEventParams& p) {
      const std::string name = token == AttributionTracker::fs_shown()     ? "fs_shown"
                               : token == AttributionTracker::rw_shown()   ? "rw_shown"
                               : token == AttributionTracker::rw_watched() ? "rw_watched"
                                                                            : "?" + token;
      auto it = p.find("placement");
      attribution.push_back(it == p.end() ? name : name + "|" + it->second);
    };
    s.showLoading = [this](float opacity) {
      // Checked on each call, so any test that raises the shield also verifies its opacity.
      EXPECT_FLOAT_EQ(opacity, 0.7f);
      ++shieldShown;
      if (onShowLoading) onShowLoading();
    };
    s.hideLoading = [this] { ++shieldHidden; };
    s.showToast = [this](const std::string& t) { toasts.push_back(t); };
    s.pauseAllAudio = [this] { ++paused; };
    s.resumeAllAudio = [this] { ++resumed; };
    // Installed before Instance is first asked for, so the service never runs without the
    // recorders.
    Ads::SetServices(s);
    ads = Ads::Instance();
    ASSERT_NE(ads, nullptr);
  }
  void TearDown() override {
    engine::ResetProcessState();
  }
  // Turns seconds into frames at 60 a second; adding 0.5 rounds to the nearest: 0.1 s gives 6
  // frames and 0.05 s gives 3. It counts frames, so it also moves on while an ad holds the time
  // scale at 0.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) world.Step();
  }
  // Initialization finishes some frames after Init. The first rewarded load is requested in here
  // too, so settings that should affect it must be made before this call.
  void Start() {
    ads->Init();
    Run(0.1);
    ASSERT_EQ(ads->state, Ads::State::Initialized);
  }
  // Runs until the time since start-up reaches t.
  void RunUntil(double t) {
    while (world.time().realtimeSinceStartupAsDouble() < t) world.Step();
  }
  bool Logged(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  // Shows an interstitial and runs until it is hidden again. The callback arrives on display, so
  // it is checked after 0.05 s; the rest of the wait covers the ad's own duration.
  void ShowInterstitialNow(const std::string& place) {
    bool finished = false;
    ASSERT_TRUE(ads->ShowInterstitial([&] { finished = true; }, place));
    Run(0.05);
    ASSERT_TRUE(finished);
    Run(network.settings().adDuration + 0.1);
    ASSERT_FALSE(network.showing());
  }
};

TEST_F(AdsTest, StartsOnceAndLoadsBothUnits) {
  ads->Init();
  EXPECT_EQ(ads->state, Ads::State::Initializing);
  EXPECT_FALSE(ads->RewardedVideoReady());
  Run(0.1);
  ASSERT_EQ(ads->state, Ads::State::Initialized);
  EXPECT_EQ(network.loadRequests(AdFormat::Rewarded), 1);
  EXPECT_EQ(network.loadRequests(AdFormat::Interstitial), 0) << "the first interstitial load waits 3 s";
  // Repeating Init must not subscribe the handlers or start the loads again; the counts below
  // would double if it did.
  ads->Init();  // a second configuration load
  Run(3.0);
  EXPECT_EQ(network.loadRequests(AdFormat::Rewarded), 1);
  EXPECT_EQ(network.loadRequests(AdFormat::Interstitial), 1);
  EXPECT_EQ(network.events.sdkInitialized.handlerCount(), 1u);
  EXPECT_EQ(network.events.interstitialDisplayed.handlerCount(), 2u) << "the time-scale handler and the game's";
  EXPECT_TRUE(ads->RewardedVideoReady());
}

struct CapCase {
  const char* name;
  int plays;
  // Must lie after start-up has finished, since the test runs Start first and then waits for this
  // time.
  double at;  // seconds since start-up
  bool vip;
  bool allowed;
};
class AdsCapping : public AdsTest, public ::testing::WithParamInterface<CapCase> {};
TEST_P(AdsCapping, BeforeAnyDisplay) {
  const CapCase& c = GetParam();
  Start();
  plays = c.plays;
  vip = c.vip;
  RunUntil(c.at);
  EXPECT_EQ(ads->CanShowInterstitial(), c.allowed);
}
INSTANTIATE_TEST_SUITE_P(Table, AdsCapping,
                         ::testing::Values(CapCase{"EarlyEvenAfterManyPlays", 25, 44.0, false, false},
                                           CapCase{"AfterTheStartPause", 0, 45.5, false, true},
                                           CapCase{"VipNever", 25, 200.0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AfterADisplayThePlaysOrTheLongerCappingTime) {
  Start();
  RunUntil(46.0);
  ShowInterstitialNow("replay");
  EXPECT_TRUE(ads->interstitialShown);
  const double shownAt = ads->lastInterstitialShowTime;
  Run(0.2);  // the reload after hiding
  // The count was 0 at the display, so this is also the number of plays since then. Only about
  // five seconds have passed, so time cannot be what allows the next ad.
  plays = 9;
  EXPECT_FALSE(ads->CanShowInterstitial()) << "9 plays since the display";
  plays = 10;
  EXPECT_TRUE(ads->CanShowInterstitial()) << "10 plays since the display";
  // Takes the plays rule out again, leaving elapsed time as the only way to be allowed.
  plays = 0;
  RunUntil(shownAt + 31.0);
  EXPECT_FALSE(ads->CanShowInterstitial()) << "45 s after a display, not the first 30";
  RunUntil(shownAt + 45.5);
  EXPECT_TRUE(ads->CanShowInterstitial());
}

TEST_F(AdsTest, AWatchedVideoPausesInterstitialsWhateverThePlays) {
  Start();
  RunUntil(60.0);
  // Starts with a value the test does not expect, so a callback that never runs is noticed.
  RewardedVideoState result = RewardedVideoState::NotReady;
  ads->ShowRewardedVideo("x5", [&](RewardedVideoState s) { result = s; });
  Run(6.0);
  ASSERT_EQ(result, RewardedVideoState::Watched);
  const double watchedAt = ads->lastRewardedVideoShowTime;
  // Far above the 10 plays that are enough after an interstitial, yet the pause after a video
  // still holds at 44 s.
  plays = 50;
  RunUntil(watchedAt + 44.0);
  EXPECT_FALSE(ads->CanShowInterstitial());
  RunUntil(watchedAt + 45.5);
  EXPECT_TRUE(ads->CanShowInterstitial());
}

TEST_F(AdsTest, InterstitialStopsTheGameAndReleasesTheCallerWhenDisplayed) {
  Start();
  RunUntil(46.0);
  bool finished = false;
  ASSERT_TRUE(ads->ShowInterstitial([&] { finished = true; }, "reward_continue"));
  // The caller is released when the ad appears, not when it closes, so it can prepare the next
  // screen underneath.
  EXPECT_FALSE(finished) << "runs when displayed";
  Run(0.05);
  EXPECT_TRUE(finished);
  // The game stands still while the ad is up; hiding it restores the scale to 1.
  EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_EQ(attribution, std::vector<std::string>{"fs_shown"});
  network.Click();
  Run(5.1);
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"ad_fs_requested|reward_continue", "ad_fs_shown|reward_continue",
                                              "ad_fs_clicked|reward_continue"}));
  // The first load came from the start-up cycle, the second from hiding the ad.
  EXPECT_EQ(network.loadRequests(AdFormat::Interstitial), 2) << "a new cycle after hiding";
}

// The SDK key and the unit ids are settings: their defaults, or what the settings store holds.
TEST(AdsSettings, KeyAndUnitIdsComeFromTheSdkSettings) {
  // These settings are process-wide, so they are reset before the defaults are read and again at
  // the end for later tests.
  engine::sdk::ResetSettings();
  const AdsConfig defaults;
  EXPECT_EQ(defaults.mediationSdkKey.size(), 86u);
  EXPECT_EQ(defaults.interstitialAdUnitId, "5f2c8e1a9b3d7046");
  EXPECT_EQ(defaults.rewardedAdUnitId, "a17e40c93d5b82f6");
  // The process id keeps test runs in parallel from sharing a file.
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("ads_settings_" + std::to_string(::getpid()) + ".json");
  engine::KeyValueStore store(file);
  store.SetString("sdk.ads.sdk_key", "k3y");
  store.SetString("sdk.ads.interstitial_unit", "00112233445566ff");
  store.SetString("sdk.ads.rewarded_unit", "ffeeddccbbaa9988");
  engine::sdk::ApplyStoredSettings(store);
  // A new object is needed: AdsConfig takes its values when constructed, so `defaults` still holds
  // the earlier ones.
  const AdsConfig stored;
  EXPECT_EQ(stored.mediationSdkKey, "k3y");
  EXPECT_EQ(stored.interstitialAdUnitId, "00112233445566ff");
  EXPECT_EQ(stored.rewardedAdUnitId, "ffeeddccbbaa9988");
  engine::sdk::ResetSettings();
}

TEST_F(AdsTest, DuringPlayAPassingRequestShowsNothingButAnswersTrue) {
  Start();
  RunUntil(46.0);
  ads->SetInterstitialAllowed(false);
  bool finished = false;
  // The caller sees the same answer as for a displayed ad and its callback runs at once, so the
  // game flow continues. Only the request event is logged.
  EXPECT_TRUE(ads->ShowInterstitial([&] { finished = true; }, "replay"));
  EXPECT_TRUE(finished);
  EXPECT_EQ(events, std::vector<std::string>{"ad_fs_requested|replay"});
  EXPECT_EQ(network.showRequests(AdFormat::Interstitial), 0);
}

TEST_F(AdsTest, ALoadingCycleMakesThreeAttemptsThenWaitsForARequest) {
  // Scripts the results of the first three loads; the fourth, started by the request below, is
  // unscripted and succeeds.
  network.ScriptLoads(AdFormat::Interstitial, {false, false, false});
  Start();
  Run(3.5);
  EXPECT_EQ(network.loadRequests(AdFormat::Interstitial), 3);
  EXPECT_FALSE(ads->requestingInterstitial);
  EXPECT_EQ(ads->interstitialState, InterstitialState::LoadFailed);
  RunUntil(46.0);
  bool finished = false;
  // False reports that no ad is available, but the callback still runs, so a caller waiting on it
  // can go on.
  EXPECT_FALSE(ads->ShowInterstitial([&] { finished = true; }, "chest_nothank"));
  EXPECT_TRUE(finished);
  EXPECT_TRUE(Logged("ad_fs_load_failed|chest_nothank"));
  EXPECT_EQ(network.loadRequests(AdFormat::Interstitial), 4) << "the request starts a new cycle";
  Run(0.1);
  EXPECT_EQ(ads->interstitialState, InterstitialState::Available);
}

struct RewardCase {
  const char* name;
  bool fill;
  engine::RewardedOutcome outcome;
  RewardedVideoState result;
  // Compared in full and in order, so an extra event fails as well as a missing one.
  std::vector<std::string> events;
  std::vector<std::string> attribution;
  int toasts;
};
class AdsRewarded : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};
TEST_P(AdsRewarded, OutcomeAndEvents) {
  const RewardCase& c = GetParam();
  // Set before Start, because the first rewarded load happens there.
  network.settings().rewardedFill = c.fill;
  network.settings().rewardedOutcome = c.outcome;
  Start();
  Run(0.1);
  const float pauseBefore = ads->lastRewardedVideoShowTime;
  std::vector<RewardedVideoState> results;
  ads->ShowRewardedVideo("revive", [&](RewardedVideoState s) { results.push_back(s); });
  Run(6.0);
  // Exactly one answer per request, whatever the outcome.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], c.result);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(attribution, c.attribution);
  EXPECT_EQ(static_cast<int>(toasts.size()), c.toasts);
  // Hiding a shield that is not up is allowed, so hides may outnumber shows but not the reverse.
  EXPECT_GE(shieldHidden, shieldShown) << "the shield never stays up";
  EXPECT_EQ(paused, resumed);
  // Only a video watched to the end moves this time, and with it the pause on interstitials.
  if (c.result != RewardedVideoState::Watched) {
    EXPECT_FLOAT_EQ(ads->lastRewardedVideoShowTime, pauseBefore);
  }
  EXPECT_FALSE(ads->rewardedVideoCallback);
}
// ClosedEarly is logged as shown but never as watched. NotReady reaches no display, so it has no
// attribution entry, and it is the only row that shows a toast.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsRewarded,
    ::testing::Values(
        RewardCase{"Watched", true, engine::RewardedOutcome::Watched, RewardedVideoState::Watched,
                   {"ad_rw_clicked|revive", "ad_rw_shown|revive", "ad_rw_watched|revive"},
                   {"rw_shown", "rw_watched|revive"}, 0},
        RewardCase{"ClosedEarly", true, engine::RewardedOutcome::ClosedEarly, RewardedVideoState::Closed,
                   {"ad_rw_clicked|revive", "ad_rw_shown|revive"}, {"rw_shown"}, 0},
        RewardCase{"NotReady", false, engine::RewardedOutcome::Watched, RewardedVideoState::NotReady,
                   {"ad_rw_clicked|revive", "ad_rw_not_available|revive"}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ASecondRequestWhileOneIsPendingIsClosedAtOnce) {
  Start();
  std::vector<RewardedVideoState> first, second;
  ads->ShowRewardedVideo("x5", [&](RewardedVideoState s) { first.push_back(s); });
  ads->ShowRewardedVideo("shop_gem", [&](RewardedVideoState s) { second.push_back(s); });
  // Answered before any frame runs, while the first request keeps its callback and completes as
  // usual.
  EXPECT_EQ(second, std::vector<RewardedVideoState>{RewardedVideoState::Closed});
  Run(6.0);
  EXPECT_EQ(first, std::vector<RewardedVideoState>{RewardedVideoState::Watched});
}

TEST_F(AdsTest, NoFillMessageDependsOnTheNetwork) {
  network.settings().rewardedFill = false;
  Start();
  // Switched off only after start-up: the message follows the state of the network at the time of
  // the request. The null callback checks that a caller may pass none.
  network.settings().networkReachable = false;
  ads->ShowRewardedVideo("x5", nullptr);
  EXPECT_EQ(toasts, std::vector<std::string>{Ads::kNoInternetMessage});
}

TEST_F(AdsTest, RewardedLoadFailuresBackOffAndASuccessResets) {
  network.settings().rewardedFill = false;
  Start();
  // Each reload: the scaled time it happened and the delay it waited.
  std::vector<double> loadTimes;
  std::vector<float> delays;
  // Start has already made the first load, so counting begins from there.
  int seen = network.loadRequests(AdFormat::Rewarded);
  while (loadTimes.size() < 7) {
    world.Step();
    if (network.loadRequests(AdFormat::Rewarded) != seen) {
      seen = network.loadRequests(AdFormat::Rewarded);
      loadTimes.push_back(world.time().timeAsDouble());
      delays.push_back(ads->lastRewardedRetryDelay());
    }
  }
  // Each failure doubles the wait from 2 s up to a ceiling of 64 s, which the seventh wait
  // repeats.
  EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
  // Between two reloads: the failure (next frame) and then the wait, in scaled time.
  for (int i = 1; i < 7; ++i)
    EXPECT_NEAR(loadTimes[i] - loadTimes[i - 1], delays[i], 0.05) << "wait " << i;
  // 65 s outlasts the longest wait, so one more load takes place; it succeeds and sets the attempt
  // count back to 0.
  network.settings().rewardedFill = true;
  Run(65.0);
  EXPECT_EQ(ads->rewardedRetryAttempt, 0);
  EXPECT_TRUE(ads->RewardedVideoReady());
}

TEST_F(AdsTest, AnInterstitialStandsInForAMissingVideo) {
  config.interstitialAsRewardedVideo = true;
  network.settings().rewardedFill = false;
  Start();
  Run(3.2);  // the interstitial is loaded
  RewardedVideoState result = RewardedVideoState::NotReady;
  ads->ShowRewardedVideo("skin_reward", [&](RewardedVideoState s) { result = s; });
  Run(5.5);
  // The caller is told Watched as for a real video, although an interstitial was displayed.
  EXPECT_EQ(result, RewardedVideoState::Watched);
  EXPECT_TRUE(Logged("fs_as_rw_shown|skin_reward"));
  EXPECT_TRUE(Logged("fs_as_rw_watched|skin_reward"));
  EXPECT_FALSE(Logged("ad_fs_shown|"));
  EXPECT_EQ(std::count(attribution.begin(), attribution.end(), "fs_shown"), 0);
  EXPECT_FALSE(ads->interstitialShown) << "a substitute does not count as an interstitial display";
  EXPECT_FALSE(ads->interstitialAsRewardedVideo);
  // The time is taken when the ad ends. A 5 s ad inside a 5.5 s run leaves less than half a
  // second; a time taken at display would be some five seconds off.
  EXPECT_NEAR(ads->lastRewardedVideoShowTime, world.time().realtimeSinceStartup(), 0.5);
}

// An ad reported ready that is gone when it is shown: the request ends as a failure, and later
// requests work (they used to be answered Closed until restart).
struct GoneCase {
  const char* name;
  // Picks the path: true turns rewarded fill off so the interstitial stands in, false leaves the
  // video to fail by itself.
  bool substitute;
};
class AdsGone : public AdsTest, public ::testing::WithParamInterface<GoneCase> {};
TEST_P(AdsGone, EndsAsADisplayFailure) {
  config.interstitialAsRewardedVideo = GetParam().substitute;
  network.settings().rewardedFill = !GetParam().substitute;
  Start();
  Run(3.2);
  onShowLoading = [this] {
    network.ExpireReady(AdFormat::Rewarded);
    network.ExpireReady(AdFormat::Interstitial);
    onShowLoading = nullptr;
  };
  std::vector<RewardedVideoState> results;
  ads->ShowRewardedVideo("open_chest", [&](RewardedVideoState s) { results.push_back(s); });
  // The failure arrives inside the call, with no frame in between, and the shield raised for the
  // ad is taken down again.
  EXPECT_EQ(results, std::vector<RewardedVideoState>{RewardedVideoState::Failed});
  EXPECT_EQ(shieldShown, 1);
  EXPECT_EQ(shieldHidden, 1);
  EXPECT_EQ(toasts, (std::vector<std::string>{Ads::kFailMessage, Ads::kShowFailedMessage}));
  EXPECT_FALSE(ads->interstitialAsRewardedVideo);
  EXPECT_FALSE(ads->rewardedVideoCallback);
  // The next request is a fresh one.
  network.settings().rewardedFill = true;
  // Asks the network for a video directly, so the test need not wait for the service's own reload.
  network.LoadRewarded(config.rewardedAdUnitId);
  Run(0.1);
  ads->ShowRewardedVideo("open_chest", [&](RewardedVideoState s) { results.push_back(s); });
  Run(6.0);
  EXPECT_EQ(results.back(), RewardedVideoState::Watched);
}
INSTANTIATE_TEST_SUITE_P(Table, AdsGone, ::testing::Values(GoneCase{"Video", false}, GoneCase{"Substitute", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ARequestFromInsideTheCallbackIsAFreshRequest) {
  Start();
  std::vector<RewardedVideoState> inner;
  RewardedVideoState outer = RewardedVideoState::NotReady;
  ads->ShowRewardedVideo("x5", [&](RewardedVideoState s) {
    outer = s;
    // This can be judged afresh only if the service drops the pending callback before calling it;
    // otherwise the inner request would look like a second one and be closed.
    ads->ShowRewardedVideo("x5", [&](RewardedVideoState t) { inner.push_back(t); });
  });
  Run(6.0);
  EXPECT_EQ(outer, RewardedVideoState::Watched);
  // The next video is still loading: the inner request is judged on its own, not answered Closed.
  EXPECT_EQ(inner, std::vector<RewardedVideoState>{RewardedVideoState::NotReady});
  EXPECT_FALSE(ads->rewardedVideoCallback);
}

}  // namespace
}  // namespace Tavik
