#pragma once
// Ship: the finish vehicle (global namespace), on the root of a "Finishes/<name>" template.
//
//   created      when shipAnimator and shipAnimator2 differ, the first model is hidden and the
//                second used; smokeFx = the first particle system under the model in use.
//   first frame  PosInside = world position of `inside` (the units walk there to board).
//   OpenDoor()   once per vehicle: the trigger "Open" on the model.
//   Fly()        sound "ship01"; trigger "Close"; 0.3 s; smoke on; trigger "Fly"; 1 s; the
//                animator off; the model rises 10 along its local y over 1.3 s (in-out sine).
//                Scaled time; owned by the vehicle. A second Fly() does nothing.
// Content ("Ship" fields): inside, shipAnimator, shipAnimator2 (object paths).
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sequence/sequence.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class Ship : public engine::Component {
 public:
  engine::ObjectHandle inside;
  engine::ComponentHandle<engine::Animator> shipAnimator;
  engine::ComponentHandle<engine::Animator> shipAnimator2;
  bool opened = false;

  template <class V>
  void Describe(V& v) {
    v("inside", inside);
    v("shipAnimator", shipAnimator);
    v("shipAnimator2", shipAnimator2);
  }

  // The boarding point (taken once before the first frame; the live point before that).
  glm::vec3 PosInside() const;
  engine::Transform* SmokeFx() const;
  engine::Animator* Model() const { return model_.get(); }
  bool Flying() const { return flying_; }

  void OpenDoor();
  void Fly();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Coroutine IE_Fly();
  engine::ComponentHandle<engine::Animator> model_;
  engine::ObjectHandle smokeFx_;
  glm::vec3 posInside_{0.0f};
  bool posTaken_ = false;
  bool flying_ = false;
};
