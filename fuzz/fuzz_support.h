// What several fuzz targets share: a scratch folder of their own for the process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// "<temp>/<prefix>-XXXXXX", made once; emptied by each call so every input starts clean.
inline const std::filesystem::path& EmptyScratchFolder(const char* prefix) {
	static const std::filesystem::path folder = [prefix] {
		std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
		if (!::mkdtemp(tmpl.data())) std::abort();
		return std::filesystem::path(tmpl);
	}();
	std::error_code ec;
	for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(e.path(), ec);
	return folder;
}

}  // namespace fuzz
