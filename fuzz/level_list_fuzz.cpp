// The level list: CSV records, then the "Level" column.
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
		for (const auto& name : levels)
			if (name.empty()) __builtin_trap();  // blank entries never reach the game
	} catch (const std::runtime_error&) {
		// A list the game refuses with its message.
	}
	return 0;
}
