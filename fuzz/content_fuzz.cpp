// The content loader over scene, template and level JSON: the input is written as the one file
// of a scratch content folder ("Fuzz.scene.json" when it names "roots", else "Fuzz.json") and the
// whole folder is validated with every component type of the game registered: every object
// built (never activated), every field read, every reference resolved. Whatever the file holds,
// the check ends with errors or without, never with a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/app.h"
#include "fuzz/fuzz_support.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace {
namespace fs = std::filesystem;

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
	const fs::path& folder = fuzz::EmptyScratchFolder("fuzz-content");
	const bool scene = text.find("\"roots\"") != std::string_view::npos;
	{
		std::ofstream out(folder / (scene ? "Fuzz.scene.json" : "Fuzz.json"), std::ios::binary);
		out.write(text.data(), static_cast<std::streamsize>(text.size()));
	}
	engine::LogCapture quiet;
	engine::Content content(folder, GameRegistry());
	engine::ContentStatus status = content.ValidateAll();
	(void)status;
	return 0;
}
