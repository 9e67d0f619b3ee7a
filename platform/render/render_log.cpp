#include "platform/render/render_log.h"

#include <cstdio>

namespace engine::render_detail {
void LogInfo(const std::string& message) { std::fprintf(stderr, "[render] %s\n", message.c_str()); }
void LogWarning(const std::string& message) { std::fprintf(stderr, "[render] warning: %s\n", message.c_str()); }
void LogError(const std::string& message) { std::fprintf(stderr, "[render] error: %s\n", message.c_str()); }
}  // namespace engine::render_detail
