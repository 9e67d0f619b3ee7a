/*
 * Wraps the attribution SDK behind static calls that can be made at any time. Init configures and
 * starts the SDK once and then sets Initialized, the flag that Track checks before it lets an
 * event through. The token accessors supply the values passed to TrackEvent, and both of its
 * overloads end in Track. The advertising id takes another path, from the SDK's answer through
 * SetUserId to the primary analytics back end.
 */
#include "framework/services/attribution_tracker.h"

#include "platform/core/log.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/sdk_settings.h"

namespace Tavik {

std::string AttributionTracker::level_start() { return engine::sdk::Settings().tokenLevelStart; }
std::string AttributionTracker::rw_clicked() { return engine::sdk::Settings().tokenRewardedClicked; }
std::string AttributionTracker::rw_shown() { return engine::sdk::Settings().tokenRewardedShown; }
std::string AttributionTracker::rw_watched() { return engine::sdk::Settings().tokenRewardedWatched; }
std::string AttributionTracker::fs_shown() { return engine::sdk::Settings().tokenInterstitialShown; }
std::string AttributionTracker::appToken() { return engine::sdk::Settings().attributionAppToken; }

void AttributionTracker::Init() {
  if (Initialized) {
    engine::Log::Warning("AttributionTracker: Init called again (ignored)");
    return;
  }
  engine::sdk::AttributionConfig config(appToken(), environment, true);
  config.logLevel = logLevel;
  config.sendInBackground = false;
  config.eventBufferingEnabled = false;
  config.launchDeferredDeeplink = true;
  // The callback holds a handle and tests it instead of capturing this, so a change reported after
  // the component is gone is ignored.
  config.attributionChanged = [handle = engine::MakeHandle(this)](const engine::sdk::AttributionRecord& r) {
    if (AttributionTracker* self = handle.get()) self->OnAttributionChanged(r);
  };
  config.callbackObjectName = gameObject().name();
  auto& sdk = engine::sdk::AttributionSdk::Shared();
  sdk.Start(config);
  // Set only after Start, so Track cannot pass an event to an SDK that has not been started.
  Initialized = true;
  sdk.GetAdvertisingId([](const std::string& id) { SetUserId(id); });
}

void AttributionTracker::OnAttributionChanged(const engine::sdk::AttributionRecord&) {}

void AttributionTracker::TrackEvent(const std::string& token) { Track(token, nullptr, nullptr); }

void AttributionTracker::TrackEvent(const std::string& token, const std::string& paramName,
                                    const std::string& paramValue) {
  Track(token, &paramName, &paramValue);
}

// The two pointers stand for one optional parameter. Only paramName is tested, so paramValue must
// be non-null whenever paramName is.
void AttributionTracker::Track(const std::string& token, const std::string* paramName, const std::string* paramValue) {
  // The method is static, so it has to look up the component itself; with no instance the event is
  // dropped just as it is before Init.
  AttributionTracker* self = Instance();
  if (self == nullptr || !self->Initialized) return;
  engine::sdk::AttributionEvent event(token);
  if (paramName) event.AddCallbackParameter(*paramName, *paramValue);
  engine::sdk::AttributionSdk::Shared().TrackEvent(event);
}

void AttributionTracker::SetUserId(const std::string& id) {
  if (id.empty()) return;
  engine::sdk::PrimaryAnalytics::Shared().SetUserId(id);
}

}  // namespace Tavik
