#pragma once
// Analytics: the one entry point for the game's analytics events.
//
// Usage:
//   if (auto* a = Tavik::Analytics::Instance()) a->LogEvent("level_3_start");
//   a->LogEvent("level_3_duration_win", "time", Tavik::InvariantNumber(42.5f));
//   a->LogEvent("level_complete_3", "star", "3", "save", "5");
//
// Every event goes to three back ends (platform/sdk/analytics_sdk.h):
// - the primary back end, only once GameManager::AnalyticsReady() is set. Before that the event
//   waits in pendingEvents; the per-frame step of the first frame that finds the flag set sends
//   the whole queue, oldest first, in that same frame; from then on events go at once. The
//   queue holds at most Settings().maxPendingAnalyticsEvents (read when each event is queued):
//   a full queue drops its oldest event and counts it (droppedEvents(); a warning is logged at
//   the first drop and at every power of two). An exception of the primary back end is logged as
//   "PrimaryAnalytics analytics exception: <text>" and the next event still goes.
// - the design back end, at once, by name alone;
// - the engine's analytics, at once: by name alone for the one-argument form, else with a
//   dictionary of the parameters.
// Numbers in parameter values are written with InvariantNumber (no locale, shortest form).
// Main thread only.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "platform/sdk/analytics_sdk.h"

namespace Tavik {

using AnalyticsParameter = engine::sdk::AnalyticsParameter;

struct PendingAnalyticsEvent {
  std::string Name;
  // None for an event logged by name alone.
  std::optional<std::vector<AnalyticsParameter>> Parameters;
};

// The culture-invariant shortest decimal text of a number: 15 -> "15", 15.5 -> "15.5",
// 0.1f -> "0.1"; not-a-number -> "NaN", infinities -> "Infinity" / "-Infinity".
std::string InvariantNumber(float value);
std::string InvariantNumber(double value);
std::string InvariantNumber(long long value);
inline std::string InvariantNumber(int value) { return InvariantNumber(static_cast<long long>(value)); }
// "True" / "False".
inline std::string InvariantBool(bool value) { return value ? "True" : "False"; }

class Analytics : public Singleton<Analytics> {
 public:
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogEvent(const std::string& eventName, const std::string& param1Name, const std::string& param1Value,
                const std::string& param2Name, const std::string& param2Value);

  const std::deque<PendingAnalyticsEvent>& pendingEvents() const { return pendingEvents_; }
  std::size_t droppedEvents() const { return dropped_; }

  // Sends the queue to the primary back end when GameManager::AnalyticsReady() is set (the
  // per-frame step calls it).
  void FlushPending();

 protected:
  void OnCreate() override;
  void OnUpdate() override { FlushPending(); }

 private:
  void Log(const std::string& name, std::optional<std::vector<AnalyticsParameter>> parameters);
  static void SendPrimary(const PendingAnalyticsEvent& event);

  std::deque<PendingAnalyticsEvent> pendingEvents_;
  std::size_t dropped_ = 0;
};

}  // namespace Tavik
