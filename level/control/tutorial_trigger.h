#pragma once
// TutorialTrigger: points a hand at a latch the first time the squad walks into a box.
//
//   created          hand hidden, headLatchCollider disabled, listens to Latch::OnLatchTriggered
//   a squad unit     (blue or white) enters colliderBox: headLatchCollider enabled, the box
//                    disabled, the hand shown
//   any latch pulled the hand hidden
// The trigger sits on the same object as colliderBox (it receives the box's trigger contacts).
// Content ("TutorialTrigger" fields): colliderBox, hand, headLatchCollider.
// Threads: main thread only.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/physics/collider.h"

namespace Tavik {

class TutorialTrigger : public engine::Component {
 public:
  engine::ComponentHandle<engine::BoxCollider> colliderBox;
  engine::ObjectHandle hand;
  engine::ComponentHandle<engine::SphereCollider> headLatchCollider;

  template <class V>
  void Describe(V& v) {
    v("colliderBox", colliderBox);
    v("hand", hand);
    v("headLatchCollider", headLatchCollider);
  }

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Subscription latchSub_;
};

}  // namespace Tavik
