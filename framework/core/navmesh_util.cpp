/*
 * Judges visibility by comparing the length of a computed path with the ground distance between
 * its ends.
 */
#include "framework/core/navmesh_util.h"

#include <glm/geometric.hpp>

#include "framework/device/utils.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_system.h"

bool NavmeshUtil::CanView(engine::NavAgent& agent, const glm::vec3& position) {
  static engine::NavPath path;  // one reused path (main thread only)
  engine::NavSystem& nav = engine::NavSystem::Ensure(agent.world());
  const glm::vec3 from = agent.transform().position();
  path.Clear();
  nav.CalculatePath(from, position, agent.areaMask, path, agent.agentTypeID);
  if (path.status != engine::NavPathStatus::Complete) return false;
  const float d = Tavik::Utils::LandDistance(from, position);
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
  // At d = 10 a path of 10.9 passes and one of 11.5 fails. Height adds to length but not to d, so
  // a steep climb can fail without any detour.
  return length < 1.1f * d;
}
