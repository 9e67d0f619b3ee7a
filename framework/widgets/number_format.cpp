/*
 * Formats a float by editing its decimal text: the sign is set aside, the digits are cut to two
 * places and rounded by a carry over characters, then the point and sign are put back.
 */
#include "framework/widgets/number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Tavik {

std::string FormatUpToTwoDecimals(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  // Shortest text that reads back as the same float, in fixed notation.
  char buffer[128];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "NaN";
  std::string text(buffer, end);

  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.erase(0, 1);
  }
  std::string whole = text, fraction;
  if (auto dot = text.find('.'); dot != std::string::npos) {
    whole = text.substr(0, dot);
    fraction = text.substr(dot + 1);
  }
  // Round the decimal digits to two places, half away from zero.
  const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
  // Cut only after the third digit has decided roundUp. The min keeps shorter fractions as they
  // are, so "5" is not padded.
  fraction.resize(std::min<std::size_t>(fraction.size(), 2));
  std::string digits = whole + fraction;  // as one integer of hundredths (or tenths)
  const std::size_t fractionDigits = fraction.size();
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      // The carry ran through every digit: 9.996 becomes "999", then "000", then "1000", which
      // splits into "10" and "00" and shows "10".
      digits.insert(digits.begin(), '1');
    }
  }
  whole = digits.substr(0, digits.size() - fractionDigits);
  fraction = digits.substr(digits.size() - fractionDigits);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.empty()) whole = "0";

  // Tested after rounding, so -0.004 loses its sign while -0.005 becomes "-0.01".
  const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.empty();
  std::string out = (negative && !zero) ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace Tavik
