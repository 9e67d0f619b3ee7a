/*
 * Puts "[nav] " before navigation warnings and errors and forwards them to the engine log.
 */
#include "platform/nav/nav_log.h"

#include "platform/core/log.h"

namespace engine::navlog {
void Warning(const std::string& message) { Log::Warning("[nav] " + message); }
void Error(const std::string& message) { Log::Error("[nav] " + message); }
}  // namespace engine::navlog
