// The text form of the record's firstTime: one culture-invariant form,
// ISO 8601 in UTC, "yyyy-MM-ddTHH:mm:ssZ" (e.g. "2024-06-11T08:05:09Z").
//
// Usage:
//   data.firstTime = Tavik::FormatFirstTime(std::chrono::system_clock::now());
//   auto when = Tavik::FirstOpenTimeOr(data.firstTime, now);   // falls back to now
//
// Parsing accepts exactly that form with a real calendar date (no 31 April, 29
// February only in leap years), hours 00-23, minutes and seconds 00-59. Any
// other text - empty, another culture's form, trailing characters - does not
// parse, and FirstOpenTimeOr gives the fallback.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Tavik {

using FirstTimePoint = std::chrono::sys_seconds;

std::string FormatFirstTime(std::chrono::system_clock::time_point inWhen);

std::optional<FirstTimePoint> ParseFirstTime(std::string_view inText);

// The parsed time, or inFallback (the caller's "now") when the text does not parse.
std::chrono::system_clock::time_point FirstOpenTimeOr(std::string_view inText,
                                                      std::chrono::system_clock::time_point inFallback);

}  // namespace Tavik
