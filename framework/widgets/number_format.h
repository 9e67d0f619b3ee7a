#pragma once
// Number read-outs for the debug widgets.
//
//   Tavik::FormatUpToTwoDecimals(2.5f)   -> "2.5"
//   Tavik::FormatUpToTwoDecimals(3.0f)   -> "3"
//   Tavik::FormatUpToTwoDecimals(1.257f) -> "1.26"
//   Tavik::FormatUpToTwoDecimals(1.255f) -> "1.26"
//
// The "0.##" pattern: at most two decimals, no trailing zeros, no exponent. Rounding works on the
// value's shortest round-trip decimal text (the digits a person typed), half away from zero, so
// 1.255f (stored as 1.25499999...) shows "1.26" as its text suggests. A result that rounds to
// zero shows "0" (never "-0"). NaN shows "NaN", infinities "Infinity" / "-Infinity".
#include <string>

namespace Tavik {

std::string FormatUpToTwoDecimals(float value);

}  // namespace Tavik
