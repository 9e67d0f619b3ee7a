// The saved record as JSON text, both ways.
//
// Usage:
//   std::string text = Tavik::ProfileToJson(data);
//   Tavik::ProfileParseResult r = Tavik::ProfileFromJson(text);
//   if (!r.data) { /* not a record: r.error */ }
//   else if (r.partlyBad) { /* loaded, but r.problems lists members that took defaults */ }
//
// Writing: one object, no whitespace, members in declaration order (nlohmann
// ordered_json), skill items as numbers. Strings that hold invalid UTF-8 are
// written with U+FFFD in place of the bad bytes; writing never throws.
//
// Reading treats the text as untrusted:
// - text over kMaxProfileJsonBytes, nesting deeper than kMaxProfileJsonDepth, text
//   that is not JSON, or JSON whose top level is not an object: no record;
// - invalid UTF-8 is replaced before parsing (the record loads, partly bad);
// - a member that is absent keeps the default of a newly constructed record;
// - a member of the wrong type (a string for a number, a fraction or an
//   out-of-range number for an int, null, ...) takes its default and the rest
//   loads; a list element of the wrong type, or a skill item outside 0..10, is
//   dropped; each such case is listed in problems and makes the result partly bad;
// - unknown members are ignored (not a problem).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/profile/profile_data.h"

namespace Tavik {

inline constexpr std::size_t kMaxProfileJsonBytes = 1u << 20;  // 1 MiB; a real record is about 1 KiB
inline constexpr int kMaxProfileJsonDepth = 16;                // the record itself nests 4 deep

struct ProfileParseResult {
	std::optional<ProfileUserData> data;  // empty: the text is not a record
	bool partlyBad = false;               // loaded, but something was replaced, defaulted or dropped
	std::vector<std::string> problems;    // one line per member or element that was not taken as is
	std::string error;                    // why there is no record
};

std::string ProfileToJson(const ProfileUserData& inData);

ProfileParseResult ProfileFromJson(std::string_view inText);

}  // namespace Tavik
