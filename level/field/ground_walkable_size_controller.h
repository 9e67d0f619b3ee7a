#pragma once
// GroundWalkableSizeController (global namespace): the two ground strips at the sides of the
// gameplay screen, on the level controller's object.
//   ClearNotWalkablSide()  hides both strips.
//   UpdateScale(scale)     d = (1 - scale) * 4.8 * 0.5: leftGround moves by d toward +x,
//                          rightGround by d toward -x (local, added to the current positions).
// Content ("GroundWalkableSizeController" fields): leftGround, rightGround (object paths).
#include "platform/core/component.h"
#include "platform/core/handle.h"

class GroundWalkableSizeController : public engine::Component {
 public:
  engine::ObjectHandle leftGround;
  engine::ObjectHandle rightGround;
  template <class V>
  void Describe(V& v) {
    v("leftGround", leftGround);
    v("rightGround", rightGround);
  }

  void ClearNotWalkablSide();
  void UpdateScale(float scale);
};
