// The save file's decoder and the profile record's reader. Text that starts with "{" goes to the
// record reader (what a decrypted file holds); anything else is decoded as a save file (Base64,
// layout, cipher, padding, then the record). A record that reads back is written and read again:
// the second reading must give the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/profile/profile_json.h"
#include "framework/profile/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	const std::size_t first = text.find_first_not_of(" \t\r\n");
	if (first != std::string_view::npos && text[first] == '{') {
		Tavik::ProfileParseResult parsed = Tavik::ProfileFromJson(text);
		if (parsed.data) {
			Tavik::ProfileParseResult again = Tavik::ProfileFromJson(Tavik::ProfileToJson(*parsed.data));
			if (!again.data || !(*again.data == *parsed.data)) __builtin_trap();
		}
		return 0;
	}
	Tavik::SaveFileLoad loaded = Tavik::DecodeSaveFile(text, "Fuzz1234");
	(void)loaded;
	return 0;
}
