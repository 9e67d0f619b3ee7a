/*
 * Turns a source snapshot into the Detour data of one grid tile, and hashes the inputs of that
 * tile so that callers can tell whether a rebuild would change anything. BuildNavTile runs the
 * Recast stages in order: rasterise, filter, erode, mark areas, split into regions, trace
 * contours, make polygons, then pack them with the links. The hash and the build select sources,
 * volumes and links with the same bounds and tests, and must stay in step. Neither touches shared
 * state; everything comes from the arguments.
 */
#include "platform/nav/nav_tile_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

// The bit budget in NavMaxPolysPerTile assumes this size.
static_assert(sizeof(dtPolyRef) == 4, "the navigation layer is built for 32-bit polygon references");

// Tile buffers come from Detour's allocator in dtCreateNavMeshData, so they must go back through
// dtFree and not delete.
void NavTileData::Free::operator()(unsigned char* p) const { dtFree(p); }

// Floor rather than truncation, so that tiles left of the origin work: -0.5 with tiles of 10 gives
// -1, where a plain cast would give 0 and merge two tiles.
int NavTileCoord(float world, float tileWorldSize) { return int(std::floor(world / tileWorldSize)); }

// Both ends of the result are inclusive. With tiles of 10, bounds from 5 to 20 give tiles 0 to 1,
// since 20 is only the edge of tile 2.
void NavTileRange(const NavBounds& bounds, float tileWorldSize, glm::ivec2& outMin, glm::ivec2& outMax) {
  outMin = {NavTileCoord(bounds.min.x, tileWorldSize), NavTileCoord(bounds.min.z, tileWorldSize)};
  outMax = {NavTileCoord(bounds.max.x, tileWorldSize), NavTileCoord(bounds.max.z, tileWorldSize)};
  // A bound exactly on a tile edge does not pull in the tile beyond it.
  if (bounds.max.x > bounds.min.x && float(outMax.x) * tileWorldSize == bounds.max.x) --outMax.x;
  // The test for max above min keeps flat bounds on an edge: from 20 to 20 stays tile 2 instead of
  // becoming the empty range 2 to 1.
  if (bounds.max.z > bounds.min.z && float(outMax.y) * tileWorldSize == bounds.max.z) --outMax.y;
}

NavBounds NavTileBounds(const NavBuildSettings& settings, int tx, int tz) {
  const float w = settings.TileWorldSize();
  // The huge height range stands for no limit; tiles divide only x and z.
  return NavBounds{{tx * w, -1e30f, tz * w}, {(tx + 1) * w, 1e30f, (tz + 1) * w}};
}

namespace {

// Smallest r with 2^r at least v: 1 gives 0, 1000 gives 10.
int Log2Ceil(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

}  // namespace

int NavMaxPolysPerTile(const NavBuildSettings& settings) {
  // 32-bit references: salt (>= 10 bits) + tile bits + poly bits.
  const int tileBits = Log2Ceil(unsigned(std::max(1, settings.maxTiles)));
  // 32 bits less 10 for the salt leaves 22 to share. With maxTiles 1024 the tile index takes 10,
  // leaving 12 bits or 4096 polygons; more tiles mean fewer polygons in each.
  const int polyBits = std::max(0, 22 - tileBits);
  return 1 << polyBits;
}

namespace {

// The deleters let every early return in BuildNavTile release its Recast objects through the
// matching free function.
struct HfDel { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct ChfDel { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct CsetDel { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PmeshDel { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DmeshDel { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Areas are stored one higher because Recast's null area is 0, which would otherwise swallow area
// 0. BuildNavTile subtracts the one again when it sets polygon flags.
unsigned char RecastArea(int area) {
  if (area == kNavAreaNotWalkable || area < 0 || area >= kNavMaxAreas) return RC_NULL_AREA;
  return (unsigned char)(area + 1);
}

// Box corners in the local frame; every face but the bottom (the ground below it is
// covered by the side walls and the top, and a bottom face would leave a floor inside).
const int kBoxTris[10][3] = {{2, 6, 7}, {2, 7, 3},                              // top (+y)
                             {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},        // -x, +x
                             {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};       // -z, +z

void AddTriangles(const std::vector<glm::vec3>& world, const std::vector<int>& tris, int area, float cosSlope,
                  std::vector<float>& outVerts, std::vector<int>& outTris, std::vector<unsigned char>& outAreas) {
  // Indices in tris count from this mesh's first vertex; the base shifts them into the shared
  // vertex array.
  const int base = int(outVerts.size() / 3);
  for (const glm::vec3& v : world) outVerts.insert(outVerts.end(), {v.x, v.y, v.z});
  const unsigned char ra = RecastArea(area);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec3& a = world[tris[i]];
    const glm::vec3& b = world[tris[i + 1]];
    const glm::vec3& c = world[tris[i + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Written as a negation so that a NaN length is skipped too.
    if (!(len > 1e-12f)) continue;  // degenerate or not finite
    // Compares the normal's tilt without dividing by its length. The absolute value makes winding
    // irrelevant, so meshes wound either way get the same walkable faces.
    const bool walkable = std::fabs(n.y) >= cosSlope * len;
    outTris.insert(outTris.end(), {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
    // Steep triangles are kept with the null area, since they still block the way as walls.
    outAreas.push_back(walkable ? ra : RC_NULL_AREA);
  }
}

// Convex hull on the ground plane (monotone chain), counter-clockwise seen from above.
std::vector<glm::vec2> HullXZ(std::vector<glm::vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> h(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // Second chain, walked backwards. The bound t keeps it from popping points of the first chain.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The last point repeats the first and is dropped.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

}  // namespace

namespace {

// FNV-1a over raw bytes; floats are hashed by their bits (so -0 and 0 differ: that only costs a build).
struct InputHasher {
  // Two runs over equal bytes in equal order give equal hashes, so the order of the calls is part
  // of the result.
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Only for types without padding, whose bytes could differ between equal values.
  template <class T>
  void Value(const T& v) { Bytes(&v, sizeof(T)); }
  void Vec(const glm::vec3& v) { Value(v.x); Value(v.y); Value(v.z); }
  void Mat(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) Value(m[c][r]);
  }
};

// The world box a tile is rasterised from: the tile grown by its border.
NavBounds GrownTileBounds(const NavBuildSettings& s, int tx, int tz, int borderVoxels) {
  const float tw = s.TileWorldSize();
  const float border = float(borderVoxels) * s.voxelSize;
  return NavBounds{{tx * tw - border, -1e30f, tz * tw - border}, {(tx + 1) * tw + border, 1e30f, (tz + 1) * tw + border}};
}

// The radius is rounded up to voxels exactly as for walkableRadius in BuildNavTile, so erosion
// near the tile edge sees the same ground as the neighbour does; three voxels are spare. Radius
// 0.5 at voxel size 0.25 gives 2 + 3 = 5. The small subtraction stops a quotient a hair above a
// whole number from adding a voxel.
int BorderVoxels(const NavBuildSettings& s) {
  return std::max(0, int(std::ceil(s.agentRadius / s.voxelSize - 1e-4f))) + 3;
}

}  // namespace

float NavTileBorder(const NavBuildSettings& s) {
  if (!(s.voxelSize > 0.0f)) return 0.0f;
  return float(BorderVoxels(s)) * s.voxelSize;
}

// Never returns 0, because the surface reads 0 as an unknown input. Whatever BuildNavTile reads
// must be mixed in here as well, or a change to it would leave the old tile standing as up to
// date.
uint64_t NavTileInputHash(const NavBuildSettings& s, const NavSourceSnapshot& snap, int tx, int tz) {
  InputHasher h;
  h.Value(tx);
  h.Value(tz);
  h.Value(s.agentTypeId);
  h.Value(s.agentRadius);
  h.Value(s.agentHeight);
  h.Value(s.agentClimb);
  h.Value(s.agentSlope);
  h.Value(s.voxelSize);
  h.Value(s.voxelHeight);
  h.Value(s.tileSize);
  h.Value(s.defaultArea);
  h.Value(s.minRegionArea);
  h.Value(s.partition);
  h.Value(s.buildHeightMesh);
  h.Value(s.maxTiles);
  // Stops before the border is computed, which would divide by the voxel size; BuildNavTile
  // refuses these settings too.
  if (!(s.voxelSize > 0.0f) || s.tileSize < 8) return h.h ? h.h : 1;
  const NavBounds grown = GrownTileBounds(s, tx, tz, BorderVoxels(s));
  // Sources are numbered among those reaching the tile (in snapshot order), not by their place
  // in the whole snapshot: a source added elsewhere does not change this tile's input.
  uint32_t marker = 0x5352u;  // sources
  // The markers separate the sections, so the end of one list cannot be mistaken for the start of
  // the next.
  h.Value(marker);
  uint64_t ordinal = 0;
  for (size_t i = 0; i < snap.sources.size(); ++i) {
    const NavBounds& b = snap.sourceBounds[i];
    if (!b.OverlapsXZ(grown)) continue;
    const NavBuildSource& src = snap.sources[i];
    // Order counts as well as content: swapping two sources that reach the tile changes the hash.
    h.Value(ordinal++);
    h.Vec(b.min);
    h.Vec(b.max);
    h.Value(src.shape);
    h.Mat(src.transform);
    h.Value(src.area);
    if (src.shape == NavSourceShape::Box) {
      h.Vec(src.size);
    } else if (src.mesh) {
      // The counts come before the data so that bytes cannot move between vertices and indices
      // unnoticed. The contents are hashed, not the pointer, so a new mesh object with equal data
      // still matches; the price is reading the whole mesh for each tile it reaches.
      h.Value(uint64_t(src.mesh->vertices.size()));
      h.Bytes(src.mesh->vertices.data(), src.mesh->vertices.size() * sizeof(glm::vec3));
      h.Value(uint64_t(src.mesh->indices.size()));
      h.Bytes(src.mesh->indices.data(), src.mesh->indices.size() * sizeof(uint32_t));
    }
  }
  marker = 0x564fu;  // volumes
  h.Value(marker);
  ordinal = 0;
  // Volumes overlapping the border count too, as they are marked there during the build.
  for (size_t i = 0; i < snap.volumes.size(); ++i) {
    if (!snap.volumeBounds[i].OverlapsXZ(grown)) continue;
    const NavModifierVolume& v = snap.volumes[i];
    h.Value(ordinal++);
    h.Mat(v.transform);
    h.Vec(v.center);
    h.Vec(v.size);
    h.Value(v.area);
  }
  marker = 0x4c4bu;  // links starting in the tile
  h.Value(marker);
  const NavBounds tileBox = NavTileBounds(s, tx, tz);
  for (const NavOffMeshLink& l : snap.links) {
    // Half-open like the tile grid: with tiles of 10, a link starting at x = 10 belongs to tile 1
    // and not to tile 0, so no link is built twice.
    if (l.start.x < tileBox.min.x || l.start.x >= tileBox.max.x || l.start.z < tileBox.min.z ||
        l.start.z >= tileBox.max.z)
      continue;
    h.Vec(l.start);
    h.Vec(l.end);
    h.Value(l.radius);
    h.Value(l.bidirectional);
    h.Value(l.area);
    h.Value(l.userId);
  }
  return h.h ? h.h : 1;
}

// There are three outcomes: data with its hash, an error text, or neither of them, which means a
// valid tile with nothing to walk on. Callers have to tell the last two apart.
NavTileData BuildNavTile(const NavBuildSettings& s, const NavSourceSnapshot& snap, int tx, int tz) {
  NavTileData out;
  const float cs = s.voxelSize;
  const float ch = s.CellHeight();
  if (!(cs > 0.0f) || !(ch > 0.0f) || s.tileSize < 8) {
    out.error = "invalid voxel or tile size";
    return out;
  }

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height rounds up and climb rounds down, so voxels never make the agent seem smaller or more
  // able than it is. With cells of 0.25, height 1.8 gives 8 and climb 0.4 gives 1. Recast requires
  // at least 3 for the height.
  cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / ch)));
  cfg.walkableClimb = std::max(0, int(std::floor(s.agentClimb / ch)));
  cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cs - 1e-4f)));
  // Recast wants this in voxels: 12 world units at voxel size 0.25 are 48.
  cfg.maxEdgeLen = int(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // The setting is a world area and is turned into a voxel count: 2 at voxel size 0.25 gives 32.
  cfg.minRegionArea = int(std::max(0.0f, s.minRegionArea) / (cs * cs));
  // Already a count of voxels, so the world area it covers shrinks with the voxel size.
  cfg.mergeRegionArea = int(20.0f * 20.0f);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = BorderVoxels(s);
  // The border lies on both sides: tile size 64 with border 5 rasterises 74 by 74 cells.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // A world distance. The height mesh samples every 6 voxels instead of every 24 and so follows
  // uneven ground more closely.
  cfg.detailSampleDist = s.buildHeightMesh ? cs * 6.0f : cs * 24.0f;
  cfg.detailSampleMaxError = ch * 1.0f;

  const NavBounds grown = GrownTileBounds(s, tx, tz, cfg.borderSize);

  // Gather the geometry overlapping the tile and its border.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  float ymin = 1e30f, ymax = -1e30f;
  const float cosSlope = std::cos(glm::radians(std::clamp(s.agentSlope, 0.0f, 90.0f)));
  std::vector<glm::vec3> world;
  std::vector<int> localTris;
  for (size_t i = 0; i < snap.sources.size(); ++i) {
    // sourceBounds runs parallel to sources, with one entry for each at the same index.
    const NavBounds& b = snap.sourceBounds[i];
    if (!b.OverlapsXZ(grown)) continue;
    const NavBuildSource& src = snap.sources[i];
    world.clear();
    localTris.clear();
    if (src.shape == NavSourceShape::Box) {
      const glm::vec3 h = src.size * 0.5f;
      for (int c = 0; c < 8; ++c) {
        // Bits 0, 1 and 2 of the corner number pick the x, y and z side, which is the numbering
        // kBoxTris relies on: corner 6 is -x, +y, +z.
        glm::vec3 p((c & 1) ? h.x : -h.x, (c & 2) ? h.y : -h.y, (c & 4) ? h.z : -h.z);
        world.push_back(glm::vec3(src.transform * glm::vec4(p, 1.0f)));
      }
      for (const auto& t : kBoxTris) localTris.insert(localTris.end(), {t[0], t[1], t[2]});
    } else {
      for (const glm::vec3& v : src.mesh->vertices) world.push_back(glm::vec3(src.transform * glm::vec4(v, 1.0f)));
      localTris.assign(src.mesh->indices.begin(), src.mesh->indices.end());
    }
    AddTriangles(world, localTris, src.area, cosSlope, verts, tris, areas);
    // Takes the bounds of the whole source, even where only part of it reaches the tile.
    ymin = std::min(ymin, b.min.y);
    ymax = std::max(ymax, b.max.y);
  }
  // Must come before the height range is used, which still holds its start values when no source
  // reached the tile.
  if (tris.empty()) return out;  // nothing here: an empty tile

  cfg.bmin[0] = grown.min.x;
  // One cell of room below the lowest geometry, and the agent's height above the highest.
  cfg.bmin[1] = ymin - ch;
  cfg.bmin[2] = grown.min.z;
  cfg.bmax[0] = grown.max.x;
  cfg.bmax[1] = ymax + s.agentHeight;
  cfg.bmax[2] = grown.max.z;

  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HfDel> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    out.error = "heightfield allocation failed";
    return out;
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), areas.data(),
                            int(areas.size()), *hf, cfg.walkableClimb)) {
    out.error = "rasterisation failed";
    return out;
  }
  // Upright boxes are solid: fill their columns so no floor is left inside them.
  for (size_t i = 0; i < snap.sources.size(); ++i) {
    const NavBuildSource& src = snap.sources[i];
    const NavBounds& b = snap.sourceBounds[i];
    if (src.shape != NavSourceShape::Box || !b.OverlapsXZ(grown)) continue;
    const glm::vec3 up = glm::normalize(glm::vec3(src.transform[1]));
    // Allows a tilt of about 2.5 degrees. The negated test also rejects a NaN axis, as a box
    // scaled to zero gives.
    if (!(up.y > 0.999f)) continue;  // tilted boxes keep their faces only
    std::vector<glm::vec2> pts;
    const glm::vec3 h = src.size * 0.5f;
    for (int c = 0; c < 8; ++c) {
      glm::vec3 p((c & 1) ? h.x : -h.x, (c & 2) ? h.y : -h.y, (c & 4) ? h.z : -h.z);
      glm::vec3 w(src.transform * glm::vec4(p, 1.0f));
      pts.emplace_back(w.x, w.z);
    }
    const std::vector<glm::vec2> hull = HullXZ(pts);
    if (hull.size() < 3) continue;
    // Cell range of the box, clipped to the heightfield, since a large box may reach far past this
    // tile.
    const int x0 = std::max(0, int(std::floor((b.min.x - cfg.bmin[0]) / cs)));
    const int x1 = std::min(cfg.width - 1, int(std::floor((b.max.x - cfg.bmin[0]) / cs)));
    const int z0 = std::max(0, int(std::floor((b.min.z - cfg.bmin[2]) / cs)));
    const int z1 = std::min(cfg.height - 1, int(std::floor((b.max.z - cfg.bmin[2]) / cs)));
    const int smin = std::clamp(int(std::floor((b.min.y - cfg.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
    // Ends where the top face's span ends (rounded up, as Recast rasterises), so the two
    // merge and the top's walkable area wins.
    const int smax = std::clamp(int(std::ceil((b.max.y - cfg.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
    if (smax <= smin) continue;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        // A cell is filled when its centre lies in the hull; cells the box only grazes keep just
        // the spans of its faces.
        const glm::vec2 c(cfg.bmin[0] + (x + 0.5f) * cs, cfg.bmin[2] + (z + 0.5f) * cs);
        bool inside = true;
        for (size_t k = 0; k < hull.size() && inside; ++k) {
          const glm::vec2 a = hull[k], e = hull[(k + 1) % hull.size()] - a;
          // The hull's winding puts its inside on the left of every edge, hence the sign; a centre
          // exactly on an edge counts as inside.
          inside = e.x * (c.y - a.y) - e.y * (c.x - a.x) >= 0.0f;
        }
        if (inside) rcAddSpan(&ctx, *hf, x, z, (unsigned short)smin, (unsigned short)smax, RC_NULL_AREA, cfg.walkableClimb);
      }
    }
  }
  // The filters need the finished columns, and must run before the compact heightfield, which
  // takes over only spans that are still walkable.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, ChfDel> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    out.error = "compact heightfield failed";
    return out;
  }
  // The compact form holds all that later stages need, so the larger heightfield is freed early to
  // limit peak memory.
  hf.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    out.error = "erosion failed";
    return out;
  }
  // Marked after erosion, so a volume's edge falls where it was placed, without a margin of the
  // agent's radius. Recast leaves null cells alone, so a volume cannot make blocked ground
  // walkable; where volumes overlap, the later one wins unless an earlier one removed the ground.
  for (size_t i = 0; i < snap.volumes.size(); ++i) {
    if (!snap.volumeBounds[i].OverlapsXZ(grown)) continue;
    const NavModifierVolume& v = snap.volumes[i];
    std::vector<glm::vec2> pts;
    float hmin = 1e30f, hmax = -1e30f;
    for (int c = 0; c < 8; ++c) {
      glm::vec3 p = v.center + v.size * 0.5f * glm::vec3((c & 1) ? 1 : -1, (c & 2) ? 1 : -1, (c & 4) ? 1 : -1);
      glm::vec3 w(v.transform * glm::vec4(p, 1.0f));
      pts.emplace_back(w.x, w.z);
      // Only the lowest and highest corner count, so a tilted volume acts as an upright prism over
      // its outline.
      hmin = std::min(hmin, w.y);
      hmax = std::max(hmax, w.y);
    }
    std::vector<glm::vec2> hull = HullXZ(pts);
    if (hull.size() < 3) continue;
    std::vector<float> poly;
    for (const glm::vec2& p : hull) poly.insert(poly.end(), {p.x, 0.0f, p.y});
    rcMarkConvexPolyArea(&ctx, poly.data(), int(hull.size()), hmin, hmax, RecastArea(v.area), *chf);
  }

  bool ok = true;
  // Watershed needs the distance field first; the other two partitions work without it.
  switch (s.partition) {
    case NavPartition::Watershed:
      ok = rcBuildDistanceField(&ctx, *chf) &&
           rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      ok = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      ok = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!ok) {
    out.error = "region partition failed";
    return out;
  }
  std::unique_ptr<rcContourSet, CsetDel> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    out.error = "contours failed";
    return out;
  }
  // No region survived, so the tile is empty, which is not an error.
  if (cset->nconts == 0) return out;
  std::unique_ptr<rcPolyMesh, PmeshDel> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    out.error = "polygon mesh failed";
    return out;
  }
  std::unique_ptr<rcPolyMeshDetail, DmeshDel> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    out.error = "detail mesh failed";
    return out;
  }
  // Kept until here because the detail mesh samples heights from the compact heightfield.
  chf.reset();
  cset.reset();
  // Detour refuses to create data without polygons, so this case has to leave before it would turn
  // into an error.
  if (pmesh->npolys == 0) return out;
  // A polygon index beyond the limit would not fit into its bits of the reference.
  if (pmesh->npolys > NavMaxPolysPerTile(s)) {
    out.error = "tile has more polygons than the tile grid leaves room for";
    return out;
  }
  // Vertex indices are 16 bits wide.
  if (pmesh->nverts >= 0xffff) {
    out.error = "tile has too many vertices";
    return out;
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    const unsigned char a = pmesh->areas[i];
    // Reverses the shift made by RecastArea. Flags of 0 match no include mask of a Detour filter,
    // so such a polygon is never entered.
    pmesh->flags[i] = (a == RC_NULL_AREA || a > kNavMaxAreas) ? 0 : NavAreaFlag(a - 1);
  }

  // Off-mesh links starting in this tile (Detour keeps each link in the tile of its start).
  std::vector<float> conVerts, conRad;
  std::vector<unsigned short> conFlags;
  std::vector<unsigned char> conAreas, conDir;
  std::vector<unsigned int> conIds;
  const NavBounds tileBox = NavTileBounds(s, tx, tz);
  for (const NavOffMeshLink& l : snap.links) {
    if (l.start.x < tileBox.min.x || l.start.x >= tileBox.max.x || l.start.z < tileBox.min.z ||
        l.start.z >= tileBox.max.z)
      continue;
    const unsigned char ra = RecastArea(l.area);
    // A link with an unwalkable or out-of-range area is left out instead of being stored as
    // unusable.
    if (ra == RC_NULL_AREA) continue;
    // Six floats for each link, start then end; the other arrays hold one entry each and must grow
    // together with this one.
    conVerts.insert(conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    conRad.push_back(std::max(0.01f, l.radius));
    conFlags.push_back(NavAreaFlag(l.area));
    conAreas.push_back(ra);
    conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    conIds.push_back(l.userId);
  }

  // The parameters only borrow pointers into the meshes and vectors above, which must live until
  // dtCreateNavMeshData has copied them into its own buffer.
  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  p.offMeshConVerts = conVerts.data();
  p.offMeshConRad = conRad.data();
  p.offMeshConFlags = conFlags.data();
  p.offMeshConAreas = conAreas.data();
  p.offMeshConDir = conDir.data();
  p.offMeshConUserID = conIds.data();
  p.offMeshConCount = int(conRad.size());
  // These three are in world units, unlike the voxel counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  // Detour's second tile axis is the world's z.
  p.tileY = tz;
  p.tileLayer = 0;
  // The polygon mesh's bounds no longer include the border, so they match the tile itself.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    out.error = "tile data creation failed";
    return out;
  }
  // Ownership passes to the result, whose deleter frees the buffer.
  out.data.reset(data);
  out.size = size;
  out.polyCount = pmesh->npolys;
  // Hash of the finished bytes, not of the input: different inputs can still give equal tiles,
  // which then need no swap.
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  // 0 is reserved for a place without a tile.
  out.hash = h ? h : 1;
  return out;
}

}  // namespace engine
