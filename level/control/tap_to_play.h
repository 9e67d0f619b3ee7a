#pragma once
// TapToPlay: starts the attempt at the first touch that began this frame and is not over a
// control (Utils::NonUITapped), once the home overlay is showing: it is armed when the overlay
// opens for play (Home::OnShownForPlay), so a touch during the boss or bonus camera intro, before
// the overlay is there, starts nothing, and the touch that starts the attempt is the one that
// closes the overlay. Then, once per loaded screen: its object is deactivated and the component
// disabled, the home overlay closed, Gameplay::LevelStart(), the field ticked once and the squad's
// joystick polled once (so the same touch begins the drag).
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Tavik {

class TapToPlay : public engine::Component {
 public:
  bool Fired() const { return fired_; }
  bool Armed() const { return armed_; }
  // Touches start the attempt from now on (the overlay is showing).
  void Arm() { armed_ = true; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool fired_ = false;
  bool armed_ = false;
  engine::Subscription shownSub_;
};

}  // namespace Tavik
