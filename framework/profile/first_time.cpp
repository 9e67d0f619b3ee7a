/*
 * Converts between a system clock time and one fixed 20-character UTC text. Formatting drops the
 * fraction of a second. Parsing checks the length and separators first, then the digits, then the
 * ranges, and gives up with nullopt at the first mismatch, which FirstOpenTimeOr turns into the
 * caller's fallback.
 */
#include "framework/profile/first_time.h"

#include <cstdio>

namespace Tavik {
namespace {

// Does no bounds check: the caller must know that pos + count lies within s. On "08" it yields 8.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
	out = 0;
	for (std::size_t i = pos; i < pos + count; ++i) {
		if (s[i] < '0' || s[i] > '9') return false;
		out = out * 10 + (s[i] - '0');
	}
	return true;
}

}  // namespace

std::string FormatFirstTime(std::chrono::system_clock::time_point inWhen) {
	using namespace std::chrono;
	// floor rounds towards the past, so a time before 1970 still leaves secs - day between 0 and
	// 86399.
	const auto secs = floor<seconds>(inWhen);
	const auto day = floor<days>(secs);
	const year_month_day ymd{day};
	const hh_mm_ss<seconds> hms{secs - day};
	char buf[32];
	std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
	              static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
	              static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
	              static_cast<int>(hms.seconds().count()));
	return buf;
}

std::optional<FirstTimePoint> ParseFirstTime(std::string_view s) {
	using namespace std::chrono;
	// 0123456789012345678901
	// yyyy-MM-ddTHH:mm:ssZ
	if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
		return std::nullopt;
	int y, mo, d, h, mi, se;
	if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
	    !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
		return std::nullopt;
	const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
	// ok() rejects dates such as 31 April before sys_days counts them.
	if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
	return sys_days{ymd} + hours{h} + minutes{mi} + seconds{se};
}

std::chrono::system_clock::time_point FirstOpenTimeOr(std::string_view inText,
                                                      std::chrono::system_clock::time_point inFallback) {
	if (auto t = ParseFirstTime(inText)) return *t;
	return inFallback;
}

}  // namespace Tavik
