// The content loader over scene, template and level JSON: the input is written as the one file
// of a scratch content folder ("Fuzz.scene.json" when it names "roots", else "Fuzz.json") and the
// whole folder is validated with every component type of the game registered: every object
// built (never activated), every field read, every reference resolved. Whatever the file holds,
// the check ends with errors or without, never with a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/app.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
	static const fs::path folder = [] {
		std::string tmpl = (fs::temp_directory_path() / "fuzz-content-XXXXXX").string();
		if (!::mkdtemp(tmpl.data())) std::abort();
		return fs::path(tmpl);
	}();
	return folder;
}

engine::Registry& GameRegistry() {
	static engine::Registry* registry = [] {
		auto* r = new engine::Registry;
		Tavik::RegisterAllComponents(*r);
		return r;
	}();
	return *registry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	std::error_code ec;
	for (const auto& e : fs::directory_iterator(Folder(), ec)) fs::remove_all(e.path(), ec);
	const bool scene = text.find("\"roots\"") != std::string_view::npos;
	{
		std::ofstream out(Folder() / (scene ? "Fuzz.scene.json" : "Fuzz.json"), std::ios::binary);
		out.write(text.data(), static_cast<std::streamsize>(text.size()));
	}
	engine::LogCapture quiet;
	engine::Content content(Folder(), GameRegistry());
	engine::ContentStatus status = content.ValidateAll();
	(void)status;
	return 0;
}
