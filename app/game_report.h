#pragma once
// What a run of the real game did, printed at the end of a headless run (and by the window on
// exit): the screens that show, the level and its state, the squad, the finish and the profile.
//
//   Tavik::ReportGame(world, std::cout);
//
// Prints nothing when the world holds no gameplay screen and no screen manager (the Demo scene).
// Lines (each starts with a fixed word so tools and tests can pick them out):
//   screens: Gameplay Home
//   level: Level_001 (profile level 1), state: play, started: yes, ended: no
//   squad: 1 unit(s), leader at (0.0, 3.2), finish at (0.0, 14.0), 10.8 m to go
//   profile: level 2, gems 35
//   outcome: won | lost | playing | not started | won (the reward screen shows) | no level on screen
#include <iosfwd>

namespace engine {
class World;
}

namespace Tavik {
void ReportGame(engine::World& world, std::ostream& out);
}  // namespace Tavik
