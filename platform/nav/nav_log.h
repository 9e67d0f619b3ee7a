#pragma once
// Internal: the navigation layer's diagnostics, routed to the engine log.
#include <string>

namespace engine::navlog {
void Warning(const std::string& message);
void Error(const std::string& message);
}  // namespace engine::navlog
