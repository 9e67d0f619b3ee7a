#pragma once
// WinCollision: the finish trigger beside the finish vehicle. When a collider carrying a squad
// unit (Baby, on it or a parent) enters, it invokes its `event` (set in content), then
// BabyGroup::TriggerWin() (which acts once per attempt).
// Content ("WinCollision" fields): event (an action list).
#include "platform/core/component.h"
#include "platform/core/message.h"

namespace Tavik {

class WinCollision : public engine::Component {
 public:
  engine::ActionList event;
  template <class V>
  void Describe(V& v) {
    v("event", event);
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Tavik
