#pragma once
// PrimitiveShape: gives the MeshFilter and MeshRenderer on its object (added when missing) a
// primitive mesh and `materials` copies of one material of `shader` and `color`, when its object
// is first activated. Characters, corpses, weapons and effects of the squad are built from these.
// Content ("PrimitiveShape" fields): primitive ("Box", "Sphere", "Capsule", "Cylinder", "Plane",
// "Quad"), color, shader ("Lit"), materials (1 or more).
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace Tavik {

class PrimitiveShape : public engine::Component {
 public:
  static constexpr int kCreateOrder = -70;

  engine::PrimitiveType primitive = engine::PrimitiveType::Box;
  glm::vec4 color{1.0f};
  std::string shader = "Lit";
  int materials = 1;

  template <class V>
  void Describe(V& v) {
    v("primitive", primitive);
    v("color", color);
    v("shader", shader);
    v("materials", materials);
  }

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
