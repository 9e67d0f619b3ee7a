#pragma once
// Content checks that need a level actually built: run by the game's --validate-content.
//
//   engine::ContentStatus status;
//   Tavik::ValidateLevels(content, status);      // every level the level list names
//   Tavik::ValidateSquadGroup(content, "BabyGroup", status);
//
// ValidateLevels builds each level template the list "Levels/LevelsList" names (entries that name
// no template are the level list check's to report) in its own scratch world, under the navigation surface of a freshly loaded "Gameplay"
// scene that is never stepped, with the boot scene's AssetManager copied in. The level's field
// sets itself up (finish, strip, grass, full navigation build) exactly as in play. Then:
//   - a level with no active blue squad unit is an error (nobody could play it);
//   - when the built level has a navigation mesh, its first blue unit must stand within 0.3 of
//     it (on the start cut), else the squad could never move;
//   - a Gameplay navigation surface that erodes by a unit's cut reach (0.5) or more is an
//     error: the squad could not walk into the grass it cuts;
//   - the finish vehicle's boarding point (Ship.PosInside) must lie within 0.05 of the built
//     navigation mesh, else the units could never board; the error names the file and the
//     Ship's object path; when the built level has no navigation mesh at all before play (its
//     walkable ground comes with the grass in play) this is a warning that nothing was checked;
//   - a field set-up problem (missing finish template, strip, grass skin...) is reported too.
//   - the enemies' vision sectors and guard routes (enemies/guards/guard_validation.h).
// A missing "Gameplay" scene is one error and no level is built.
// ValidateSquadGroup: the squad group template must hold at least one squad unit.
// Both only add to `ioStatus`; nothing is thrown. They replace the process-wide singletons of
// the screens while they run (Gameplay, AssetManager), so call them outside a running game.
#include <string>

#include "platform/data/content.h"
#include "platform/data/content_error.h"

namespace Tavik {

// The largest distance from the boarding point to the navigation mesh that still counts as on it.
inline constexpr float kBoardingPointTolerance = 0.05f;
// How far from the walkable ground of set-up the squad's first unit may stand (its agent snaps on).
inline constexpr float kStartGroundTolerance = 0.3f;
// How far ahead of its position a squad unit's cut reaches (0.1 ahead, radius 0.4).
inline constexpr float kUnitCutReach = 0.5f;

void ValidateLevels(engine::Content& content, engine::ContentStatus& ioStatus);
// One level template (its resource id).
void ValidateLevel(engine::Content& content, const std::string& levelId, engine::ContentStatus& ioStatus);
void ValidateSquadGroup(engine::Content& content, const std::string& groupId, engine::ContentStatus& ioStatus);

}  // namespace Tavik
