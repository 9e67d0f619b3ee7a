#pragma once
// Builds one navigation tile with Recast and packs it as Detour tile data.
//
// Usage
//   NavTileData tile = BuildNavTile(settings, *snapshot, tx, tz);
//   Thread-safe: reads only its arguments, so any worker thread may call it.
//   Tile (tx, tz) covers x in [tx*w, (tx+1)*w), z in [tz*w, (tz+1)*w), w = settings.TileWorldSize().
//   The tile is rasterised from every source overlapping the tile grown by its border
//   (agent radius + 3 voxels), so neighbouring tiles built at different times meet without seams.
//   Cost: roughly 0.2-2 ms for a 40-voxel tile of flat ground on one core.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/nav/nav_types.h"

namespace engine {

// Detour tile data (allocated with dtAlloc). Empty when the tile holds no walkable ground.
struct NavTileData {
  struct Free { void operator()(unsigned char* p) const; };
  std::unique_ptr<unsigned char, Free> data;
  int size = 0;
  uint64_t hash = 0;   // FNV-1a of the tile bytes; 0 for an empty tile
  int polyCount = 0;
  std::string error;   // set when the build failed (the tile is then empty)
  bool Empty() const { return size == 0; }
};

// Tile coordinates of a world position.
int NavTileCoord(float world, float tileWorldSize);

// The tile range [outMin, outMax] (inclusive) whose tiles overlap the bounds on x and z.
void NavTileRange(const NavBounds& bounds, float tileWorldSize, glm::ivec2& outMin, glm::ivec2& outMax);

NavBounds NavTileBounds(const NavBuildSettings& settings, int tx, int tz);

// How far beyond its edges a tile reads sources (world units): the build border of
// agent radius (rounded up to whole voxels) + 3 voxels. A source change reaches exactly the
// tiles whose edges lie within this distance of it.
float NavTileBorder(const NavBuildSettings& settings);

// Max polygons per tile the 32-bit polygon references leave room for, given settings.maxTiles.
int NavMaxPolysPerTile(const NavBuildSettings& settings);

NavTileData BuildNavTile(const NavBuildSettings& settings, const NavSourceSnapshot& snapshot, int tx, int tz);

// A hash of everything BuildNavTile reads for tile (tx, tz): the build settings, and in order the
// sources, modifier volumes and links that reach the tile (plus its border), mesh contents
// included. Equal hashes mean the tile builds to the same bytes, so a rebuild can be skipped.
// Never 0. Thread-safe; far cheaper than a build (no rasterising).
uint64_t NavTileInputHash(const NavBuildSettings& settings, const NavSourceSnapshot& snapshot, int tx, int tz);

// Detour polygon flags of an area, and the area of a polygon.
inline uint16_t NavAreaFlag(int area) { return uint16_t(1u << (area & (kNavMaxAreas - 1))); }

}  // namespace engine
