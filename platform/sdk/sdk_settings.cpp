/*
 * Holds the one settings object of the process and lays stored values over it. ApplyStoredSettings
 * touches only fields whose keys are present, so it builds on the current values, not on fresh
 * defaults; call ResetSettings first to start from those. Nothing here locks.
 */
#include "platform/sdk/sdk_settings.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/storage/key_value_store.h"

namespace engine::sdk {

const char* ToString(DependencyCheckMode mode) {
  switch (mode) {
    case DependencyCheckMode::Available: return "available";
    case DependencyCheckMode::Unavailable: return "unavailable";
    case DependencyCheckMode::Delayed: return "delayed";
  }
  return "?";
}

SdkSettings& Settings() {
  static SdkSettings settings;
  return settings;
}

// Assigns in place, so references obtained from Settings() earlier stay valid and see the
// defaults.
void ResetSettings() { Settings() = SdkSettings{}; }
namespace {
// The stored overrides a game applied at boot go; its event folder too.
const ProcessReset resetSettings{&ResetSettings};
}  // namespace

namespace {

void ReadString(const KeyValueStore& store, const char* key, std::string& io) {
  if (store.HasKey(key)) io = store.GetString(key, io);
}

void ReadSeconds(const KeyValueStore& store, const char* key, double& io) {
  if (!store.HasKey(key)) return;
  // The fallback of -1 lies in the rejected range, so a read that yields it leaves the field
  // unchanged. Zero is accepted; NaN needs the isfinite test because it compares false with
  // everything.
  const float v = store.GetFloat(key, -1.0f);
  if (!std::isfinite(v) || v < 0.0f) {
    Log::Warning(std::string("sdk settings: ") + key + " must be a non-negative number of seconds (ignored)");
    return;
  }
  io = v;
}

}  // namespace

void ApplyStoredSettings(const KeyValueStore& store) {
  SdkSettings& s = Settings();
  if (store.HasKey("sdk.analytics.check")) {
    const std::string mode = store.GetString("sdk.analytics.check");
    // The match is exact and case-sensitive: "Delayed" only logs the warning and the current mode
    // stays.
    if (mode == "available") s.dependencyCheck = DependencyCheckMode::Available;
    else if (mode == "unavailable") s.dependencyCheck = DependencyCheckMode::Unavailable;
    else if (mode == "delayed") s.dependencyCheck = DependencyCheckMode::Delayed;
    else Log::Warning("sdk settings: sdk.analytics.check '" + mode + "' is not available|unavailable|delayed (ignored)");
  }
  ReadSeconds(store, "sdk.analytics.check_seconds", s.dependencyCheckSeconds);
  ReadSeconds(store, "sdk.analytics.ready_timeout", s.analyticsReadyTimeoutSeconds);
  if (store.HasKey("sdk.analytics.max_pending")) {
    const int n = store.GetInt("sdk.analytics.max_pending", -1);
    // Checked before the cast, since a negative number would wrap to a huge size_t and lift the
    // cap on pending events.
    if (n > 0) s.maxPendingAnalyticsEvents = static_cast<std::size_t>(n);
    else Log::Warning("sdk settings: sdk.analytics.max_pending must be a positive integer (ignored)");
  }
  ReadString(store, "sdk.attribution.app_token", s.attributionAppToken);
  ReadString(store, "sdk.attribution.level_start", s.tokenLevelStart);
  ReadString(store, "sdk.attribution.rw_clicked", s.tokenRewardedClicked);
  ReadString(store, "sdk.attribution.rw_shown", s.tokenRewardedShown);
  ReadString(store, "sdk.attribution.rw_watched", s.tokenRewardedWatched);
  ReadString(store, "sdk.attribution.fs_shown", s.tokenInterstitialShown);
  ReadString(store, "sdk.attribution.ad_id", s.advertisingId);
  ReadString(store, "sdk.ads.sdk_key", s.adSdkKey);
  ReadString(store, "sdk.ads.interstitial_unit", s.adInterstitialUnitId);
  ReadString(store, "sdk.ads.rewarded_unit", s.adRewardedUnitId);
  ReadString(store, "sdk.remote_config.file", s.remoteConfigFile);
  ReadSeconds(store, "sdk.remote_config.fetch_seconds", s.remoteFetchSeconds);
  ReadString(store, "sdk.social.app_id", s.socialAppId);
  // Any non-zero number turns the files on, so 2 acts like 1.
  if (store.HasKey("sdk.event_files")) s.writeEventFiles = store.GetInt("sdk.event_files", 1) != 0;
}

}  // namespace engine::sdk
