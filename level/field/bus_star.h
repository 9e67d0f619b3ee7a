#pragma once
// BusStar: a row of star objects. Created: every star hidden. ShowStar(i) shows stars[i] when
// 0 <= i < count, else nothing.
// Content ("BusStar" fields): stars (object paths).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace Tavik {

class BusStar : public engine::Component {
 public:
  std::vector<engine::ObjectHandle> stars;
  template <class V>
  void Describe(V& v) {
    v("stars", stars);
  }
  void ShowStar(int index);

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
