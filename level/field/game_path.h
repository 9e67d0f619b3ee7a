#pragma once
// GamePath: a list of points placed in content, stored as offsets from an owner.
//   GetPathPoints(owner)  count + 1 world points: this path object's own position, then the
//                         owner's current world position plus each offset, in order.
// Content ("GamePath" fields): UsingLookAt, editor_points ([[x,y,z], ...]), editor_type
// ("One" | "Loop").
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace engine {
class Transform;
}

namespace Tavik {

enum class GamePathType { One = 0, Loop = 1 };
constexpr std::array<const char*, 2> EnumNames(GamePathType) { return {"One", "Loop"}; }

class GamePath : public engine::Component {
 public:
  bool UsingLookAt = true;
  std::vector<glm::vec3> editor_points;
  GamePathType editor_type = GamePathType::One;
  template <class V>
  void Describe(V& v) {
    v("UsingLookAt", UsingLookAt);
    v("editor_points", editor_points);
    v("editor_type", editor_type);
  }

  const std::vector<glm::vec3>& LocalPoints() const { return editor_points; }
  GamePathType Type() const { return editor_type; }
  std::vector<glm::vec3> GetPathPoints(const engine::Transform& owner) const;
};

}  // namespace Tavik
