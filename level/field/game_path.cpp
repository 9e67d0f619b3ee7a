/*
 * Builds the world points anew on each call: with the owner at (5, 0, 0), offset (1, 0, 0) gives
 * (6, 0, 0).
 */
#include "level/field/game_path.h"

#include "platform/core/game_object.h"

namespace Tavik {

std::vector<glm::vec3> GamePath::GetPathPoints(const engine::Transform& owner) const {
  std::vector<glm::vec3> points;
  points.reserve(editor_points.size() + 1);
  points.push_back(transform().position());
  const glm::vec3 origin = owner.position();
  for (const glm::vec3& offset : editor_points) points.push_back(origin + offset);
  return points;
}

}  // namespace Tavik
