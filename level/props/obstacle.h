#pragma once
// Prop colours.
//
// Obstacle: one colour per material slot of its prop's mesh renderer. Refresh (when created and
// on demand) builds the slots from the material resource "Obstacle" (with useInstancing: every
// slot holds that one shared material and gets a per-slot property block setting "_Color") or
// "Obstacle_NoInstancing" (every slot a copy of it in the slot's colour). Without a mesh renderer,
// colours, or the material resource, the prop keeps its materials (the missing resource is
// logged). Content ("Obstacle" fields): colors, useInstancing.
//
// PropMaterial: a material resource: a shader and a colour; the material is made once, on first
// use, and shared by every user of the resource. Content (data "PropMaterial"): shader, color.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/data/fields.h"

namespace engine {
class Material;
}

namespace Tavik {

struct PropMaterial {
  std::string shader = "Lit";
  glm::vec4 color{1.0f};

  template <class V>
  void Describe(V& v) {
    v("shader", shader);
    v("color", color);
  }

  // The shared material of this resource (made on first use).
  std::shared_ptr<engine::Material> Material() const;

 private:
  mutable std::shared_ptr<engine::Material> made_;
};

class Obstacle : public engine::Component {
 public:
  static constexpr const char* kInstancedMaterial = "Obstacle";
  static constexpr const char* kCopiedMaterial = "Obstacle_NoInstancing";

  std::vector<glm::vec4> colors;
  bool useInstancing = true;

  template <class V>
  void Describe(V& v) {
    v("colors", colors);
    v("useInstancing", useInstancing);
  }

  const std::vector<glm::vec4>& Colors() const { return colors; }
  void SetColors(std::vector<glm::vec4> value) { colors = std::move(value); }
  void Refresh();

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
