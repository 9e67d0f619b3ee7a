#pragma once
// Joystick (global namespace): the touch joystick of the HUD. It turns the primary pointer into
// an input vector in the unit disc. It does not react by itself: its owner polls DoFrame() once
// per frame (the squad group while it steers; the tap-to-play check once in the frame of the
// first touch).
//
//   joystick.DoFrame();
//   if (joystick.PointerDown()) ...            // the touch began in this poll
//   glm::vec2 d = joystick.Direction();        // (0,0) at rest; up is world +z for the squad
//
// This is the least joystick the squad needs: a touch begins where the pointer is pressed, the
// deflection is (pointer - touch start) / radius pixels, clamped to length 1, zero at or below
// deadZone. The full floating joystick with its images is a later piece.
//
// Tests (and the headless bot) may drive it without a pointer: SetScriptedDirection.
#include <glm/vec2.hpp>

#include "platform/core/component.h"

class Joystick : public engine::Component {
 public:
  enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

  float handleRange = 1.0f;
  float deadZone = 0.0f;
  float radius = 100.0f;  // pixels of finger travel for a full deflection

  template <class V>
  void Describe(V& v) {
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("radius", radius);
  }

  // Polls the primary pointer: press, drag, release.
  void DoFrame();
  glm::vec2 Direction() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  // The touch began / ended in the last DoFrame.
  bool PointerDown() const { return down_; }
  bool PointerUp() const { return up_; }
  bool Touching() const { return touching_; }
  // Drops the current touch: the input becomes zero until the next press.
  void ReleaseTouch();
  void Show(bool visible);

  // Script hook: while set, DoFrame reports this deflection as a held touch (press on the first
  // poll after setting it, release on the first poll after clearing it).
  void SetScriptedDirection(glm::vec2 direction);
  void ClearScriptedDirection();

 private:
  glm::vec2 input_{0.0f};
  glm::vec2 start_{0.0f};
  glm::vec2 scripted_{0.0f};
  bool hasScripted_ = false;
  bool scriptedHeld_ = false;
  bool touching_ = false;
  bool down_ = false;
  bool up_ = false;
};
