#include "platform/nav/nav_log.h"

#include <cstdio>

namespace engine::navlog {
void Warning(const std::string& message) { std::fprintf(stderr, "[nav] warning: %s\n", message.c_str()); }
void Error(const std::string& message) { std::fprintf(stderr, "[nav] error: %s\n", message.c_str()); }
}  // namespace engine::navlog
