#pragma once
// Navigation build data: settings, build sources, modifier volumes, off-mesh links.
//
// Usage
//   Everything here is plain data. A navigation surface (nav_surface.h) builds its tiles
//   from a NavSourceSnapshot: the sources are copied (meshes shared, never copied) on the
//   main thread when a rebuild is requested and are then read, never written, by the
//   worker threads. Positions are world space, y up.
//
// Areas
//   Areas 0..15 (kNavMaxAreas). Area 0 is walkable, area 1 (kNavAreaNotWalkable) removes the
//   ground from the mesh, area 2 is the jump area. An agent's or a query's area mask has bit
//   (1 << area) for each area it may walk on.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

constexpr int kNavAreaWalkable = 0;
constexpr int kNavAreaNotWalkable = 1;
constexpr int kNavAreaJump = 2;
constexpr int kNavMaxAreas = 16;
constexpr uint32_t kNavAllAreas = 0xFFFFu;

inline bool NavFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Axis-aligned world box. An "empty" box has min > max.
struct NavBounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};

  static NavBounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  void Encapsulate(const glm::vec3& p) { min = glm::min(min, p); max = glm::max(max, p); }
  void Encapsulate(const NavBounds& b) {
    if (b.Empty()) return;
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
  }
  // Overlap on the ground plane (x and z) only; touching edges count as overlap.
  bool OverlapsXZ(const NavBounds& b) const {
    return !(b.min.x > max.x || b.max.x < min.x || b.min.z > max.z || b.max.z < min.z);
  }
  bool Overlaps(const NavBounds& b) const { return OverlapsXZ(b) && !(b.min.y > max.y || b.max.y < min.y); }
};

// How a tile's polygons are grouped into regions before tracing contours.
enum class NavPartition : uint8_t { Watershed, Monotone, Layers };

// The agent type a surface is built for, and the voxel settings of the build.
struct NavBuildSettings {
  int agentTypeId = 0;
  float agentRadius = 0.5f;   // metres: the mesh keeps this far from walls
  float agentHeight = 2.0f;   // metres: clearance needed under ceilings
  float agentClimb = 0.4f;    // metres: highest step an agent walks up
  float agentSlope = 45.0f;   // degrees: steepest walkable slope
  float voxelSize = 0.1667f;  // metres: horizontal voxel side
  float voxelHeight = 0.0f;   // metres: vertical voxel side; 0 = half the voxel size
  int tileSize = 256;         // voxels per tile side
  int defaultArea = kNavAreaWalkable;
  float minRegionArea = 2.0f;  // square metres: smaller islands are dropped
  NavPartition partition = NavPartition::Watershed;
  bool buildHeightMesh = false;  // finer detail heights (slower builds)
  int maxTiles = 4096;           // capacity of the tile grid (rounded to a power of two)

  float TileWorldSize() const { return voxelSize * float(tileSize); }
  float CellHeight() const { return voxelHeight > 0.0f ? voxelHeight : voxelSize * 0.5f; }
};

// Which agent types a source or volume applies to.
struct NavAgentTypeFilter {
  bool all = true;
  std::vector<int> agentTypeIds;  // used when !all
  bool Applies(int agentTypeId) const {
    if (all) return true;
    for (int id : agentTypeIds)
      if (id == agentTypeId) return true;
    return false;
  }
};

// Shared, immutable triangle list in a local frame. Make one with NavTriangleMesh::Create.
struct NavTriangleMesh {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;  // triangle list
  NavBounds localBounds;

  // Validates the indices (out-of-range triangles are dropped) and computes the bounds.
  static std::shared_ptr<const NavTriangleMesh> Create(std::vector<glm::vec3> vertices,
                                                       std::vector<uint32_t> indices);
};

enum class NavSourceShape : uint8_t { Mesh, Box };

// One piece of build geometry. Triangles count as ground whichever way they are wound.
// Upright boxes (turned about y only) are solid; mesh sources and tilted boxes are surfaces.
struct NavBuildSource {
  NavSourceShape shape = NavSourceShape::Box;
  glm::mat4 transform{1.0f};  // local -> world
  std::shared_ptr<const NavTriangleMesh> mesh;  // Mesh shape
  glm::vec3 size{1.0f};       // Box shape: full size in the local frame, centred on the origin
  int area = kNavAreaWalkable;
  bool ignoreFromBuild = false;
  NavAgentTypeFilter agentTypes;

  static NavBuildSource Box(const glm::mat4& transform, const glm::vec3& size, int area = kNavAreaWalkable);
  static NavBuildSource Box(const glm::vec3& center, const glm::vec3& size, int area = kNavAreaWalkable);
  static NavBuildSource Mesh(std::shared_ptr<const NavTriangleMesh> mesh, const glm::mat4& transform,
                             int area = kNavAreaWalkable);
  NavBounds WorldBounds() const;
};

// Overrides the area of all ground inside a (possibly turned) box.
struct NavModifierVolume {
  glm::mat4 transform{1.0f};  // local -> world; the box is centred on `center` in that frame
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  int area = kNavAreaNotWalkable;
  NavAgentTypeFilter agentTypes;
  NavBounds WorldBounds() const;
};

// A link between two points of the mesh that agents may take (teleports, jumps).
// Detour joins a link only when its two ends lie in the same or in neighbouring tiles;
// for longer jumps move the agent with Warp instead.
struct NavOffMeshLink {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float radius = 0.5f;      // how far from the mesh the ends may lie
  bool bidirectional = true;
  int area = kNavAreaJump;
  uint32_t userId = 0;
  NavAgentTypeFilter agentTypes;
};

// Everything a tile build reads. Immutable once made; shared by the jobs of a rebuild.
struct NavSourceSnapshot {
  std::vector<NavBuildSource> sources;   // ignored and filtered-out sources already removed
  std::vector<NavBounds> sourceBounds;   // world bounds, parallel to sources
  std::vector<NavModifierVolume> volumes;
  std::vector<NavBounds> volumeBounds;
  std::vector<NavOffMeshLink> links;
  NavBounds bounds;                      // union of all source bounds

  // Keeps what applies to `agentTypeId` and precomputes the world bounds. Pass the sources
  // as an rvalue (std::move) to avoid copying them.
  static std::shared_ptr<const NavSourceSnapshot> Make(std::vector<NavBuildSource> sources,
                                                       const std::vector<NavModifierVolume>& volumes,
                                                       const std::vector<NavOffMeshLink>& links,
                                                       int agentTypeId);
};

}  // namespace engine
