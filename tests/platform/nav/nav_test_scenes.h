#pragma once
// Small navigation fixtures: a 20 x 20 m floor (top at y = 0) with optional walls and pens.
#include <memory>
#include <vector>

#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_types.h"

namespace navtest {

// 0.1 m voxels, 32-voxel (3.2 m) tiles, a slim agent.
engine::NavBuildSettings TestSettings();

struct Scene {
  std::vector<engine::NavBuildSource> sources;
  std::vector<engine::NavModifierVolume> volumes;
  std::vector<engine::NavOffMeshLink> links;

  Scene& Floor(float x0 = 0, float z0 = 0, float x1 = 20, float z1 = 20);
  // A 2 m high box from (x0, z0) to (x1, z1) on the floor.
  Scene& Block(float x0, float z0, float x1, float z1);
  // A wall along x = 10 from z = 0 to z = 16, leaving a gap from 16 to 20.
  Scene& WallWithGap();
  // A closed square pen of side 4 around (15, 5), walls 0.4 thick.
  Scene& Pen();
  std::shared_ptr<const engine::NavSourceSnapshot> Snapshot(int agentTypeId = 0) const;
};

}  // namespace navtest
