#pragma once
// The numbering counters and markers of the level hazards that level play reads:
// Cannon::CannonCount and UFOShip::UFOCount number the cannons
// and UFO ships of a level (Gameplay::Init resets both to 0); Suicideman marks a suicide man,
// counted in the level's kill total.
#include "platform/core/component.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class Cannon : public engine::Component {
 public:
  static inline int CannonCount = 0;
  static inline const engine::ProcessReset resetCount_{[] { CannonCount = 0; }};
};

class UFOShip : public engine::Component {
 public:
  static inline int UFOCount = 0;
  static inline const engine::ProcessReset resetCount_{[] { UFOCount = 0; }};
};

}  // namespace Tavik

class Suicideman : public engine::Component {};
