#pragma once
// Cut markers placed in a level, cut once when the level is set up (GrassField::StartCarve).
//
//   Carve      a circle of radius half its local scale x around its position; hides its marker
//              display (`circle`) when created.
//   CarvePoly  a cut line through its child Carve markers (hierarchy order, inactive included):
//              a strip of half-width width / 2 between each pair of neighbours; hides its
//              marker display when created. Its active markers also cut their circles.
#include "platform/core/component.h"

namespace engine {
class Renderer;
class MeshFilter;
}  // namespace engine

namespace Tavik {

class Carve : public engine::Component {
 public:
  engine::Renderer* circle = nullptr;
  float Radius() const;

 protected:
  void OnCreate() override;
};

class CarvePoly : public engine::Component {
 public:
  engine::MeshFilter* meshFilter = nullptr;
  engine::Renderer* renderer = nullptr;
  float width = 0.8f;
  float Width() const { return width; }

  template <class V>
  void Describe(V& v) {
    v("width", width);
  }

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
