#pragma once
// SkinsFx (global namespace): the effect objects of a screen, one per skin, named after it.
// TryActive(name) shows only the effect whose object name equals `name` (none when nothing
// matches). Content ("SkinsFx" fields): fxs.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class SkinsFx : public engine::Component {
 public:
  std::vector<engine::ObjectHandle> fxs;

  template <class V>
  void Describe(V& v) {
    v("fxs", fxs);
  }

  void TryActive(std::string_view skinName);
};
