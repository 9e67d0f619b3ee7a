#include "platform/storage/storage_log.h"

#include <iostream>

namespace engine::detail {
void StorageWarning(const std::string& text) { std::cerr << "warning: " << text << "\n"; }
void StorageError(const std::string& text) { std::cerr << "error: " << text << "\n"; }
}  // namespace engine::detail
