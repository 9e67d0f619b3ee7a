#pragma once
// An axis-aligned box in world or local space, shared by rendering, physics and navigation.
//
//   engine::Bounds b = engine::Bounds::FromMinMax({0, 0, 0}, {2, 1, 2});
//   b.center;      // (1, 0.5, 1)
//   b.extents;     // half the size: (1, 0.5, 1)
//   b.min(), b.max(), b.size()
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half size

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  bool Contains(const glm::vec3& p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    glm::vec3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
};

}  // namespace engine
