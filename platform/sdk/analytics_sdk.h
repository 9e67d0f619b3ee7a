#pragma once
// Local stand-ins of the three analytics back ends.
//
//   auto& primary = engine::sdk::PrimaryAnalytics::Shared();
//   primary.CheckDependenciesAsync([](engine::sdk::DependencyStatus s) { ... });  // worker thread
//   primary.SetAnalyticsCollectionEnabled(true);
//   primary.SetUserId("ad-id");
//   primary.LogEvent("level_3_start");
//   primary.LogEvent("level_complete_3", {{"star", "3"}, {"save", "5"}});
//   engine::sdk::DesignAnalytics::Shared().NewDesignEvent("level_3_start");
//   engine::sdk::EngineAnalytics::Shared().CustomEvent("level_complete_3", {{"star", "3"}});
//
// PrimaryAnalytics
// - CheckDependenciesAsync runs the check on a worker thread and calls the continuation there
//   with the result the settings name (sdk_settings.h): Available by default, Unavailable, or
//   held (Delayed) until ReleaseDependencyCheck gives it a result. dependencyCheckSeconds delays
//   the result on the worker. WaitForChecks() joins the workers (tests).
// - LogEvent records {"event", "params"} ("params" only in the parameter form); SetUserId and
//   SetAnalyticsCollectionEnabled record {"userId"} / {"collection"}. Records go to memory and to
//   "analytics_primary.jsonl". FailEventsNamed(name) makes LogEvent of that name throw
//   std::runtime_error (tests of the callers' error handling).
// DesignAnalytics: Initialize, NewDesignEvent(name); "analytics_design.jsonl".
// EngineAnalytics: CustomEvent(name[, dictionary]); "analytics_engine.jsonl".
//
// Shared() instances live for the process; ResetShared() forgets their records and state
// (tests). Logging calls are main-thread calls; the records are guarded, so the continuation of
// the check may enable collection from its worker.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/sdk_runtime.h"

namespace engine::sdk {

enum class DependencyStatus { Available, Unavailable, Failed };
const char* ToString(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::string value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class PrimaryAnalytics {
 public:
  // Used in its error lines.
  static constexpr const char* kName = "PrimaryAnalytics";

  static PrimaryAnalytics& Shared();
  static void ResetShared();
  // Gives held checks the result Unavailable and joins the workers, so the process can end.
  ~PrimaryAnalytics();

  void CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  // Gives every held (Delayed) check its result. Returns how many were waiting.
  int ReleaseDependencyCheck(DependencyStatus result);
  int heldChecks() const;
  void WaitForChecks();

  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const { return collection_.load(); }
  void SetUserId(const std::string& id);
  std::string userId() const;

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

  void FailEventsNamed(const std::string& name);

  JsonLinesLog& log() { return log_; }
  // Names of the logged events, in order (tests).
  std::vector<std::string> eventNames() const;

 private:
  PrimaryAnalytics();
  void Reset();
  void Log(const std::string& name, const std::vector<AnalyticsParameter>* parameters);

  JsonLinesLog log_;
  std::atomic<bool> collection_{false};
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::optional<DependencyStatus> releaseResult_;
  int held_ = 0;
  std::string userId_;
  std::set<std::string> failing_;
  Workers workers_;
};

class DesignAnalytics {
 public:
  static DesignAnalytics& Shared();
  static void ResetShared();
  void Initialize();
  bool initialized() const { return initialized_; }
  void NewDesignEvent(const std::string& name);
  JsonLinesLog& log() { return log_; }
  std::vector<std::string> eventNames() const;

 private:
  DesignAnalytics();
  JsonLinesLog log_;
  bool initialized_ = false;
};

class EngineAnalytics {
 public:
  static EngineAnalytics& Shared();
  static void ResetShared();
  void CustomEvent(const std::string& name);
  // A dictionary of parameter names to values (a later duplicate name wins).
  void CustomEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& dictionary);
  JsonLinesLog& log() { return log_; }
  std::vector<std::string> eventNames() const;

 private:
  EngineAnalytics();
  JsonLinesLog log_;
};

}  // namespace engine::sdk
