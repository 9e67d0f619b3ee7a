/*
 * Sends each analytics event to three back ends and turns numbers into text for their parameter
 * values. The LogEvent overloads only shape their arguments and hand them to Log, which gives the
 * event to the primary back end or parks it in pendingEvents_, then passes it to the other two in
 * either case. FlushPending empties that queue from both the per-frame step and Log, so the
 * primary back end receives the kept events in the order they were logged.
 */
#include "framework/services/analytics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "framework/core/game_manager.h"
#include "platform/core/log.h"
#include "platform/sdk/sdk_settings.h"

namespace Tavik {

namespace {

template <class T>
std::string ShortestText(T value) {
  // These values are settled first because std::to_chars has its own spellings for them, "nan" and
  // "inf".
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back to the same T. That is
  // why float and double have separate overloads: 0.1f widened to double would come out as
  // 0.10000000149011612.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string InvariantNumber(float value) { return ShortestText(value); }
std::string InvariantNumber(double value) { return ShortestText(value); }
std::string InvariantNumber(long long value) { return std::to_string(value); }

void Analytics::OnCreate() { engine::sdk::DesignAnalytics::Shared().Initialize(); }

// Passing nullopt rather than an empty list is what makes Log choose the name-only calls.
void Analytics::LogEvent(const std::string& eventName) { Log(eventName, std::nullopt); }

void Analytics::LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {
  Log(eventName, std::vector<AnalyticsParameter>{{paramName, paramValue}});
}

void Analytics::LogEvent(const std::string& eventName, const std::string& param1Name, const std::string& param1Value,
                         const std::string& param2Name, const std::string& param2Value) {
  Log(eventName, std::vector<AnalyticsParameter>{{param1Name, param1Value}, {param2Name, param2Value}});
}

// Catches everything, so a throwing back end neither stops the loop in FlushPending nor keeps Log
// from reaching the other two back ends.
void Analytics::SendPrimary(const PendingAnalyticsEvent& event) {
  try {
    auto& primary = engine::sdk::PrimaryAnalytics::Shared();
    if (event.Parameters) primary.LogEvent(event.Name, *event.Parameters);
    else primary.LogEvent(event.Name);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(engine::sdk::PrimaryAnalytics::kName) + " analytics exception: " + e.what());
  } catch (...) {
    engine::Log::Error(std::string(engine::sdk::PrimaryAnalytics::kName) + " analytics exception: unknown");
  }
}

void Analytics::Log(const std::string& name, std::optional<std::vector<AnalyticsParameter>> parameters) {
  PendingAnalyticsEvent event{name, std::move(parameters)};
  // The queue goes first, so an event logged in the frame the flag appears keeps its place.
  if (GameManager::AnalyticsReady()) {
    FlushPending();
    SendPrimary(event);
  } else {
    // A setting of 0 is raised to 1, so the newest event always finds a place.
    const std::size_t cap = std::max<std::size_t>(1, engine::sdk::Settings().maxPendingAnalyticsEvents);
    // Makes room before the push: with a cap of 3 and 3 waiting, one leaves and the new one brings
    // it back to 3. A loop also copes with a cap lowered since the last call.
    while (pendingEvents_.size() >= cap) {
      pendingEvents_.pop_front();
      ++dropped_;
      // True only for powers of two: 4 & 3 is 0 and warns, 6 & 5 is 4 and stays quiet.
      if ((dropped_ & (dropped_ - 1)) == 0)
        engine::Log::Warning("Analytics: primary back end not ready; " + std::to_string(dropped_) +
                             " oldest pending event(s) dropped so far (cap " + std::to_string(cap) + ")");
    }
    pendingEvents_.push_back(event);
  }
  engine::sdk::DesignAnalytics::Shared().NewDesignEvent(event.Name);
  auto& engineAnalytics = engine::sdk::EngineAnalytics::Shared();
  if (!event.Parameters) {
    engineAnalytics.CustomEvent(event.Name);
  } else {
    std::vector<std::pair<std::string, std::string>> dictionary;
    for (const auto& p : *event.Parameters) dictionary.emplace_back(p.name, p.value);
    engineAnalytics.CustomEvent(event.Name, dictionary);
  }
}

void Analytics::FlushPending() {
  if (!GameManager::AnalyticsReady()) return;
  while (!pendingEvents_.empty()) {
    // The event leaves the queue before it is sent, so one that fails is logged as an error and
    // not tried again.
    PendingAnalyticsEvent event = std::move(pendingEvents_.front());
    pendingEvents_.pop_front();
    SendPrimary(event);
  }
}

}  // namespace Tavik
