/*
 * Keeps three process-wide analytics recorders that turn logging calls into JSON objects, appended
 * to each recorder's own log. Event names are read back out of those logs, so no separate list has
 * to be kept in step. The primary recorder also answers a dependency check on a worker thread,
 * where a held check sleeps on a condition variable until a release stores a result under the
 * mutex. Held checks must be released before the workers are joined, and the join must happen
 * without the mutex.
 */
#include "platform/sdk/analytics_sdk.h"

#include <chrono>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/sdk/sdk_settings.h"

namespace engine::sdk {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::Unavailable: return "Unavailable";
    case DependencyStatus::Failed: return "Failed";
  }
  return "?";
}

namespace {
// Other calls share the log, for example {"userId": ...}, so records without an "event" key are
// passed over.
std::vector<std::string> NamesOf(const JsonLinesLog& log) {
  std::vector<std::string> out;
  for (const auto& r : log.records())
    if (r.contains("event")) out.push_back(r["event"].get<std::string>());
  return out;
}
}  // namespace

// ---- PrimaryAnalytics ----

PrimaryAnalytics::PrimaryAnalytics() : log_("analytics_primary.jsonl") {}

PrimaryAnalytics::~PrimaryAnalytics() {
  // A held worker waits without a timeout, so it needs a result before JoinAll, or the join would
  // not return.
  ReleaseDependencyCheck(DependencyStatus::Unavailable);
  workers_.JoinAll();
}

PrimaryAnalytics& PrimaryAnalytics::Shared() {
  static PrimaryAnalytics instance;
  return instance;
}
namespace {
const ProcessReset resetPrimary{&PrimaryAnalytics::ResetShared};
}  // namespace

void PrimaryAnalytics::ResetShared() { Shared().Reset(); }

void PrimaryAnalytics::Reset() {
  ReleaseDependencyCheck(DependencyStatus::Unavailable);
  // Joined before the lock is taken: a woken worker needs mutex_ to leave its wait, so joining
  // under the lock would deadlock.
  workers_.JoinAll();
  std::lock_guard<std::mutex> lock(mutex_);
  releaseResult_.reset();
  held_ = 0;
  userId_.clear();
  failing_.clear();
  collection_ = false;
  log_.Clear();
}

void PrimaryAnalytics::CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  const SdkSettings& s = Settings();
  // Mode and delay are copied on the calling thread, so later changes to the settings do not
  // affect a check already started.
  const DependencyCheckMode mode = s.dependencyCheck;
  const double delay = s.dependencyCheckSeconds;
  log_.Append({{"call", "CheckDependencies"}, {"mode", ToString(mode)}});
  if (mode == DependencyCheckMode::Delayed) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++held_;  // counted here, so a release right after this call reaches it
  }
  workers_.Run([this, mode, delay, continuation = std::move(continuation)] {
    // The delay comes before the wait, so with 2 seconds set a Delayed check that is released at
    // once still answers after 2 seconds; the result stays stored meanwhile.
    if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    DependencyStatus result = mode == DependencyCheckMode::Unavailable ? DependencyStatus::Unavailable
                                                                        : DependencyStatus::Available;
    if (mode == DependencyCheckMode::Delayed) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this] { return releaseResult_.has_value(); });
      result = *releaseResult_;
      // The last held worker clears the result so that the next Delayed check waits again. With
      // two held, the first goes 2 to 1 and leaves the result for the second, which goes 1 to 0
      // and clears it.
      if (--held_ == 0) releaseResult_.reset();
    }
    // The lock has gone out of scope here, so the continuation may call methods that take mutex_.
    if (continuation) continuation(result);
  }, mode == DependencyCheckMode::Delayed);
}

int PrimaryAnalytics::ReleaseDependencyCheck(DependencyStatus result) {
  std::unique_lock<std::mutex> lock(mutex_);
  const int waiting = held_;
  // With nothing held no result is stored; a leftover one would let the next Delayed check through
  // without waiting.
  if (waiting > 0) {
    releaseResult_ = result;
    released_.notify_all();
  }
  return waiting;
}

int PrimaryAnalytics::heldChecks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

void PrimaryAnalytics::WaitForChecks() { workers_.JoinAll(); }

void PrimaryAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  collection_ = enabled;
  log_.Append({{"collection", enabled}});
}

void PrimaryAnalytics::SetUserId(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    userId_ = id;
  }
  log_.Append({{"userId", id}});
}

std::string PrimaryAnalytics::userId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userId_;
}

void PrimaryAnalytics::FailEventsNamed(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  failing_.insert(name);
}

void PrimaryAnalytics::LogEvent(const std::string& name) { Log(name, nullptr); }

void PrimaryAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  Log(name, &parameters);
}

// A null pointer means the plain form and writes no "params", while an empty vector writes
// "params": []. The pair {"star", "3"} becomes {"name": "star", "value": "3"} in an array, so
// order and repeated names survive.
void PrimaryAnalytics::Log(const std::string& name, const std::vector<AnalyticsParameter>* parameters) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Thrown before the record is built, so a refused event leaves nothing in the log.
    if (failing_.count(name)) throw std::runtime_error("event '" + name + "' refused");
  }
  nlohmann::json record = {{"event", name}};
  if (parameters) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : *parameters) params.push_back({{"name", p.name}, {"value", p.value}});
    record["params"] = std::move(params);
  }
  log_.Append(std::move(record));
}

std::vector<std::string> PrimaryAnalytics::eventNames() const { return NamesOf(log_); }

// ---- DesignAnalytics ----

DesignAnalytics::DesignAnalytics() : log_("analytics_design.jsonl") {}

DesignAnalytics& DesignAnalytics::Shared() {
  static DesignAnalytics instance;
  return instance;
}
namespace {
const ProcessReset resetDesign{&DesignAnalytics::ResetShared};
}  // namespace

void DesignAnalytics::ResetShared() {
  Shared().log_.Clear();
  Shared().initialized_ = false;
}

void DesignAnalytics::Initialize() {
  initialized_ = true;
  log_.Append({{"call", "Initialize"}});
}

void DesignAnalytics::NewDesignEvent(const std::string& name) {
  // This only warns; the event is recorded all the same.
  if (!initialized_) engine::Log::Warning("DesignAnalytics: design event '" + name + "' before Initialize");
  log_.Append({{"event", name}});
}

std::vector<std::string> DesignAnalytics::eventNames() const { return NamesOf(log_); }

// ---- EngineAnalytics ----

EngineAnalytics::EngineAnalytics() : log_("analytics_engine.jsonl") {}

EngineAnalytics& EngineAnalytics::Shared() {
  static EngineAnalytics instance;
  return instance;
}
namespace {
const ProcessReset resetEngine{&EngineAnalytics::ResetShared};
}  // namespace

void EngineAnalytics::ResetShared() { Shared().log_.Clear(); }

void EngineAnalytics::CustomEvent(const std::string& name) { log_.Append({{"event", name}}); }

void EngineAnalytics::CustomEvent(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& dictionary) {
  nlohmann::json dict = nlohmann::json::object();
  for (const auto& [k, v] : dictionary) dict[k] = v;
  nlohmann::json record = {{"event", name}, {"dictionary", std::move(dict)}};
  log_.Append(std::move(record));
}

std::vector<std::string> EngineAnalytics::eventNames() const { return NamesOf(log_); }

}  // namespace engine::sdk
