// Configuration: the two reads around the fetch, remote values, and the A/B group.
#include <gmock/gmock.h>

#include "framework/core/event_manager.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "tests/framework/services/startup_test_support.h"

namespace {

using Tavik::Config;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Adds a counter for ConfigsLoaded to the startup world. Tests compare it with loadCount and the
// number of ads initializations, because every read of the configuration is followed by one of
// each.
class Configuration : public startup_test::StartupWorld {
 protected:
  void SetUp() override {
    StartupWorld::SetUp();
    // Subscribes after the base SetUp has prepared the world, and again on each SetUp, since some
    // tests rebuild the world in a loop.
    Tavik::EventManager::Instance()->Subscribe(
        Tavik::EventType::ConfigsLoaded, Tavik::EventCallback([this](const std::any&) { ++loadedEvents; }));
  }
  // Needs a finished SetUp, because both the file and the setting depend on root. The file lies
  // inside the data folder, which the remote config requires.
  void RemoteFile(const std::string& json) {
    WriteFile(root / "remote.json", json);
    engine::sdk::Settings().remoteConfigFile = (root / "remote.json").string();
  }
  // Counts over the life of the test object. SetUp does not clear it, so tests that call SetUp in
  // a loop don't compare it.
  int loadedEvents = 0;
};

// Follows the whole path: the defaults are registered, a first read sees 10, the held fetch is
// released, and a second read sees 7.
TEST_F(Configuration, ReadsTwiceAndARemoteValueAppliesOnlyAfterTheFetch) {
  RemoteFile(R"({"games_for_interstitial": 7, "interstitial_as_rewarded_video": true})");
  engine::sdk::Settings().holdRemoteFetch = true;
  Config* config = Config::Instance();
  config->Init();
  EXPECT_EQ(config->state(), Config::State::Initializing);
  Steps(1);  // the defaults' report arrives at the end of the frame
  EXPECT_EQ(config->state(), Config::State::Initialized);
  // More frames pass while the fetch is held. The load count must stay at 1 and the values must
  // stay at their defaults, although the remote file is already on disk.
  Steps(4);
  EXPECT_EQ(config->loadCount(), 1);
  EXPECT_EQ(config->GamesForInterstitial(), 10);
  EXPECT_FALSE(config->InterstitialAsRewadedVideo());
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(startup_test::gAdsInits, 1);

  config->Init();  // a second call changes nothing
  // One released fetch shows that the second Init did not start another.
  ASSERT_EQ(engine::sdk::RemoteConfig::Shared().ReleaseFetch(), 1);
  // Waiting only ends the worker's part. The result still has to be delivered on the main thread,
  // which is what the following steps are for.
  engine::sdk::RemoteConfig::Shared().WaitForFetches();
  Steps(3);
  EXPECT_EQ(config->state(), Config::State::Fetched);
  EXPECT_EQ(config->loadCount(), 2);
  EXPECT_EQ(config->GamesForInterstitial(), 7);
  EXPECT_TRUE(config->InterstitialAsRewadedVideo());
  EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), 45.0f);  // untouched remote keys keep defaults
  EXPECT_EQ(loadedEvents, 2);
  EXPECT_EQ(startup_test::gAdsInits, 2);
  // The defaults were registered in the documented order.
  std::vector<std::string> keys;
  for (const auto& [k, v] : engine::sdk::RemoteConfig::Shared().defaults()) keys.push_back(k);
  // ElementsAre compares the order as well as the names, so a new default must be added here at
  // its place in the registration order.
  EXPECT_THAT(keys, ElementsAre("interstitial_capping_time", "interstitial_reward_capping_time",
                                "first_interstitial_capping_time", "interstitial_as_rewarded_video",
                                "games_for_interstitial", "games_for_rating", "cheat_enabled"));
}

// Draining the queue by hand runs the pending reports without letting a frame pass, so the fetch
// overtakes the first read. When the frames then run, there is one read, one event and one ads
// initialization, and the remote 3 is already in it.
TEST_F(Configuration, AFetchFinishedBeforeTheFirstReadIsReadOnce) {
  RemoteFile(R"({"games_for_rating": 3})");
  Config* config = Config::Instance();
  config->Init();
  engine::sdk::MainThreadQueue::Shared().Drain();  // defaults registered: the fetch starts
  engine::sdk::RemoteConfig::Shared().WaitForFetches();
  engine::sdk::MainThreadQueue::Shared().Drain();  // fetch finished
  EXPECT_EQ(config->state(), Config::State::Fetched);
  Steps(5);
  EXPECT_EQ(config->loadCount(), 1);
  EXPECT_EQ(config->GamesForRating(), 3);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(startup_test::gAdsInits, 1);
}

TEST_F(Configuration, ABrokenOrMistypedRemoteFileKeepsTheDefaults) {
  struct Case {
    const char* text;
    int games;
    bool cheat;
    float capping;
  };
  // Unreadable JSON changes nothing. A value of the wrong kind loses only its own key: "seven"
  // leaves 10, while false and 60 from the same file apply. A number too large for an int is
  // clamped, so 99999999999 becomes 2147483647.
  for (const Case& c : {Case{"{not json", 10, true, 45.0f},
                        Case{R"({"games_for_interstitial": "seven", "cheat_enabled": false, "interstitial_capping_time": 60})",
                             10, false, 60.0f},
                        Case{R"({"games_for_interstitial": 99999999999})", 2147483647, true, 45.0f}}) {
    SCOPED_TRACE(c.text);
    // gtest has already run SetUp once, so each row first closes the previous world and then opens
    // a new one. The last row's world is closed by gtest itself.
    TearDown();
    SetUp();
    RemoteFile(c.text);
    // The fetch is held until the defaults have been read once, so both reads happen whatever
    // the worker's speed (a fetch landing first is read only once).
    engine::sdk::Settings().holdRemoteFetch = true;
    engine::LogCapture capture;
    Config* config = Config::Instance();
    config->Init();
    Steps(3);
    // Proves that the defaults were read before the fetch is released. Otherwise the final count
    // of 2 could not be reached.
    ASSERT_EQ(config->loadCount(), 1);
    ASSERT_EQ(engine::sdk::RemoteConfig::Shared().ReleaseFetch(), 1);
    engine::sdk::RemoteConfig::Shared().WaitForFetches();
    Steps(3);
    EXPECT_EQ(config->state(), Config::State::Fetched);
    EXPECT_EQ(config->loadCount(), 2);
    EXPECT_EQ(config->GamesForInterstitial(), c.games);
    EXPECT_EQ(config->CheatEnabled(), c.cheat);
    EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), c.capping);
  }
}

TEST_F(Configuration, ARemoteFileOutsideTheDataFolderIsRefused) {
  // The folder is a sibling whose name starts with the data folder's own name, such as "x" and
  // "x-outside". A check that merely compares the beginnings of the path strings would take it for
  // a folder inside.
  const fs::path outsideDir = root.parent_path() / (root.filename().string() + "-outside");
  fs::create_directories(outsideDir);
  WriteFile(outsideDir / "remote.json", R"({"games_for_interstitial": 7})");
  const std::string outsideName = "../" + outsideDir.filename().string() + "/remote.json";
  // Three ways out of the data folder: a relative path with "..", an absolute path, and a link
  // that lies inside but points outside. The last one requires the check to follow the link
  // instead of judging the name.
  for (const std::string& name : {outsideName, (outsideDir / "remote.json").string(), std::string("link.json")}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    // Made anew in each round, because the fixture has just been torn down and set up again.
    fs::create_symlink(outsideDir / "remote.json", root / "link.json");
    engine::sdk::Settings().remoteConfigFile = name;
    engine::sdk::Settings().holdRemoteFetch = true;
    engine::LogCapture capture;
    Config* config = Config::Instance();
    config->Init();
    Steps(3);
    ASSERT_EQ(engine::sdk::RemoteConfig::Shared().ReleaseFetch(), 1);
    engine::sdk::RemoteConfig::Shared().WaitForFetches();
    Steps(3);
    EXPECT_EQ(config->GamesForInterstitial(), 10) << "the file outside was not read";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is not a file inside the data folder"));
  }
  // This folder lies outside root, so the test removes it itself. The error_code overload keeps a
  // failed cleanup from throwing.
  std::error_code ec;
  fs::remove_all(outsideDir, ec);
}

struct GroupCase {
  std::string name;
  int stored;  // -100: absent
};

class ABGroup : public startup_test::StartupWorld, public ::testing::WithParamInterface<GroupCase> {};

// Constructing the manager is enough to pick the group, store it and report it. With a single
// group, whatever was stored ends as 0: 5 and -3 are out of range and are replaced just like an
// absent value.
TEST_P(ABGroup, DrawnOnceStoredWithoutFlushAndReported) {
  auto& store = engine::KeyValueStore::Shared();
  if (GetParam().stored != -100) store.SetInt("Experiment", GetParam().stored);
  Tavik::ExperimentManager experiment;
  EXPECT_EQ(experiment.TestIndex(), 0);
  EXPECT_EQ(experiment.ABTest(), Tavik::AB::Origin);
  EXPECT_EQ(store.GetInt("Experiment", -1), 0);
  // The value above came from memory; the missing file shows that nothing was written to disk.
  EXPECT_FALSE(fs::exists(store.file()));  // not flushed
  EXPECT_THAT(engine::sdk::EngineAnalytics::Shared().eventNames(), ElementsAre("Experiment_0"));
}

INSTANTIATE_TEST_SUITE_P(Stored, ABGroup,
                         ::testing::Values(GroupCase{"Absent", -100}, GroupCase{"Zero", 0}, GroupCase{"OutsideAbove", 5},
                                           GroupCase{"Negative", -3}),
                         [](const auto& info) { return info.param.name; });

// The event is sent per object and not once per process, so asking for the manager and then
// calling Init gives the same name twice.
TEST_F(Configuration, EveryExperimentObjectReportsTheGroup) {
  Config* config = Config::Instance();
  config->ExperiementManager();
  config->Init();
  EXPECT_THAT(engine::sdk::EngineAnalytics::Shared().eventNames(), ElementsAre("Experiment_0", "Experiment_0"));
}

// The level list is cached: the rewritten file stays unseen until NextTestIndex reloads it. With
// one group the next index is 0 again, but the flush and the reload happen all the same.
TEST_F(Configuration, NextTestIndexKeepsTheOnlyGroupFlushesAndReloadsTheLevelList) {
  const fs::path contentDir = root / "content";
  WriteFile(contentDir / "Levels" / "LevelsList.csv", "Level\nA\nB\n");
  engine::Registry registry;
  // Must be alive before the first LevelList call, since the list is read from this content
  // folder. The "Level" line is the header and not an entry.
  engine::Content content(contentDir, registry);
  EXPECT_THAT(Tavik::AssetManager::LevelList(), ElementsAre("A", "B"));
  WriteFile(contentDir / "Levels" / "LevelsList.csv", "Level\nC\n");
  EXPECT_THAT(Tavik::AssetManager::LevelList(), ElementsAre("A", "B"));  // kept until a reload

  auto& experiment = Config::Instance()->ExperiementManager();
  experiment.NextTestIndex();
  EXPECT_EQ(experiment.TestIndex(), 0);
  EXPECT_TRUE(fs::exists(engine::KeyValueStore::Shared().file()));
  EXPECT_THAT(Tavik::AssetManager::LevelList(), ElementsAre("C"));
}

}  // namespace
