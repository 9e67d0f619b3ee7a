#pragma once
// Settings of the local SDK stand-ins: tokens, keys, files and the knobs tests turn.
//
// Usage:
//   engine::sdk::SdkSettings& s = engine::sdk::Settings();   // process-wide, defaults below
//   s.dependencyCheck = engine::sdk::DependencyCheckMode::Delayed;  // a test holds the check
//   engine::sdk::ApplyStoredSettings(engine::KeyValueStore::Shared());  // overrides, if stored
//
// Every value has a default here; nothing else in the code carries a token or a key. A build or
// a player's machine overrides them through the key-value store (keys listed next to each
// field, all optional). Main thread only; the SDK stand-ins copy what they need when they start
// work on another thread.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace engine::sdk {

// What the primary analytics back end's dependency check reports.
enum class DependencyCheckMode {
  Available,    // reports available (default)
  Unavailable,  // reports unavailable
  Delayed,      // holds its result until PrimaryAnalytics::ReleaseDependencyCheck (tests)
};
const char* ToString(DependencyCheckMode mode);

struct SdkSettings {
  // --- Primary analytics back end ---
  DependencyCheckMode dependencyCheck = DependencyCheckMode::Available;  // "sdk.analytics.check": available|unavailable|delayed
  double dependencyCheckSeconds = 0.0;  // "sdk.analytics.check_seconds": worker-thread delay before the result

  // --- Start-up ---
  // Seconds of real time the boot waits for the primary back end before it goes on without it.
  double analyticsReadyTimeoutSeconds = 10.0;  // "sdk.analytics.ready_timeout"
  // Events kept for the primary back end while it is not ready; the oldest goes first.
  std::size_t maxPendingAnalyticsEvents = 1000;  // "sdk.analytics.max_pending"

  // --- Install attribution ---
  std::string attributionAppToken = "t4vk9m2q7x1z";   // "sdk.attribution.app_token" (12)
  std::string tokenLevelStart = "lv7s2a";             // "sdk.attribution.level_start" (6)
  std::string tokenRewardedClicked = "rc3k8d";        // "sdk.attribution.rw_clicked"
  std::string tokenRewardedShown = "rs5n1f";          // "sdk.attribution.rw_shown"
  std::string tokenRewardedWatched = "rw9p4h";        // "sdk.attribution.rw_watched"
  std::string tokenInterstitialShown = "fs2m6j";      // "sdk.attribution.fs_shown"
  std::string advertisingId = "5f0c3a1e-7b2d-4c9a-8e61-2d4b7a9c0f13";  // "sdk.attribution.ad_id" ("" = none)

  // --- Ad mediation ---
  // SDK key (86 letters and digits) and the ad unit ids (16 lowercase hexadecimal digits).
  std::string adSdkKey = "u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8dKLzdocJ2isAjIhKtJ0RlgLKOmxgJTeKdNnFRIBXuDL7DxtpYlS";  // "sdk.ads.sdk_key"
  std::string adInterstitialUnitId = "5f2c8e1a9b3d7046";  // "sdk.ads.interstitial_unit"
  std::string adRewardedUnitId = "a17e40c93d5b82f6";      // "sdk.ads.rewarded_unit"

  // --- Remote configuration ---
  // JSON object of remote values, a file name in the data folder (or an absolute path inside it);
  // empty: no remote values, the defaults only.
  std::string remoteConfigFile;      // "sdk.remote_config.file"
  double remoteFetchSeconds = 0.25;  // "sdk.remote_config.fetch_seconds": worker-thread delay of a fetch
  bool holdRemoteFetch = false;      // tests: a fetch waits for RemoteConfig::ReleaseFetch

  // --- Social SDK ---
  std::string socialAppId = "tavik-social-0001";  // "sdk.social.app_id"

  // --- Event files ---
  bool writeEventFiles = true;         // "sdk.event_files" (1/0)
  std::filesystem::path eventFolder;   // empty: the persistent data folder
};

// The process-wide settings (mutable). ResetSettings (also run by engine::ResetProcessState)
// puts the defaults back, the event folder included.
SdkSettings& Settings();
void ResetSettings();
// Overrides the settings from the store's "sdk.*" keys that are present. A bad value (an
// unknown check mode, a negative time) is logged and ignored.
void ApplyStoredSettings(const KeyValueStore& store);

}  // namespace engine::sdk
