#pragma once
// Internal: the render and audio areas report through these so the sink is in one place.
#include <string>

namespace engine::render_detail {
void LogInfo(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
}  // namespace engine::render_detail
