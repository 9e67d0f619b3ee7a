#pragma once
// NavMeshSurface: the component that owns a navigation surface and collects its build sources
// from the scene.
//
// Usage
//   auto& s = root.AddComponent<engine::NavMeshSurface>();
//   s.layerMask = ~0u; s.voxelSize = 0.05f; s.tileSize = 40; s.overrideVoxelSize = s.overrideTileSize = true;
//   s.BuildNavMesh();                         // synchronous, sources under this object
//   s.UpdateNavMeshRegion(modifiers, bounds, groupRoot);   // asynchronous, tiles in bounds only
//   s.UpdateNavMesh();                        // asynchronous, the whole surface
//
// Collection (CollectNavSources) visits active objects under a root (or every loaded scene for
// CollectObjects::All) whose layer is in layerMask, and takes:
//   - render meshes (NavCollectGeometry::RenderMeshes): every MeshFilter's shared mesh
//     (when the render scene library is built in);
//   - physics colliders (NavCollectGeometry::PhysicsColliders): enabled, solid (not trigger)
//     box and mesh colliders; spheres and capsules as their bounding boxes (when the physics
//     components are built in);
//   - every enabled INavSourceProvider component (both geometry kinds);
// each with the surface's default area, then the nearest markup above the object (override
// area, ignore from build). Objects carrying a NavAgent / NavObstacle are left out when
// ignoreNavMeshAgent / ignoreNavMeshObstacle is set. Sources are copied into a snapshot before
// the call returns, so the scene may change at once. Meshes are converted once and cached by
// identity (and vertex count); replace the mesh, rather than editing it in place, to rebuild it.
//
// Modifier volumes and off-mesh links (NavMeshLink) of the surface's agent type are taken from
// under the surface's own root (every scene for CollectObjects::All), also by region updates.
//
// Held sources (NavHeldSources): build geometry that a caller keeps outside the scene tree (many
// small pieces would cost a scene object each to collect) and hands to a build or update as if
// it lay under a holder object: it takes part exactly when an object of the given layer under
// the holder would (the holder active in hierarchy, under the collection root, the layer in the
// mask, no markup above ignoring it), with the area such an object would get.
//
// Lifecycle: OnEnable registers the surface with the NavSystem (agents may join it); OnDisable
// removes it (its agents leave the mesh); OnDestroy cancels queued rebuilds and joins the
// workers. Changing a build setting takes effect at the next BuildNavMesh (a new mesh).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_surface.h"

namespace engine {

class NavSystem;

enum class NavCollectObjects { All, Children };
enum class NavCollectGeometry { RenderMeshes, PhysicsColliders };

struct NavCollectSettings {
  uint32_t layerMask = 0xFFFFFFFFu;
  NavCollectGeometry geometry = NavCollectGeometry::RenderMeshes;
  int defaultArea = kNavAreaWalkable;
  int agentTypeId = 0;
  bool ignoreAgents = true;
  bool ignoreObstacles = true;
};

// Collects build sources under `root` (nullptr: every loaded scene of the current world).
// Main thread. Returns the number of sources appended.
size_t CollectNavSources(GameObject* root, const NavCollectSettings& settings,
                         const std::vector<NavBuildMarkup>& markups, std::vector<NavBuildSource>& out);

// Sources standing in for objects of `layer` under `holder` (see "Held sources" above).
struct NavHeldSources {
  const Transform* holder = nullptr;
  int layer = 0;
  std::vector<NavBuildSource> sources;
};

class NavMeshSurface : public Component {
 public:
  // ---- Settings (content) ----
  int agentTypeID = 0;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  NavCollectObjects collectObjects = NavCollectObjects::Children;
  uint32_t layerMask = 0xFFFFFFFFu;
  NavCollectGeometry useGeometry = NavCollectGeometry::RenderMeshes;
  int defaultArea = kNavAreaWalkable;
  bool ignoreNavMeshAgent = true;
  bool ignoreNavMeshObstacle = true;
  bool overrideTileSize = false;
  int tileSize = 256;
  bool overrideVoxelSize = false;
  float voxelSize = 0.1667f;
  float minRegionArea = 2.0f;
  bool buildHeightMesh = false;

  template <class V>
  void Describe(V& v) {
    v("agentTypeID", agentTypeID);
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("agentClimb", agentClimb);
    v("agentSlope", agentSlope);
    v("collectObjects", collectObjects);
    v("layerMask", layerMask);
    v("useGeometry", useGeometry);
    v("defaultArea", defaultArea);
    v("ignoreNavMeshAgent", ignoreNavMeshAgent);
    v("ignoreNavMeshObstacle", ignoreNavMeshObstacle);
    v("overrideTileSize", overrideTileSize);
    v("tileSize", tileSize);
    v("overrideVoxelSize", overrideVoxelSize);
    v("voxelSize", voxelSize);
    v("minRegionArea", minRegionArea);
    v("buildHeightMesh", buildHeightMesh);
  }

  NavMeshSurface();
  ~NavMeshSurface() override;

  NavBuildSettings BuildSettings() const;
  NavCollectSettings CollectSettings() const;

  // Synchronous full build from the sources collected by the settings (plus `held`, whose
  // sources are moved out). False when a tile failed.
  bool BuildNavMesh(NavHeldSources* held = nullptr);
  // Asynchronous full rebuild; returns the request's sequence number (0 when refused).
  uint32_t UpdateNavMesh(NavHeldSources* held = nullptr);
  // The partial update of a region: markups from the given modifiers (active, enabled, on a
  // layer in the mask, affecting this agent type), sources collected under groupRoot (filtered
  // as the surface's settings say) and the held ones, plus this surface's modifier volumes; only
  // the tiles overlapping `bounds` are rebuilt. Returns the sequence number; nobody needs to
  // wait for it.
  uint32_t UpdateNavMeshRegion(const std::vector<NavMeshModifier*>& modifiers, const NavBounds& bounds,
                               GameObject* groupRoot, NavHeldSources* held = nullptr);
  // Simulated runs: rebuilds land at a fixed one-frame lag (NavSurface::SetFixedApplyLag), also
  // on a runtime mesh made later. Not saved with the component.
  void SetFixedRebuildLag(bool on);

  // The runtime mesh (nullptr before the first build).
  NavSurface* navSurface() const { return surface_.get(); }
  // Changes each time the runtime mesh is replaced (agents re-join).
  uint64_t surfaceSerial() const { return serial_; }
  // The sources of the last collection (for tests and debugging).
  size_t lastSourceCount() const { return lastSourceCount_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const NavSourceSnapshot> Collect(GameObject* root, const std::vector<NavBuildMarkup>& markups,
                                                   NavHeldSources* held);
  // Appends the held sources that take part, with their area.
  void AddHeld(GameObject* root, const std::vector<NavBuildMarkup>& markups, NavHeldSources& held,
               std::vector<NavBuildSource>& out) const;
  std::vector<NavModifierVolume> Volumes() const;
  std::vector<NavOffMeshLink> Links() const;
  bool Covers(const GameObject& object) const;  // under the collection root
  std::vector<NavBuildMarkup> OwnMarkups() const;
  void EnsureSurface();
  void DropSurface();

  NavSystem* system_ = nullptr;
  std::unique_ptr<NavSurface> surface_;
  NavBuildSettings builtSettings_;
  uint64_t serial_ = 0;
  size_t lastSourceCount_ = 0;
  bool fixedLag_ = false;
};

constexpr std::array<const char*, 2> EnumNames(NavCollectObjects) { return {"All", "Children"}; }
constexpr std::array<const char*, 2> EnumNames(NavCollectGeometry) { return {"RenderMeshes", "PhysicsColliders"}; }

}  // namespace engine
