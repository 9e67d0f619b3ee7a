#pragma once
// Internal: where the storage layer reports problems (the engine log).
#include <string>

namespace engine::detail {
void StorageWarning(const std::string& text);
void StorageError(const std::string& text);
}  // namespace engine::detail
