// The named-event catalogue: bucket boundaries, name building, counter-numbered events.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "framework/profile/profile.h"
#include "framework/profile/save_passphrase.h"
#include "tests/framework/services/startup_test_support.h"
#include "platform/core/process_reset.h"

namespace {

using Tavik::GameEventController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One time with its expected label from both tables, whose bounds differ: 50 seconds is "4560" as
// a win time but "3050" as a play time.
struct BucketCase {
  std::string name;
  float seconds;
  std::string win;
  std::string play;
};

// Needs no world, since both bucket functions are static and depend on the time alone.
class Buckets : public ::testing::TestWithParam<BucketCase> {};

// Upper bounds are inclusive. Win times break at 15, 30, 45, 60 and 90, play times at 5, 15, 30
// and 50; anything beyond the last bound gets the "vc" label.
TEST_P(Buckets, FirstBucketWhoseBoundTheTimeDoesNotExceed) {
  EXPECT_EQ(GameEventController::WinTimeBucket(GetParam().seconds), GetParam().win);
  EXPECT_EQ(GameEventController::PlayTimeBucket(GetParam().seconds), GetParam().play);
}

// Rows sit on a bound and just above it, where a change from "not above" to "below" would show. A
// negative time lands in the first bucket. NaN compares false with every bound, so it falls
// through to the last one.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Buckets,
    ::testing::Values(BucketCase{"Negative", -1.0f, "015", "05"}, BucketCase{"Five", 5.0f, "015", "05"},
                      BucketCase{"FiveAndABit", 5.5f, "015", "0515"}, BucketCase{"Fifteen", 15.0f, "015", "0515"},
                      BucketCase{"FifteenAndAHalf", 15.5f, "1530", "1530"}, BucketCase{"Thirty", 30.0f, "1530", "1530"},
                      BucketCase{"ThirtyAndABit", 30.01f, "3045", "3050"}, BucketCase{"FortyFive", 45.0f, "3045", "3050"},
                      BucketCase{"Fifty", 50.0f, "4560", "3050"}, BucketCase{"FiftyOne", 51.0f, "4560", "50vc"},
                      BucketCase{"Sixty", 60.0f, "4560", "50vc"}, BucketCase{"Ninety", 90.0f, "6090", "50vc"},
                      BucketCase{"NinetyAndAHalf", 90.5f, "90vc", "50vc"},
                      BucketCase{"NotANumber", std::nanf(""), "90vc", "50vc"}),
    [](const auto& info) { return info.param.name; });

// Fixture for the event catalogue. It checks the engine back end because that one's records hold
// both the name and the parameter dictionary.
class Catalogue : public startup_test::StartupWorld {
 protected:
  // Returns a copy, so call it after the events under test; later ones do not appear in it.
  std::vector<nlohmann::json> Engine() { return engine::sdk::EngineAnalytics::Shared().log().records(); }
};

// A row holds the call as a function, so methods with different signatures can share one test
// body.
struct NameCase {
  std::string name;
  int level;  // the profile's level during the call
  std::function<void(GameEventController&)> call;
  std::string expected;
};

class Names : public Catalogue, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, BuildsTheName) {
  // Set before the call, because some names are built from the profile's level and not from an
  // argument.
  level = GetParam().level;
  GetParam().call(*GameEventController::Instance());
  // Checks the last event only, so a row for a method that logs several would be judged by its
  // final one.
  EXPECT_EQ(engine::sdk::EngineAnalytics::Shared().eventNames().back(), GetParam().expected);
}

using G = GameEventController;
// Level and argument differ where it matters: HomeStart gets 9 at profile level 1 and must say
// level_9, while a playing time of 5 at profile level 4 gives level_4_per_play_05. Booleans appear
// as "True" and "False", and misspelt names such as babyrecuse are expected exactly as they stand.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Names,
    ::testing::Values(
        NameCase{"HomeStart", 1, [](G& g) { g.LogEvent_HomeStart(9); }, "level_9_home"},
        NameCase{"KillRedTrue", 1, [](G& g) { g.LogEvent_KillRed(7, true); }, "level_7_killredman_True"},
        NameCase{"BabyRescueFalse", 1, [](G& g) { g.LogEvent_BabyRecuse(7, false); }, "level_7_babyrecuse_False"},
        NameCase{"PlayingTimeUsesProfileLevel", 4, [](G& g) { g.LogEventPlayingTime(5); }, "level_4_per_play_05"},
        NameCase{"FailCount", 6, [](G& g) { g.LogEventFailCountByLevel(3); }, "level_6_die_3"},
        NameCase{"ReviveByGem", 1, [](G& g) { g.LogEventNumberReviveClickByGemSuccess(8, "failB", 2, 1); },
                 "level_8_failB_revive_2_gem_1"},
        NameCase{"RevivePopupLose", 1, [](G& g) { g.RevivePopupClickReviveLose(8, "failB", "show1", 4); },
                 "level_8_failB_show1_revive_4_lose"},
        NameCase{"ReviveTotalAds", 1, [](G& g) { g.ReviveTotalShowClickReviveAds("failB", "show1"); },
                 "total_failB_show1_ads"},
        NameCase{"GachaShow", 11, [](G& g) { g.SkillsGachaShow(); }, "test_gacha_level_11"},
        NameCase{"GachaReplayGet", 11, [](G& g) { g.SkillsGachaReplayGet("Armor"); }, "test_gacha_level_11_replay_get_Armor"},
        NameCase{"PopupTotalShow", 1, [](G& g) { g.SkillsPopupTotalShow(); }, "test_item_shop_totalshow"},
        NameCase{"SkinUnlock", 1, [](G& g) { g.LogEvent_SkinUnlock("baby3"); }, "skin_baby3_taken"}),
    [](const auto& info) { return info.param.name; });

// Each call logs two events, hence four records. The times straddle a bound: 15.0 is still "015",
// 15.5 already "1530", while the duration event keeps the exact value.
TEST_F(Catalogue, CompleteTimeLogsTheBucketThenTheDurationWithItsTime) {
  auto& g = *GameEventController::Instance();
  g.LogEvent_CompleteTime(3, 15.0f);
  g.LogEvent_CompleteTime(3, 15.5f);
  auto e = Engine();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0]["event"], "level_3_complete_015");
  EXPECT_FALSE(e[0].contains("dictionary"));
  EXPECT_EQ(e[1]["event"], "level_3_duration_win");
  EXPECT_EQ(e[1]["dictionary"], nlohmann::json::parse(R"({"time":"15"})"));
  EXPECT_EQ(e[2]["event"], "level_3_complete_1530");
  EXPECT_EQ(e[3]["dictionary"]["time"], "15.5");
}

TEST_F(Catalogue, ParameterEventsCarryDecimalText) {
  // LevelComplete takes its level from the argument, 12, whereas LoseLevelTime uses this profile
  // level, giving level_2.
  level = 2;
  auto& g = *GameEventController::Instance();
  g.LogEvent_LevelComplete(12, 3, 5);
  g.LoseLevelTime(7.25f);
  auto e = Engine();
  EXPECT_EQ(e[0]["event"], "level_complete_12");
  EXPECT_EQ(e[0]["dictionary"], nlohmann::json::parse(R"({"star":"3","save":"5"})"));
  EXPECT_EQ(e[1]["event"], "level_2_duration_lose");
  EXPECT_EQ(e[1]["dictionary"]["time"], "7.25");
}

// The counter must advance even when the event has nowhere to go, so numbering does not depend on
// the facade being alive.
TEST_F(Catalogue, CountersMoveButNothingIsLoggedOnceTheFacadeIsGone) {
  auto& g = *GameEventController::Instance();
  g.LogEventBuySkinShopA();
  g.LogEventShowProgressSkin("baby3");
  EXPECT_THAT(engine::sdk::EngineAnalytics::Shared().eventNames(),
              ElementsAre("shopA_buyskin_1", "progress_skin_baby3_show_1"));
  world->SendApplicationQuit();  // the facade is shutting down
  // Discards the two events logged before the quit, so an empty list afterwards means the later
  // calls logged nothing.
  engine::sdk::EngineAnalytics::ResetShared();
  g.LogEventBuySkinShopA();
  g.LogEvent_SkinUnlock("baby3");
  EXPECT_THAT(engine::sdk::EngineAnalytics::Shared().eventNames(), IsEmpty());
  // One purchase before the quit and one after. The counter's key is the event name without its
  // trailing number.
  EXPECT_EQ(counters["shopA_buyskin"], 2);
}

// Through the real profile and its save file: a restart continues the count. Each run is a new
// game in this process, with the real profile (no hooks) reading what the last run saved.
TEST_F(Catalogue, CounterNumberedEventsSurviveASaveAndLoad) {
  // The fixture's own world has to go before process state is reset in the first run.
  world.reset();
  auto runOnce = [&] {
    // Clears what the previous run held in memory, so the second run can know the count only from
    // the save file.
    engine::ResetProcessState();
    // Set within each run, after the reset, so both runs write and read the save with the same
    // passphrase.
    Tavik::SetSavePassphraseOverride(std::string("Test4321"));
    world = std::make_unique<engine::World>();
    auto& g = *GameEventController::Instance();
    g.LogEventBuySkinShopA();
    g.LogEventShowProgressWeapon("Axe");
    world->Step();  // the profile writes its record
    world->SendApplicationQuit();
    world.reset();
    // Read after the world is gone, which works because the shared analytics object is not owned
    // by it.
    return engine::sdk::EngineAnalytics::Shared().eventNames();
  };
  EXPECT_THAT(runOnce(), ElementsAre("shopA_buyskin_1", "progress_weapon_Axe_show_1"));
  // The numbers go from 1 to 2 for both counters, and the list holds just this run's two events
  // because the reset also emptied the analytics log.
  EXPECT_THAT(runOnce(), ElementsAre("shopA_buyskin_2", "progress_weapon_Axe_show_2"));
}

}  // namespace
