/*
 * Copies remotely tunable values into the fields behind the getters. Init starts two chained
 * asynchronous steps whose callbacks only set the state and enable the component. The copying
 * waits for the next OnUpdate, which hands over to LoadConfigs.
 */
#include "framework/config/config.h"

#include <limits>

#include "framework/core/event_manager.h"
#include "framework/services/ads.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/sdk/remote_config.h"

namespace Tavik {

namespace {
void (*gAdsInitHook)() = nullptr;
const engine::ProcessReset resetAdsInitHook{[] { gAdsInitHook = nullptr; }};

// Clamps where a plain cast would lose the high bits: 3000000000 becomes 2147483647 with a 32-bit
// int.
int NarrowToInt(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

void Config::SetAdsInitHook(void (*hook)()) { gAdsInitHook = hook; }

Config::Config() = default;
Config::~Config() = default;

ExperimentManager& Config::ExperiementManager() {
  if (!experimentManager_) experimentManager_ = std::make_unique<ExperimentManager>();
  return *experimentManager_;
}

void Config::Init() {
  State expected = State::None;
  // The exchange succeeds only from None, so a second call leaves before it can replace the
  // ExperimentManager or register the defaults again.
  if (!state_.compare_exchange_strong(expected, State::Initializing)) return;
  // Replaces an object that ExperiementManager() may have made earlier, so a reference taken
  // before Init must not be kept.
  experimentManager_ = std::make_unique<ExperimentManager>();

  using engine::sdk::RemoteValue;
  // The defaults are taken from the fields themselves, so their numbers are written only once, in
  // the class. The casts match the types read back later through GetDouble and GetLong.
  std::vector<std::pair<std::string, RemoteValue>> defaults = {
      {kInterstitialCappingTime, static_cast<double>(interstitialCappingTime_)},
      {kInterstitialRewardCappingTime, static_cast<double>(interstitialRewardedVideoCappingTime_)},
      {kFirstInterstitialCappingTime, static_cast<double>(firstInterstitialCappingTime_)},
      {kInterstitialAsRewardedVideo, interstitialAsRewadedVideo_},
      {kGamesForInterstitial, static_cast<std::int64_t>(gamesForInterstitial_)},
      {kGamesForRating, static_cast<std::int64_t>(gamesForRating_)},
      {kCheatEnabled, cheatEnabled_},
  };
  // The callbacks hold a handle because the component may be gone when the service answers; they
  // then do nothing.
  auto handle = engine::MakeHandle(this);
  engine::sdk::RemoteConfig::Shared().SetDefaultsAsync(std::move(defaults), [handle](bool) {
    Config* self = handle.get();
    if (self == nullptr) return;
    self->state_ = State::Initialized;
    self->SetEnabled(true);
    engine::sdk::RemoteConfig::Shared().FetchAndActivateAsync([handle](bool) {
      Config* again = handle.get();
      if (again == nullptr) return;
      again->state_ = State::Fetched;
      again->SetEnabled(true);
    });
  });
}

void Config::OnUpdate() {
  const State s = state_.load();
  if (s == State::Initialized || s == State::Fetched) LoadConfigs();
}

void Config::LoadConfigs() {
  // The state stays Initialized or Fetched after loading, so without this the values would be read
  // and announced again every frame.
  SetEnabled(false);
  const auto& rc = engine::sdk::RemoteConfig::Shared();
  interstitialCappingTime_ = static_cast<float>(rc.GetDouble(kInterstitialCappingTime));
  interstitialRewardedVideoCappingTime_ = static_cast<float>(rc.GetDouble(kInterstitialRewardCappingTime));
  firstInterstitialCappingTime_ = static_cast<float>(rc.GetDouble(kFirstInterstitialCappingTime));
  interstitialAsRewadedVideo_ = rc.GetBool(kInterstitialAsRewardedVideo);
  gamesForInterstitial_ = NarrowToInt(rc.GetLong(kGamesForInterstitial));
  gamesForRating_ = NarrowToInt(rc.GetLong(kGamesForRating));
  cheatEnabled_ = rc.GetBool(kCheatEnabled);
  ++loadCount_;
  // Announced once all the fields are set, so listeners that call the getters see the new values.
  if (EventManager* bus = EventManager::Instance()) bus->Annouce(EventType::ConfigsLoaded);
  if (gAdsInitHook) gAdsInitHook();
  else if (Ads* ads = Ads::Instance()) ads->Init();
}

}  // namespace Tavik
