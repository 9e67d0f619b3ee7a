/*
 * Turns a pointer or a scripted direction into a stick vector of length at most 1. DoFrame drives
 * it: it works out press and release for the frame, then passes the position through OnDrag,
 * ApplyRaw and HandleInput into input_. A scripted direction takes the same path but skips the
 * screen geometry. The floating variant hides its base between touches, puts it under the finger
 * on a press and lets it trail a finger that strays too far.
 */
#include "squad/input/joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/ui.h"

namespace joystick_math {

// Gives -1, 0 or 1. With both axes in use, the angle from straight up decides which of them count:
// input (0.3, 0.9) is about 18 degrees, so horizontal gives 0 and vertical 1, while a diagonal
// sets both.
float Snap(float v, bool horizontalAxis, Axis axis, glm::vec2 input) {
  if (v == 0.0f) return 0.0f;
  const float sign = v > 0.0f ? 1.0f : -1.0f;
  if (axis != Axis::Both) return sign;
  const float length = glm::length(input);
  // The clamp stops rounding from pushing the ratio past 1, where acos would give NaN.
  const float a =
      length > 0.0f ? glm::degrees(std::acos(std::clamp(input.y / length, -1.0f, 1.0f))) : 0.0f;
  if (horizontalAxis) return (a < 22.5f || a > 157.5f) ? 0.0f : sign;
  return (a > 67.5f && a < 112.5f) ? 0.0f : sign;
}

glm::vec2 Follow(glm::vec2 base, glm::vec2 finger, float directionLength, float outsideRadius, float dt) {
  const glm::vec2 to = finger - base;
  const float distance = glm::length(to);
  // The base stays put until the stick is fully pushed and the finger is outside the ring; 0.995
  // leaves room for rounding.
  if (directionLength < 0.995f || distance <= outsideRadius) return base;
  const float step = 700.0f * std::max(dt, 0.0f);
  // Prevents overshoot and also catches a distance of zero before the division below. Otherwise,
  // with dt = 0.01, the base moves 7 units.
  if (step >= distance) return finger;
  return base + to / distance * step;
}

}  // namespace joystick_math

float Joystick::Horizontal() const {
  return snapX ? joystick_math::Snap(input_.x, true, axisOptions, input_) : input_.x;
}

float Joystick::Vertical() const {
  return snapY ? joystick_math::Snap(input_.y, false, axisOptions, input_) : input_.y;
}

void Joystick::SetHandleRange(float v) { handleRange = std::fabs(v); }
void Joystick::SetDeadZone(float v) { deadZone = std::fabs(v); }

void Joystick::EnsureSetUp() {
  if (setUp_) return;
  // Set first, so a nested call during SetUp cannot start it again.
  setUp_ = true;
  SetUp();
}

void Joystick::SetUp() {
  handleRange = std::fabs(handleRange);
  deadZone = std::fabs(deadZone);
  baseRect_ = gameObject().GetComponent<engine::ui::RectTransform>();
  canvas_ = gameObject().GetComponentInParent<engine::ui::Canvas>(true);
  if (!canvas_) engine::Log::Error("The Joystick is not placed inside a canvas");
  if (engine::ui::RectTransform* bg = background.get()) bg->SetPivot({0.5f, 0.5f});
  if (engine::ui::RectTransform* h = handle.get()) {
    h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    h->SetPivot({0.5f, 0.5f});
    h->SetAnchoredPosition({0.0f, 0.0f});
  }
}

glm::vec2 Joystick::PointerPosition() const { return engine::Input::pointerPosition(); }

void Joystick::DoFrame() {
  EnsureSetUp();
  // Both flags last for one poll.
  down_ = up_ = false;
  bool pressed = false, released = false;
  if (hasScripted_) {
    // The first scripted frame counts as a press and later ones as a hold; once the direction is
    // cleared, the next poll reports the release.
    pressed = !scriptedHeld_;
    scriptedHeld_ = true;
  } else if (scriptedHeld_) {
    released = true;
    scriptedHeld_ = false;
  } else {
    // A full-screen ad takes the touches: no new press starts while one shows.
    pressed = engine::Input::GetPointerDown() && !engine::AdNetwork::Get().showing();
    released = engine::Input::GetPointerUp();
  }
  if (pressed) {
    down_ = touched_ = true;
    OnPointerDown(PointerPosition());
  }
  // A release without an accepted press is ignored, such as one whose press fell during an ad.
  if (released && touched_) {
    up_ = true;
    touched_ = false;
    OnPointerUp();
  }
  if (touched_) OnDrag(PointerPosition());
}

void Joystick::OnPointerDown(glm::vec2 position) { OnDrag(position); }

void Joystick::ApplyRaw(glm::vec2 raw) {
  if (axisOptions == AxisOptions::Horizontal) raw.y = 0.0f;
  if (axisOptions == AxisOptions::Vertical) raw.x = 0.0f;
  // Stored first because HandleInput overwrites it only inside the dead zone or beyond length 1.
  input_ = raw;
  const float magnitude = glm::length(raw);
  HandleInput(magnitude, magnitude > 0.0f ? raw / magnitude : glm::vec2(0.0f));
}

void Joystick::OnDrag(glm::vec2 position) {
  engine::ui::RectTransform* bg = background.get();
  glm::vec2 radius(1.0f);
  if (scriptedHeld_) {
    ApplyRaw(scripted_);
    if (bg) radius = glm::vec2(bg->rect().width, bg->rect().height) * 0.5f;
  } else {
    if (!canvas_ || !bg) return;  // no canvas (logged at set-up) or no base: no input
    radius = glm::vec2(bg->rect().width, bg->rect().height) * 0.5f;
    const glm::vec2 centre = engine::ui::WorldToScreenPoint(canvas_, bg->transform().position());
    // Converts the radius to screen pixels: 100 at a scale factor of 2 is 200, so a finger 100
    // pixels right of the centre reads 0.5.
    const glm::vec2 scaled = radius * canvas_->scaleFactor();
    if (scaled.x <= 0.0f || scaled.y <= 0.0f) return;
    // Screen y grows downwards; the stick's up is positive.
    ApplyRaw(glm::vec2(position.x - centre.x, centre.y - position.y) / scaled);
  }
  if (engine::ui::RectTransform* h = handle.get()) h->SetAnchoredPosition(input_ * radius * handleRange);
}

// With a dead zone of 0.1, a length of 0.05 becomes zero, 0.6 is kept and 1.7 is cut to 1.
void Joystick::HandleInput(float magnitude, glm::vec2 normalised) {
  if (magnitude <= deadZone)
    input_ = glm::vec2(0.0f);
  else if (magnitude > 1.0f)
    input_ = normalised;
}

void Joystick::OnPointerUp() {
  input_ = glm::vec2(0.0f);
  if (engine::ui::RectTransform* h = handle.get()) h->SetAnchoredPosition({0.0f, 0.0f});
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screen) const {
  engine::ui::RectTransform* bg = background.get();
  if (!baseRect_ || !bg) return glm::vec2(0.0f);
  glm::vec2 local(0.0f);
  if (!baseRect_->ScreenPointToLocalPoint(screen, local)) return glm::vec2(0.0f);
  const engine::Rect r = baseRect_->rect();
  const glm::vec2 size(r.width, r.height);
  // Moves the point from pivot-relative to anchor-relative: with width 200, pivot 0.5 and anchor
  // 0, a local x of 0 becomes 100.
  return local - bg->anchorMax() * size + baseRect_->pivot() * size;
}

// Also drops a scripted direction. It leaves up_ alone, so PointerUp does not report this as a
// release.
void Joystick::ReleaseTouch() {
  touched_ = false;
  scriptedHeld_ = false;
  hasScripted_ = false;
  OnPointerUp();
}

void Joystick::Show(bool visible) { gameObject().SetActive(visible); }

void Joystick::SetScriptedDirection(glm::vec2 direction) {
  scripted_ = direction;
  hasScripted_ = true;
}

// scriptedHeld_ stays set, which is how the next DoFrame knows to send the release.
void Joystick::ClearScriptedDirection() { hasScripted_ = false; }

// ---- FloatingJoystick ----------------------------------------------------------------------------

void FloatingJoystick::SetUp() {
  // The base version comes first, as it finds the rectangle that ScreenPointToAnchoredPosition
  // needs.
  Joystick::SetUp();
  if (engine::ui::RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
  if (engine::ui::RectTransform* ring = outSizeImage.get()) {
    outsideRadius = ring->rect().width * 0.5f;
    if (displayOutSizeWhenPlaying) ring->gameObject().SetActive(false);
  }
}

void FloatingJoystick::OnPointerDown(glm::vec2 position) {
  if (engine::ui::RectTransform* bg = background.get()) {
    // Done before the base handler measures the finger against the base, so a new touch starts
    // near zero. A scripted press has no finger and leaves the base where it is.
    if (!scriptedHeld_) bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(position));
    bg->gameObject().SetActive(true);
  }
  Joystick::OnPointerDown(position);
}

void FloatingJoystick::OnPointerUp() {
  if (engine::ui::RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
  Joystick::OnPointerUp();
}

void FloatingJoystick::DoFrame() {
  Joystick::DoFrame();
  engine::ui::RectTransform* bg = background.get();
  if (!bg || scriptedHeld_ || !canvas_) return;
  const glm::vec2 finger = ScreenPointToAnchoredPosition(PointerPosition());
  const glm::vec2 base = bg->anchoredPosition();
  // Runs after the drag was read, so a moved base affects the stick from the next poll on. Without
  // a touch the direction is zero and the base does not move.
  const glm::vec2 moved = joystick_math::Follow(base, finger, glm::length(Direction()), outsideRadius,
                                                engine::Time::Current().smoothDeltaTime());
  if (moved != base) bg->SetAnchoredPosition(moved);
}
