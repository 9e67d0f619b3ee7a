#pragma once
// Joystick, FloatingJoystick, FixedJoystick (global namespace): the touch joystick of the HUD.
//
// The joystick turns the primary pointer (button 0 and the pointer position) into an input
// vector in the unit disc. It does not react by itself: its owner polls DoFrame() once per frame
// (the squad group while it steers; the tap-to-play check once in the frame of the first touch).
//
//   joystick.DoFrame();
//   if (joystick.PointerDown()) ...            // the touch began in this poll
//   glm::vec2 d = joystick.Direction();        // (0,0) at rest; stick up = +y (screen up)
//
// Layout: the joystick object carries a RectTransform (baseRect) inside a Canvas; `background`
// is the base image and `handle` the stick image inside it. The input is
//   (pointer - screen centre of background) / (half the background size x canvas scale),
// with the screen's y (down) turned so that up is positive; the axis restriction applies first,
// then the dead zone (length <= deadZone gives zero) and the clamp to length 1. The handle moves
// to input x radius x handleRange. DoFrame order: press (touched, OnPointerDown), release
// (untouched, OnPointerUp), then the drag while touched — a press and release in one frame give
// no drag and zero input.
//
// Horizontal()/Vertical() apply the snap rule when snapX / snapY is set: with one axis only the
// sign; with both axes by the angle a between input and up: horizontal 0 for a < 22.5 or
// a > 157.5, vertical 0 for 67.5 < a < 112.5, else the sign.
//
// FloatingJoystick: the base is hidden at rest, shown where the finger lands, and while the
// stick is fully deflected (|Direction| >= 0.995) and the finger lies farther than outsideRadius
// from the base, the base is dragged toward the finger at 700 units per second of smoothed
// frame time. FixedJoystick keeps its base in place.
//
// Without a canvas above it the joystick logs "The Joystick is not placed inside a canvas" once
// and gives no pointer input. Tests and the headless bot drive it without a pointer through
// SetScriptedDirection (the vector is the raw input in radii of the base; it goes through the
// same axis, dead zone and clamp rules).
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine::ui {
class RectTransform;
class Canvas;
}  // namespace engine::ui

// The maths of the stick, free of any scene object (shared by the component and its tests).
namespace joystick_math {
enum class Axis { Both = 0, Horizontal = 1, Vertical = 2 };
// The snap rule for one axis value v of `input`.
float Snap(float v, bool horizontalAxis, Axis axis, glm::vec2 input);
// One follow step of a floating base at `base` toward the finger at `finger`.
glm::vec2 Follow(glm::vec2 base, glm::vec2 finger, float directionLength, float outsideRadius, float dt);
}  // namespace joystick_math

class Joystick : public engine::Component {
 public:
  using AxisOptions = joystick_math::Axis;

  // ---- Settings (content) ---------------------------------------------------------------------
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  engine::ComponentHandle<engine::ui::RectTransform> background;
  engine::ComponentHandle<engine::ui::RectTransform> handle;

  template <class V>
  void Describe(V& v) {
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    int axis = static_cast<int>(axisOptions);
    v("axisOptions", axis);
    axisOptions = static_cast<AxisOptions>(axis < 0 || axis > 2 ? 0 : axis);
    v("snapX", snapX);
    v("snapY", snapY);
    v("background", background);
    v("handle", handle);
  }

  // ---- Reads and settings --------------------------------------------------------------------
  glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
  float Horizontal() const;
  float Vertical() const;
  glm::vec2 Input() const { return input_; }
  float HandleRange() const { return handleRange; }
  void SetHandleRange(float v);
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float v);
  void SetAxisOptions(AxisOptions a) { axisOptions = a; }
  bool SnapX() const { return snapX; }
  void SetSnapX(bool v) { snapX = v; }
  bool SnapY() const { return snapY; }
  void SetSnapY(bool v) { snapY = v; }
  // The touch began / ended in the last DoFrame; a touch is in progress.
  bool PointerDown() const { return down_; }
  bool PointerUp() const { return up_; }
  bool Touching() const { return touched_; }
  engine::ui::Canvas* canvas() const { return canvas_; }

  // ---- Operations ----------------------------------------------------------------------------
  // Polls the pointer: press, release, drag (in that order). Runs the set-up step first if needed.
  virtual void DoFrame();
  // Ends the touch as if the finger had been lifted.
  void ReleaseTouch();
  void Show(bool visible);
  // Script hook: while set, DoFrame reports this raw input as a held touch (press on the first
  // poll after setting it, release on the first poll after clearing it).
  void SetScriptedDirection(glm::vec2 direction);
  void ClearScriptedDirection();

 protected:
  void OnStart() override { EnsureSetUp(); }
  void EnsureSetUp();
  virtual void SetUp();
  virtual void OnPointerDown(glm::vec2 position);
  virtual void HandleInput(float magnitude, glm::vec2 normalised);
  virtual void OnPointerUp();
  void OnDrag(glm::vec2 position);
  // Screen point (y down) -> anchored position of the base inside baseRect.
  glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screen) const;
  // The pointer position of this poll (the scripted touch has none: the base centre).
  glm::vec2 PointerPosition() const;

  engine::ui::RectTransform* baseRect_ = nullptr;
  engine::ui::Canvas* canvas_ = nullptr;
  glm::vec2 input_{0.0f};
  bool touched_ = false;
  bool scriptedHeld_ = false;

 private:
  void ApplyRaw(glm::vec2 raw);

  glm::vec2 scripted_{0.0f};
  bool hasScripted_ = false;
  bool setUp_ = false;
  bool down_ = false;
  bool up_ = false;
};

class FloatingJoystick : public Joystick {
 public:
  engine::ComponentHandle<engine::ui::RectTransform> outSizeImage;
  bool displayOutSizeWhenPlaying = false;
  float outsideRadius = 0.0f;

  template <class V>
  void Describe(V& v) {
    Joystick::Describe(v);
    v("outSizeImage", outSizeImage);
    v("displayOutSizeWhenPlaying", displayOutSizeWhenPlaying);
  }

  void DoFrame() override;

 protected:
  void SetUp() override;
  void OnPointerDown(glm::vec2 position) override;
  void OnPointerUp() override;
};

class FixedJoystick : public Joystick {};
