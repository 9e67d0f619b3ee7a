#pragma once
// engine::Ray: an origin and a unit direction (world space).
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  Ray() = default;
  Ray(const glm::vec3& inOrigin, const glm::vec3& inDirection)
      : origin(inOrigin), direction(glm::length(inDirection) > 0.0f ? glm::normalize(inDirection) : glm::vec3(0, 0, 1)) {}
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
