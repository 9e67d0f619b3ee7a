#pragma once
// TapToPlay: starts the attempt at the first touch that began this frame and is not over a
// control (Utils::NonUITapped). Then, once per loaded screen: its object is deactivated and the
// component disabled, the home overlay closed, Gameplay::LevelStart(), the field ticked once
// and the squad's joystick polled once (so the same touch begins the drag).
#include "platform/core/component.h"

namespace Tavik {

class TapToPlay : public engine::Component {
 public:
  bool Fired() const { return fired_; }

 protected:
  void OnUpdate() override;

 private:
  bool fired_ = false;
};

}  // namespace Tavik
