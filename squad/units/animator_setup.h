#pragma once
// AnimatorSetup: gives the Animator on its object (added when missing) the controller authored
// as a JSON text resource (platform/anim/animator_controller.h's form), when its object is first
// activated. A missing or broken controller is logged and leaves the animator without one.
// Content ("AnimatorSetup" fields): controller (resource id, e.g. "Animators/Baby").
#include "platform/core/component.h"
#include "platform/data/fields.h"

namespace Tavik {

class AnimatorSetup : public engine::Component {
 public:
  static constexpr int kCreateOrder = -60;
  engine::ResourceRef controller;

  template <class V>
  void Describe(V& v) {
    v("controller", controller);
  }

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
