#pragma once
// The least declarations of the power-ups that level play touches; the runes themselves come
// later and extend these classes.
//   Rune                 the in-level power-up pickup (the level counts the active ones; a
//                        pickup lowers Level::NumberPowerUp).
// The run-wide flags (SpeedupRune, GiantRune, InvisibleRune and ClearRuneFlags()) have one home,
// squad/runes/rune_flags.h; a new gameplay controller clears them, so no rune state carries into
// a new attempt.
#include "platform/core/component.h"
#include "squad/runes/rune_flags.h"

namespace Tavik {

class Rune : public engine::Component {};

}  // namespace Tavik
