/*
 * Forwards the three message levels unchanged to Log, the one sink behind these functions.
 */
#include "platform/render/render_log.h"

#include "platform/core/log.h"

namespace engine::render_detail {
void LogInfo(const std::string& message) { Log::Info(message); }
void LogWarning(const std::string& message) { Log::Warning(message); }
void LogError(const std::string& message) { Log::Error(message); }
}  // namespace engine::render_detail
