// The settings store's file: whatever it holds, opening never fails hard, an unusable file is
// kept aside (never lost), and what was read survives a flush and a second opening.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/storage/key_value_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const fs::path& folder = fuzz::EmptyScratchFolder("fuzz-settings");
	const fs::path file = folder / "settings.json";
	{
		std::ofstream out(file, std::ios::binary);
		out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
	}
	engine::KeyValueStore store(file);
	if (!store.loadError().empty()) {
		// The bytes are kept as they were.
		std::ifstream kept(store.keptAs(), std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
		if (bytes != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
	}
	store.SetInt("fuzz", 1);
	if (!store.Flush()) __builtin_trap();
	engine::KeyValueStore again(file);
	if (!again.loadError().empty() || again.GetInt("fuzz") != 1) __builtin_trap();
	return 0;
}
