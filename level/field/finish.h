#pragma once
// Finish (global namespace): the finish point of a finish vehicle template. FinishPos is the
// world position of `finishPos` (the object's own position when unset), the point finishing
// units run to.
// Content ("Finish" fields): finishPos (object path).
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class Finish : public engine::Component {
 public:
  engine::ObjectHandle finishPos;

  template <class V>
  void Describe(V& v) {
    v("finishPos", finishPos);
  }

  glm::vec3 FinishPos() const;
};
