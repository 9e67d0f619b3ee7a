// The settings store's file: whatever it holds, opening never fails hard, an unusable file is
// kept aside (never lost), and what was read survives a flush and a second opening.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/key_value_store.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
	static const fs::path folder = [] {
		std::string tmpl = (fs::temp_directory_path() / "fuzz-settings-XXXXXX").string();
		if (!::mkdtemp(tmpl.data())) std::abort();
		return fs::path(tmpl);
	}();
	return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const fs::path file = Folder() / "settings.json";
	std::error_code ec;
	for (const auto& e : fs::directory_iterator(Folder(), ec)) fs::remove_all(e.path(), ec);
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
