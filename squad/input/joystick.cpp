#include "squad/input/joystick.h"

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/input/input.h"

void Joystick::DoFrame() {
  down_ = up_ = false;
  if (hasScripted_) {
    if (!scriptedHeld_) down_ = true;
    scriptedHeld_ = touching_ = true;
    input_ = scripted_;
  } else if (scriptedHeld_) {
    scriptedHeld_ = touching_ = false;
    up_ = true;
    input_ = glm::vec2(0.0f);
    return;
  } else {
    const glm::vec2 p = engine::Input::pointerPosition();
    if (engine::Input::GetPointerDown()) {
      down_ = touching_ = true;
      start_ = p;
    }
    if (touching_ && engine::Input::GetPointerUp()) {
      up_ = true;
      touching_ = false;
    }
    if (touching_) {
      // Screen y grows downwards; the stick's up is positive.
      glm::vec2 d = (p - start_) / (radius > 0.0f ? radius * handleRange : 1.0f);
      d.y = -d.y;
      input_ = d;
    } else {
      input_ = glm::vec2(0.0f);
    }
  }
  const float length = glm::length(input_);
  if (length > 1.0f) input_ /= length;
  if (glm::length(input_) <= deadZone) input_ = glm::vec2(0.0f);
}

void Joystick::ReleaseTouch() {
  touching_ = false;
  scriptedHeld_ = false;
  hasScripted_ = false;
  input_ = glm::vec2(0.0f);
}

void Joystick::Show(bool visible) { gameObject().SetActive(visible); }

void Joystick::SetScriptedDirection(glm::vec2 direction) {
  scripted_ = direction;
  hasScripted_ = true;
}

void Joystick::ClearScriptedDirection() { hasScripted_ = false; }
