/*
 * Records what the game tells the attribution SDK, with the stored configuration acting as the
 * "started" state. Start must come before TrackEvent, otherwise the event is logged as refused and
 * not counted as tracked. Callbacks run synchronously on the caller's thread, before the call that
 * triggers them returns.
 */
#include "platform/sdk/attribution_sdk.h"

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/sdk/sdk_settings.h"

namespace engine::sdk {

const char* ToString(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

const char* ToString(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::Verbose: return "verbose";
    case AttributionLogLevel::Debug: return "debug";
    case AttributionLogLevel::Info: return "info";
    case AttributionLogLevel::Warn: return "warn";
    case AttributionLogLevel::Error: return "error";
    case AttributionLogLevel::Assert: return "assert";
    case AttributionLogLevel::Suppress: return "suppress";
  }
  return "?";
}

AttributionSdk::AttributionSdk() : log_("attribution.jsonl") {}

AttributionSdk& AttributionSdk::Shared() {
  static AttributionSdk instance;
  return instance;
}
namespace {
const ProcessReset resetShared{&AttributionSdk::ResetShared};
}  // namespace

void AttributionSdk::ResetShared() {
  // Dropping the configuration also undoes the start, so events are refused again until the next
  // Start.
  Shared().config_.reset();
  Shared().log_.Clear();
}

void AttributionSdk::Start(const AttributionConfig& c) {
  if (config_) Log::Warning("AttributionSdk: started again; the new configuration replaces the old one");
  // A full copy is kept, including the callback, so the caller's object may go away after this
  // call.
  config_ = c;
  log_.Append({{"start",
                {{"appToken", c.appToken},
                 {"environment", ToString(c.environment)},
                 {"allowSuppressLogLevel", c.allowSuppressLogLevel},
                 {"logLevel", ToString(c.logLevel)},
                 {"sendInBackground", c.sendInBackground},
                 {"eventBuffering", c.eventBufferingEnabled},
                 {"launchDeferredDeeplink", c.launchDeferredDeeplink},
                 {"attributionCallback", static_cast<bool>(c.attributionChanged)},
                 {"callbackObject", c.callbackObjectName}}}});
}

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
  if (!config_) {
    Log::Warning("AttributionSdk: event '" + event.token + "' before start (dropped)");
    // Written under "refused" and not "token", which is what keeps dropped events out of
    // trackedTokens.
    log_.Append({{"refused", event.token}});
    return;
  }
  nlohmann::json callback = nlohmann::json::object();
  // Parameters become object keys, so a repeated name keeps its last value: placement=a then
  // placement=b records only b.
  for (const auto& [k, v] : event.callbackParameters) callback[k] = v;
  log_.Append({{"token", event.token}, {"callback", std::move(callback)}});
}

void AttributionSdk::GetAdvertisingId(const std::function<void(const std::string&)>& callback) {
  // Copied first, so a callback that changes the settings does not alter the id it was handed.
  const std::string id = Settings().advertisingId;
  log_.Append({{"call", "GetAdvertisingId"}});
  if (callback) callback(id);
}

void AttributionSdk::RaiseAttributionChanged(const AttributionRecord& record) {
  // Does nothing before Start or when the configuration carries no callback.
  if (config_ && config_->attributionChanged) config_->attributionChanged(record);
}

std::vector<std::string> AttributionSdk::trackedTokens() const {
  std::vector<std::string> out;
  for (const auto& r : log_.records())
    if (r.contains("token")) out.push_back(r["token"].get<std::string>());
  return out;
}

}  // namespace engine::sdk
