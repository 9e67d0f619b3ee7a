// Boot: the dependency check, the once-only start-up steps in order, the never-ready and the
// late-ready roads, and the hand-over of queued events to the primary back end.
#include <gmock/gmock.h>

#include "framework/services/attribution_tracker.h"
#include "platform/core/log.h"
#include "tests/framework/services/startup_test_support.h"

namespace {

using engine::sdk::DependencyCheckMode;
using engine::sdk::DependencyStatus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture that stands in for the scene opener. It notes each requested scene and, at that moment,
// whether Config and AttributionTracker had already started, which turns step order into something
// a test can check.
class Boot : public startup_test::StartupWorld {
 protected:
  void SetUp() override {
    StartupWorld::SetUp();
    // Installed before any test adds the GameManager, so no scene request is missed. The lambda
    // writes into this fixture through its pointer.
    Tavik::GameManager::SetOpenSceneHook([this](const std::string& id) {
      opened.push_back(id);
      // What had happened when the screen was asked for.
      configStarted = Tavik::Config::Instance()->state() != Tavik::Config::State::None;
      attributionStarted = Tavik::AttributionTracker::Instance()->Initialized;
    });
  }
  // The underscore is needed because a member function named like its class would be a
  // constructor.
  void Boot_() { world->CreateObject("GameManager")->AddComponent<Tavik::GameManager>(); }
  // Folds events and user ids into one list so that their relative order can be compared. Each
  // contains() guard matters: operator[] on a const JSON object is undefined for a missing key.
  std::vector<std::string> PrimaryLog() {
    std::vector<std::string> out;
    for (const auto& r : engine::sdk::PrimaryAnalytics::Shared().log().records()) {
      if (r.contains("event")) out.push_back("event " + r["event"].get<std::string>());
      else if (r.contains("userId")) out.push_back("user " + r["userId"].get<std::string>());
    }
    return out;
  }
  std::vector<std::string> opened;
  bool configStarted = false;
  bool attributionStarted = false;
};

TEST_F(Boot, StepsRunOnceInOrderInTheFirstFrameAfterTheFlag) {
  engine::sdk::Settings().dependencyCheck = DependencyCheckMode::Delayed;
  Boot_();
  // Frame rate and social SDK are set up as the component is added, before any frame and without
  // waiting for the check.
  EXPECT_EQ(world->time().targetFrameRate(), 60);
  EXPECT_TRUE(engine::sdk::SocialSdk::Shared().initialized());
  Steps(5);
  EXPECT_FALSE(Tavik::GameManager::AnalyticsReady());
  EXPECT_THAT(opened, IsEmpty());

  ReleaseCheck(DependencyStatus::Available);
  // The release alone sets the flag and enables collection; the remaining boot steps wait for the
  // next frame.
  EXPECT_TRUE(Tavik::GameManager::AnalyticsReady());
  EXPECT_TRUE(engine::sdk::PrimaryAnalytics::Shared().collectionEnabled());
  Steps(1);
  ASSERT_THAT(opened, ElementsAre("Gameplay"));
  EXPECT_TRUE(configStarted);
  EXPECT_TRUE(attributionStarted);
  // Config::Init logs the A/B event before AttributionTracker::Init hands over the user id.
  EXPECT_THAT(PrimaryLog(), ElementsAre("event Experiment_0", "user " + engine::sdk::Settings().advertisingId));
  EXPECT_FALSE(Tavik::GameManager::BootedWithoutAnalytics());

  // Ten more frames with the flag still set must not request the scene again, and the component
  // ends up disabled.
  Steps(10);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(Tavik::GameManager::Instance()->enabled());
}

TEST_F(Boot, UnavailableLeavesTheFlagUnsetUntilTheTimeoutThenBootsWithoutThePrimary) {
  engine::sdk::Settings().dependencyCheck = DependencyCheckMode::Unavailable;
  engine::sdk::Settings().analyticsReadyTimeoutSeconds = 2.0;
  Boot_();
  // Makes sure the Unavailable answer has arrived, so the unset flag below is due to that answer
  // and not to a check still running.
  engine::sdk::PrimaryAnalytics::Shared().WaitForChecks();
  Tavik::Analytics::Instance()->LogEvent("early");
  Steps(60);  // one second of real time
  EXPECT_FALSE(Tavik::GameManager::AnalyticsReady());
  EXPECT_THAT(opened, IsEmpty());

  engine::LogCapture capture;
  // 60 + 61 = 121 frames, about 2.02 seconds at 60 frames a second, just past the 2.0 second
  // limit.
  Steps(61);
  ASSERT_THAT(opened, ElementsAre("Gameplay"));
  EXPECT_TRUE(Tavik::GameManager::BootedWithoutAnalytics());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "did not report ready"));
  EXPECT_FALSE(engine::sdk::PrimaryAnalytics::Shared().collectionEnabled());
  // The primary back end got nothing; the queue keeps the events for a late start.
  EXPECT_THAT(engine::sdk::PrimaryAnalytics::Shared().eventNames(), IsEmpty());
  EXPECT_EQ(Tavik::Analytics::Instance()->pendingEvents().size(), 2u);  // "early", "Experiment_0"
  Steps(120);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Boot, LateReadyFlushesTheCappedQueueInOrderAndDoesNotBootAgain) {
  engine::sdk::Settings().dependencyCheck = DependencyCheckMode::Delayed;
  // The 40 frames below last about 0.67 seconds, so the boot goes ahead without the flag and its
  // own event is the first in the queue.
  engine::sdk::Settings().analyticsReadyTimeoutSeconds = 0.5;
  engine::sdk::Settings().maxPendingAnalyticsEvents = 3;
  Boot_();
  Steps(40);
  ASSERT_THAT(opened, ElementsAre("Gameplay"));
  auto* analytics = Tavik::Analytics::Instance();
  // With a cap of 3 the queue fills as Experiment_0, a, b. Then "c" pushes out Experiment_0 and
  // "d" pushes out "a", leaving b, c, d and a dropped count of 2.
  for (const char* name : {"a", "b", "c", "d"}) analytics->LogEvent(name);
  // "Experiment_0" and "a" were dropped, oldest first; every back end but the primary has all.
  EXPECT_EQ(analytics->droppedEvents(), 2u);
  EXPECT_THAT(engine::sdk::DesignAnalytics::Shared().eventNames(), ElementsAre("Experiment_0", "a", "b", "c", "d"));
  EXPECT_THAT(engine::sdk::PrimaryAnalytics::Shared().eventNames(), IsEmpty());

  // Taken before the late flag, so the comparison at the end can show that Config did not fall
  // back to an earlier state. It relies on the states being declared in order of progress.
  const auto stateBefore = Tavik::Config::Instance()->state();
  ReleaseCheck(DependencyStatus::Available);
  Steps(1);
  EXPECT_THAT(engine::sdk::PrimaryAnalytics::Shared().eventNames(), ElementsAre("b", "c", "d"));
  EXPECT_THAT(analytics->pendingEvents(), IsEmpty());
  // After the flush the facade sends directly, so this event reaches the primary back end without
  // entering the queue.
  analytics->LogEvent("e");
  EXPECT_THAT(analytics->pendingEvents(), IsEmpty());
  EXPECT_EQ(engine::sdk::PrimaryAnalytics::Shared().eventNames().back(), "e");
  Steps(5);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(engine::sdk::AttributionSdk::Shared().log().records().front().count("start"), 1u);
  EXPECT_GE(Tavik::Config::Instance()->state(), stateBefore);
}

}  // namespace
