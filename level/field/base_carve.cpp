/*
 * Tests whether a world position lies inside a carving shape. The transform is read on each call,
 * so a moved or resized shape counts as it stands.
 */
#include "level/field/base_carve.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"

bool CircleCarve::Contains(const glm::vec3& position) const {
  const glm::vec3 c = transform().position();
  const float dx = position.x - c.x, dz = position.z - c.z;
  return std::sqrt(dx * dx + dz * dz) <= transform().lossyScale().x;
}

bool RectangleCarve::Contains(const glm::vec3& position) const {
  const glm::vec3 p = transform().position();
  const glm::vec3 scale = transform().lossyScale();
  const float heading = transform().eulerAngles().y;
  // Undoing the heading aligns the point with the rectangle's axes; scale (4, 2) then accepts
  // offsets up to 2 in x and 1 in z.
  const glm::quat turn = glm::angleAxis(glm::radians(-heading), glm::vec3(0, 1, 0));
  const glm::vec3 local = turn * glm::vec3(position.x - p.x, 0.0f, position.z - p.z) + p;
  // The box centred at (P.x, 0, P.z), size (scale x, 1, scale y); edges included.
  return std::fabs(local.x - p.x) <= scale.x * 0.5f && std::fabs(local.y) <= 0.5f &&
         std::fabs(local.z - p.z) <= scale.y * 0.5f;
}
