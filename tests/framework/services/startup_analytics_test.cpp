// The analytics facade's parameter forms and error handling, and the attribution wrapper.
#include <gmock/gmock.h>

#include "framework/services/attribution_tracker.h"
#include "platform/core/log.h"
#include "tests/framework/services/startup_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the facade tests. A test that wants the primary back end open from the start calls
// MakeReady; the queueing tests hold the check back themselves and release it later.
class Facade : public startup_test::StartupWorld {
 protected:
  // The flag as the boot sets it, without a GameManager.
  void MakeReady() {
    // A timeout this long cannot run out during a test, so the flag asserted below has to come
    // from the dependency check. It is set before the component exists.
    engine::sdk::Settings().analyticsReadyTimeoutSeconds = 1e9;
    world->CreateObject("GameManager")->AddComponent<Tavik::GameManager>();
    // Waits for the check without stepping a frame, so the boot steps that follow the flag have
    // not run and "Experiment_0" cannot be mistaken for the event under test.
    engine::sdk::PrimaryAnalytics::Shared().WaitForChecks();
    // A fatal assertion needs a void function; on failure it leaves this helper, not the test that
    // called it.
    ASSERT_TRUE(Tavik::GameManager::AnalyticsReady());
  }
};

// One call form and what it must leave behind. The same pairs take two shapes: an array of
// name/value objects for the primary back end and a single object for the engine one.
struct FormCase {
  std::string name;
  // Picks the LogEvent overload: 0 is the name alone, 1 is one pair, and any other value falls
  // through to two pairs.
  int parameters;
  nlohmann::json primaryParams;  // null: logged by name alone
  nlohmann::json dictionary;     // null: no dictionary
};

// WithParamInterface is used instead of TestWithParam because Facade already brings in the test
// base class, and a second copy of it would be ambiguous.
class ParameterForms : public Facade, public ::testing::WithParamInterface<FormCase> {};

// The flag must be set before logging; otherwise the event would wait in the facade's queue and
// the primary log would have nothing to compare.
TEST_P(ParameterForms, EachBackEndGetsItsForm) {
  MakeReady();
  auto* a = Tavik::Analytics::Instance();
  const FormCase& c = GetParam();
  // The literals here and the expected JSON in the table belong together: 15.5f must arrive as the
  // text "15.5", and star/save as "3" and "5".
  if (c.parameters == 0) a->LogEvent("ev");
  else if (c.parameters == 1) a->LogEvent("ev", "time", Tavik::InvariantNumber(15.5f));
  else a->LogEvent("ev", "star", "3", "save", "5");

  // A copy of the records, which keeps the reference p valid. The fatal check for emptiness comes
  // before back(), which is undefined on an empty vector.
  auto primary = engine::sdk::PrimaryAnalytics::Shared().log().records();
  ASSERT_FALSE(primary.empty());
  const auto& p = primary.back();
  EXPECT_EQ(p["event"], "ev");
  // A null in the row demands that the key be absent; a key present with a null value would fail.
  if (c.primaryParams.is_null()) EXPECT_FALSE(p.contains("params"));
  else EXPECT_EQ(p["params"], c.primaryParams);

  const auto design = engine::sdk::DesignAnalytics::Shared().log().records().back();
  EXPECT_EQ(design["event"], "ev");
  EXPECT_EQ(design.size(), 2u);  // the name and the sequence number: parameters never go there

  // The dictionary compares as a JSON object, so key order is ignored here, while the primary
  // array above must also match in order.
  const auto engineEvent = engine::sdk::EngineAnalytics::Shared().log().records().back();
  if (c.dictionary.is_null()) EXPECT_FALSE(engineEvent.contains("dictionary"));
  else EXPECT_EQ(engineEvent["dictionary"], c.dictionary);
}

// The nullptr arguments become JSON nulls, which the test reads as "key absent". The last lambda
// turns each row's name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParameterForms,
    ::testing::Values(
        FormCase{"NameAlone", 0, nullptr, nullptr},
        FormCase{"OneParameter", 1, nlohmann::json::parse(R"([{"name":"time","value":"15.5"}])"),
                 nlohmann::json::parse(R"({"time":"15.5"})")},
        FormCase{"TwoParameters", 2,
                 nlohmann::json::parse(R"([{"name":"star","value":"3"},{"name":"save","value":"5"}])"),
                 nlohmann::json::parse(R"({"star":"3","save":"5"})")}),
    [](const auto& info) { return info.param.name; });

TEST_F(Facade, EventsBeforeReadyReachOtherBackEndsAtOnceAndThePrimaryInOrderInOneFrame) {
  // Delayed withholds the answer until ReleaseCheck, so the three events below are logged while
  // the flag is unset.
  engine::sdk::Settings().dependencyCheck = engine::sdk::DependencyCheckMode::Delayed;
  world->CreateObject("GameManager")->AddComponent<Tavik::GameManager>();
  // The boot asks for a scene once the flag is set; the empty hook takes that request and keeps
  // the test to events.
  Tavik::GameManager::SetOpenSceneHook([](const std::string&) {});
  auto* a = Tavik::Analytics::Instance();
  a->LogEvent("one");
  a->LogEvent("two", "k", "v");
  // Frames passing without the flag must not flush the queue, so "three" still joins behind the
  // first two.
  Steps(3);
  a->LogEvent("three");
  EXPECT_THAT(engine::sdk::DesignAnalytics::Shared().eventNames(), ElementsAre("one", "two", "three"));
  EXPECT_THAT(engine::sdk::EngineAnalytics::Shared().eventNames(), ElementsAre("one", "two", "three"));
  EXPECT_THAT(engine::sdk::PrimaryAnalytics::Shared().eventNames(), IsEmpty());
  // Fatal, because the next lines index into the queue.
  ASSERT_EQ(a->pendingEvents().size(), 3u);
  // An event logged by name alone is queued with an empty optional, not an empty list, so the
  // replay can still choose the name-only form.
  EXPECT_FALSE(a->pendingEvents()[0].Parameters.has_value());
  ASSERT_TRUE(a->pendingEvents()[1].Parameters.has_value());
  EXPECT_EQ(a->pendingEvents()[1].Parameters->at(0).value, "v");

  ReleaseCheck(engine::sdk::DependencyStatus::Available);
  Steps(1);
  // The queue, then the boot's own A/B event logged after the flag.
  EXPECT_THAT(engine::sdk::PrimaryAnalytics::Shared().eventNames(), ElementsAre("one", "two", "three", "Experiment_0"));
  EXPECT_THAT(a->pendingEvents(), IsEmpty());
  // The names alone do not show that parameters survived the wait. value() with a default also
  // copes with records that have no event, such as a user id.
  for (const auto& r : engine::sdk::PrimaryAnalytics::Shared().log().records()) {
    if (r.value("event", "") == "two") {
      EXPECT_EQ(r["params"], nlohmann::json::parse(R"([{"name":"k","value":"v"}])"));
    }
  }
}

// The refused event sits in the middle of the queue, so "last" arrives only if the flush carries
// on after the exception.
TEST_F(Facade, APrimaryExceptionIsLoggedAndTheRestStillGoes) {
  engine::sdk::Settings().dependencyCheck = engine::sdk::DependencyCheckMode::Delayed;
  world->CreateObject("GameManager")->AddComponent<Tavik::GameManager>();
  Tavik::GameManager::SetOpenSceneHook([](const std::string&) {});
  engine::sdk::PrimaryAnalytics::Shared().FailEventsNamed("bad");
  auto* a = Tavik::Analytics::Instance();
  a->LogEvent("first");
  a->LogEvent("bad");
  a->LogEvent("last");
  // Capturing starts just before the release, so the error counts cover the flush and the direct
  // call below.
  engine::LogCapture capture;
  ReleaseCheck(engine::sdk::DependencyStatus::Available);
  Steps(1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "PrimaryAnalytics analytics exception: event 'bad' refused"));
  EXPECT_THAT(engine::sdk::PrimaryAnalytics::Shared().eventNames(), ElementsAre("first", "last", "Experiment_0"));
  // With the queue flushed, this call goes straight to the primary back end. The exception is
  // logged again and does not reach the caller: one error from the flush plus one here makes 2.
  a->LogEvent("bad");
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(engine::sdk::DesignAnalytics::Shared().eventNames().back(), "bad");
}

// 0.1f must give "0.1": widened to double and printed in full it would read 0.10000000149011612,
// so the digits have to be chosen at float precision. Double and int arguments are covered too.
TEST(InvariantNumberText, ShortestLocaleFreeForms) {
  EXPECT_EQ(Tavik::InvariantNumber(15.0f), "15");
  EXPECT_EQ(Tavik::InvariantNumber(15.5f), "15.5");
  EXPECT_EQ(Tavik::InvariantNumber(0.1f), "0.1");
  EXPECT_EQ(Tavik::InvariantNumber(-2.25), "-2.25");
  EXPECT_EQ(Tavik::InvariantNumber(std::nanf("")), "NaN");
  // Dividing by a floating zero yields negative infinity under IEEE rules. The expected spellings
  // differ from the C library's "nan" and "-inf".
  EXPECT_EQ(Tavik::InvariantNumber(-1.0f / 0.0f), "-Infinity");
  EXPECT_EQ(Tavik::InvariantNumber(-7), "-7");
}

// No GameManager is created here; a test calls Init itself or leaves it out.
class Attribution : public startup_test::StartupWorld {};

// Covers both TrackEvent forms. Unlike the facade's events, these leave neither an SDK record nor
// a log line.
TEST_F(Attribution, TrackBeforeInitIsDroppedSilently) {
  engine::LogCapture capture;
  Tavik::AttributionTracker::TrackEvent(Tavik::AttributionTracker::level_start());
  Tavik::AttributionTracker::TrackEvent(Tavik::AttributionTracker::rw_watched(), "placement", "x5");
  EXPECT_EQ(engine::sdk::AttributionSdk::Shared().log().size(), 0u);
  EXPECT_EQ(capture.size(), 0u);
}

TEST_F(Attribution, InitStartsTheSdkAsConfiguredAndTracksWithTheCallbackParameter) {
  engine::sdk::Settings().attributionAppToken = "abcdefghijkl";
  auto* tracker = Tavik::AttributionTracker::Instance();
  tracker->Init();
  EXPECT_TRUE(tracker->Initialized);
  // Reading the front record also requires that starting is the first thing the SDK is asked to
  // do.
  const auto start = engine::sdk::AttributionSdk::Shared().log().records().front()["start"];
  EXPECT_EQ(start["appToken"], "abcdefghijkl");
  EXPECT_EQ(start["environment"], "production");
  EXPECT_EQ(start["logLevel"], "verbose");
  EXPECT_EQ(start["allowSuppressLogLevel"], true);
  EXPECT_EQ(start["sendInBackground"], false);
  EXPECT_EQ(start["eventBuffering"], false);
  EXPECT_EQ(start["launchDeferredDeeplink"], true);
  EXPECT_EQ(start["attributionCallback"], true);
  EXPECT_EQ(start["callbackObject"], tracker->gameObject().name());
  // Init itself passes the advertising id to the primary back end as its user id; no ready flag is
  // involved in this test.
  EXPECT_EQ(engine::sdk::PrimaryAnalytics::Shared().userId(), engine::sdk::Settings().advertisingId);

  Tavik::AttributionTracker::TrackEvent(Tavik::AttributionTracker::rw_watched(), "placement", "revive");
  Tavik::AttributionTracker::TrackEvent(Tavik::AttributionTracker::level_start());
  const auto records = engine::sdk::AttributionSdk::Shared().log().records();
  // Two events were just tracked, so the rewarded one is second from the end and level_start is
  // last.
  const auto& watched = records[records.size() - 2];
  EXPECT_EQ(watched["token"], engine::sdk::Settings().tokenRewardedWatched);
  EXPECT_EQ(watched["callback"], nlohmann::json::parse(R"({"placement":"revive"})"));
  // Without a parameter the callback is an empty object, neither null nor missing.
  EXPECT_EQ(records.back()["callback"], nlohmann::json::object());
  engine::sdk::AttributionSdk::Shared().RaiseAttributionChanged({"organic", ""});  // does nothing, safely
}

TEST_F(Attribution, AnEmptyAdvertisingIdLeavesTheUserIdUnset) {
  engine::sdk::Settings().advertisingId = "";
  Tavik::AttributionTracker::Instance()->Init();
  EXPECT_EQ(engine::sdk::PrimaryAnalytics::Shared().userId(), "");
  // An empty log shows that Init recorded nothing at all with the primary back end.
  EXPECT_EQ(engine::sdk::PrimaryAnalytics::Shared().log().size(), 0u);
}

}  // namespace
