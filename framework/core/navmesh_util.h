#pragma once
// NavmeshUtil::CanView: the navigation visibility test of the guards' sight checks.
//
//   if (NavmeshUtil::CanView(agent, unit.transform().position())) ...
//
// Answers true when the navigation system finds a complete path from the agent's position to
// `position` whose corner-to-corner length L (heights included; 0 for fewer than two corners) is
// below 1.1 times the ground distance d (Tavik::Utils::LandDistance, heights ignored): a target
// that can only be reached by a detour more than 10 % longer does not count, and neither does
// one at the agent's own ground position (d = 0). Partial or invalid paths answer false.
// Reuses one path object (not re-entrant; main thread only).
#include <glm/vec3.hpp>

namespace engine {
class NavAgent;
}

struct NavmeshUtil {
  static bool CanView(engine::NavAgent& agent, const glm::vec3& position);
};
