#pragma once
// Level-placed carving shapes, cut once when the level is set up (GrassField::StartCarve).
//
//   BaseCarve        abstract: Contains(position); disableAfterCarve (default true) switches the
//                    shape's object off once it has cut.
//   CircleCarve      circle around the object, radius = world scale x (ground-plane distance,
//                    edge included).
//   RectangleCarve   rectangle centred on the object, world scale x wide (turned x), world scale
//                    y long (turned z), turned by the object's heading; the tested point keeps
//                    the object's height, so a shape more than 0.5 off y = 0 contains nothing.
//   Tavik::Lake      the inside of its path outline (lake.h).
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class BaseCarve : public engine::Component {
 public:
  bool disableAfterCarve = true;
  bool DisableAfterCarve() const { return disableAfterCarve; }
  virtual bool Contains(const glm::vec3& position) const = 0;

  template <class V>
  void Describe(V& v) {
    v("disableAfterCarve", disableAfterCarve);
  }
};

class CircleCarve : public BaseCarve {
 public:
  bool Contains(const glm::vec3& position) const override;
};

class RectangleCarve : public BaseCarve {
 public:
  bool Contains(const glm::vec3& position) const override;
};
