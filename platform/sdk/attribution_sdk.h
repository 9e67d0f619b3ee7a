#pragma once
// Local stand-in of the install-attribution SDK.
//
//   engine::sdk::AttributionConfig config(appToken, engine::sdk::AttributionEnvironment::Production, true);
//   config.logLevel = engine::sdk::AttributionLogLevel::Verbose;
//   config.sendInBackground = false;
//   auto& sdk = engine::sdk::AttributionSdk::Shared();
//   sdk.Start(config);
//   engine::sdk::AttributionEvent e("lv7s2a");
//   e.AddCallbackParameter("placement", "revive");
//   sdk.TrackEvent(e);
//   sdk.GetAdvertisingId([](const std::string& id) { ... });
//
// Start records the whole configuration ({"start": {...}}) and remembers it; TrackEvent records
// {"token", "callback": {name: value}}; a TrackEvent before Start is recorded as refused
// ({"refused": token}) and logged as a warning, as the real SDK would drop it. GetAdvertisingId
// answers at once with the id of the settings (sdk_settings.h; empty means none). Records go to
// memory and to "attribution.jsonl". Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/sdk_runtime.h"

namespace engine::sdk {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* ToString(AttributionEnvironment environment);
const char* ToString(AttributionLogLevel level);

struct AttributionRecord {
  std::string network;
  std::string campaign;
};

struct AttributionConfig {
  AttributionConfig(std::string inAppToken, AttributionEnvironment inEnvironment, bool inAllowSuppressLogLevel)
      : appToken(std::move(inAppToken)), environment(inEnvironment), allowSuppressLogLevel(inAllowSuppressLogLevel) {}
  std::string appToken;
  AttributionEnvironment environment;
  bool allowSuppressLogLevel;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = true;
  bool eventBufferingEnabled = true;
  bool launchDeferredDeeplink = false;
  std::function<void(const AttributionRecord&)> attributionChanged;
  std::string callbackObjectName;
};

struct AttributionEvent {
  explicit AttributionEvent(std::string inToken) : token(std::move(inToken)) {}
  void AddCallbackParameter(std::string name, std::string value) {
    callbackParameters.emplace_back(std::move(name), std::move(value));
  }
  std::string token;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

class AttributionSdk {
 public:
  static AttributionSdk& Shared();
  static void ResetShared();

  void Start(const AttributionConfig& config);
  bool started() const { return config_.has_value(); }
  const std::optional<AttributionConfig>& config() const { return config_; }
  void TrackEvent(const AttributionEvent& event);
  void GetAdvertisingId(const std::function<void(const std::string&)>& callback);
  // Raises the registered attribution-changed callback (tests).
  void RaiseAttributionChanged(const AttributionRecord& record);

  JsonLinesLog& log() { return log_; }
  // Tokens tracked since start, in order.
  std::vector<std::string> trackedTokens() const;

 private:
  AttributionSdk();
  JsonLinesLog log_;
  std::optional<AttributionConfig> config_;
};

}  // namespace engine::sdk
