// The level list: CSV records, then the "Level" column, then the entry rule for levels from
// the far negative end to the far positive end (a blank entry is kept: the level load reports it).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "framework/assets/level_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	try {
		const auto records = Tavik::ParseCsv(text);
		const auto levels = Tavik::ReadLevelColumn(records);
		if (levels.empty()) return 0;
		const long long n = static_cast<long long>(levels.size());
		for (long long level : {-9223372036854775807LL - 1, -1LL, 0LL, 1LL, n, n + 1, 13LL, 14LL, 15LL, 1000000LL,
		                        9223372036854775807LL})
			if (Tavik::LevelIndexFor(level, levels.size()) >= levels.size()) __builtin_trap();
	} catch (const std::runtime_error&) {
		// A list the game refuses with its message.
	}
	return 0;
}
