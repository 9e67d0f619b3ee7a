#pragma once
// AttributionTracker: the install-attribution SDK's wrapper (platform/sdk/attribution_sdk.h).
//
// Usage:
//   Tavik::AttributionTracker::Instance()->Init();               // once, by GameManager
//   Tavik::AttributionTracker::TrackEvent(Tavik::AttributionTracker::level_start());
//   Tavik::AttributionTracker::TrackEvent(Tavik::AttributionTracker::rw_watched(), "placement", "revive");
//
// Init builds the SDK configuration from appToken and environment (log suppression allowed),
// log level logLevel, no sending in the background, no event buffering, deferred deep links on,
// OnAttributionChanged as the attribution callback and the callback object named after this
// component's object; starts the SDK; sets Initialized; then asks for the advertising id and
// hands it to SetUserId. A second Init does nothing (logged).
// TrackEvent before Init (Initialized unset) is dropped silently. SetUserId gives a non-empty
// id to the primary analytics back end as its user id; an empty id leaves it unset.
// The tokens and the app token come from the SDK settings (sdk_settings.h); the accessors read
// them when called. Main thread only.
#include <string>

#include "framework/core/singleton.h"
#include "platform/sdk/attribution_sdk.h"

namespace Tavik {

class AttributionTracker : public Singleton<AttributionTracker> {
 public:
  static std::string level_start();
  static std::string rw_clicked();  // nothing sends it
  static std::string rw_shown();
  static std::string rw_watched();
  static std::string fs_shown();
  static std::string appToken();

  engine::sdk::AttributionLogLevel logLevel = engine::sdk::AttributionLogLevel::Verbose;
  engine::sdk::AttributionEnvironment environment = engine::sdk::AttributionEnvironment::Production;
  bool Initialized = false;

  void Init();
  static void TrackEvent(const std::string& token);
  static void TrackEvent(const std::string& token, const std::string& paramName, const std::string& paramValue);
  static void SetUserId(const std::string& id);
  void OnAttributionChanged(const engine::sdk::AttributionRecord& attribution);

 private:
  static void Track(const std::string& token, const std::string* paramName, const std::string* paramValue);
};

}  // namespace Tavik
