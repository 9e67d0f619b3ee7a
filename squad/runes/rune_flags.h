#pragma once
// The run-wide flags of the power-ups, read by the squad, the enemies and the level. They are
// statics of the rune kinds (squad/runes/rune_kinds.h):
//
//   if (Tavik::GiantRune::IsActive) ...
//   Tavik::ClearRuneFlags();     // the level controller does this when it is created
#include "platform/core/process_reset.h"
#include "squad/runes/rune_kinds.h"

namespace Tavik {

// Clears the flags that must not carry into a new level or attempt: the giant and invisibility
// flags and the speed bonus in force. The freeze type stays (it only chooses a look).
inline void ClearRuneFlags() {
  GiantRune::IsActive = false;
  InvisibleRune::IsActive = false;
  SpeedupRune::Reset();
}
// A new game starts with them clear too.
inline const engine::ProcessReset resetRuneFlags{&ClearRuneFlags};

}  // namespace Tavik
