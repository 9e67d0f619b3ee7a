/*
 * Forwards storage warnings and errors to the engine log with their text unchanged.
 */
#include "platform/storage/storage_log.h"

#include "platform/core/log.h"

namespace engine::detail {
void StorageWarning(const std::string& text) { Log::Warning(text); }
void StorageError(const std::string& text) { Log::Error(text); }
}  // namespace engine::detail
