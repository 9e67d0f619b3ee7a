#pragma once
// The game's process-wide state: singletons, the SDK stand-ins' records and settings, the boot
// flags, the level list, the last attempt's statics, the grass field's navigation statics.
//
//   Tavik::ResetGameProcessState();   // before a boot, and after it ends
//
// A real run boots once per process and never needs this. Tools and tests that boot the game
// several times in one process (the playthrough bot, the real-game tests) call it before and
// after each boot, so every boot starts like a fresh game. Main thread only, with no world alive.
// The SDK settings go back to their defaults: set their event folder again afterwards.
namespace Tavik {

void ResetGameProcessState();

}  // namespace Tavik
