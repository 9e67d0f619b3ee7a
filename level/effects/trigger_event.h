#pragma once
// Event relays wired in templates.
//
//   TriggerEvent      an event whose listeners take the entering collider.
//   ThrowEvent        TriggerEvent() invokes `Event` (code listeners and the content's action
//                     list) when set; called from animation events or content wiring.
//   TriggerComponent  on trigger entry invokes its TriggerEvent with the entering collider.
//   TriggerDetect     on trigger entry calls EnterCallback, when set, with the collider's object.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/message.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class TriggerEvent {
 public:
  std::vector<std::function<void(engine::Collider&)>> listeners;
  void AddListener(std::function<void(engine::Collider&)> fn) { listeners.push_back(std::move(fn)); }
  void Invoke(engine::Collider& other) const {
    const auto snapshot = listeners;
    for (const auto& fn : snapshot)
      if (fn) fn(other);
  }
};

class ThrowEvent : public engine::Component {
 public:
  std::function<void()> Event;
  engine::ActionList onEvent;  // content wiring
  template <class V>
  void Describe(V& v) {
    v("Event", onEvent);
  }
  void TriggerEvent() {
    if (Event) Event();
    onEvent.Invoke();
  }
};

class TriggerComponent : public engine::Component {
 public:
  ::TriggerEvent TriggerEvent;

 protected:
  void OnTriggerEnter(engine::Collider& other) override { TriggerEvent.Invoke(other); }
};

class TriggerDetect : public engine::Component {
 public:
  std::function<void(engine::GameObject&)> EnterCallback;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};
