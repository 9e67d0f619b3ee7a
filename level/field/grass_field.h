#pragma once
// GrassField: the level's grass, owned by Field, which forwards its grass operations here.
//
// Set-up (Field.Init):
//   GrassField::Nav() = {...};              // the navigation context of the gameplay scene
//   grass.BakeGrass(settings);              // quadtree, tufts, renderers, walkable pieces
//   grass.StartCarve(levelRoot);            // level-placed cuts (no navigation update)
//   grass.UpdateGrassDisplay();             // draws every quarter
//   GrassField::BuildNavMeshNow();          // the synchronous full build
// Play:
//   grass.DoFrame();                        // each frame (PlayState): redraw rule, then latches
//   grass.Carve(pos, 0.4f);                 // cut + clippings + region rebuild around it
//   if (grass.Carve(pos, nullptr)) ...      // cut only; the caller rebuilds:
//   GrassField::UpdateNavRegion(min, max);  // ground-plane box (x, z) of what changed
//
// Redraw rule: a cut only marks quarters outdated. grassDisplayUpdated is cleared by the
// navigation updates (UpdateNavRegion, UpdateNavMesh), and the next DoFrame then rebuilds the
// outdated quarters, each at most once.
//
// Region rebuilds: the rebuilt tiles are those a change reaches: the tiles whose build reads
// anything inside the asked box or inside a block whose walkable piece was switched or
// reshaped since the last navigation update (the field keeps the union of those blocks), i.e.
// the union grown by the tile build border (RebuildBounds). A squad's cut reaches one to four
// tiles. Each tile build reads the sources over the tile plus its border, so the walkable pieces
// are collected over those whole tiles plus the border (CollectBounds): edge tiles are never
// rebuilt without the pieces of their outer half. The pieces are handed to the surface straight
// from the quadtree's leaves, standing in for children of the active holder (no piece object
// moves). The surface applies results in request order and never lets an older rebuild replace
// a newer tile; rebuilds still running when the level goes are cancelled and joined
// (CancelNavRebuilds, the surface's own teardown).
//
// Threads: main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "level/field/grass_block.h"
#include "level/field/grass_skin.h"
#include "platform/core/handle.h"
#include "platform/nav/nav_types.h"

namespace engine {
class GameObject;
class Transform;
class NavMeshSurface;
class NavMeshModifier;
struct NavHeldSources;
}  // namespace engine

namespace Tavik {

class GrassRenderer;
class RectDomain;

class GrassField {
 public:
  // ---- Constants ----------------------------------------------------------------------------
  static constexpr float SPACING = 0.1f;
  static constexpr float SPACING_HALF = 0.05f;
  static constexpr float SPACING_QUARTER = 0.025f;
  static constexpr int COUNT_X = 64;
  static constexpr float BLOCK_WIDTH = 6.4f;
  static constexpr float WIDTH = 4.5f;
  static constexpr float MIN_X = -2.25f;
  static constexpr float MAX_X = 2.25f;

  // ---- Statics (outlive a level) -------------------------------------------------------------
  static bool noGrass;              // a level without grass: nothing is built, cut or drawn
  static bool grassDisplayUpdated;  // false while a redraw is pending; true at start-up

  // A pointer into the gameplay scene that reads as null once its object is destroyed (the
  // scene may go before the context is cleared). Assign and read it like a raw pointer.
  template <class T>
  class SceneRef {
   public:
    SceneRef(T* p = nullptr) { *this = p; }  // NOLINT: converts from a raw pointer
    SceneRef& operator=(T* p);
    T* get() const;
    operator T*() const { return get(); }  // NOLINT
    T* operator->() const { return get(); }

   private:
    T* ptr_ = nullptr;
    engine::ObjectHandle owner_;
  };

  // The gameplay scene's navigation context (set by Field.Init / Gameplay).
  struct NavContext {
    SceneRef<engine::NavMeshSurface> surface;
    SceneRef<engine::Transform> activeWalkable;    // under optimizingNav
    SceneRef<engine::Transform> inactiveWalkable;  // outside it
    SceneRef<engine::GameObject> optimizingNav;    // root of partial rebuilds
    std::vector<engine::NavMeshModifier*> modifiers;
    float tileSize = 0.0f;  // world size of a tile; 0: taken from the surface
    GrassField* field = nullptr;  // the current level's grass
  };
  static NavContext& Nav();

  // ---- Set-up -------------------------------------------------------------------------------
  struct BakeSettings {
    GrassSkin* skin = nullptr;
    int length = 3;                           // root blocks along z (values below 1 become 1)
    engine::GameObject* parent = nullptr;     // the field's object: renderer copies go here
    engine::Transform* inactiveWalkable = nullptr;  // null: Nav().inactiveWalkable
    int walkableLayer = 0;
    // Copies the renderer template under `parent` (must carry or accept a GrassRenderer);
    // null: an object with MeshFilter, MeshRenderer and GrassRenderer is built in code.
    std::function<engine::GameObject*(engine::GameObject& parent)> makeRenderer;
  };
  GrassField() = default;
  ~GrassField();
  GrassField(const GrassField&) = delete;
  GrassField& operator=(const GrassField&) = delete;

  // Builds blocks, tufts and 4 renderers per root. Returns false (logged) without a usable
  // skin (no valid variant) or parent.
  bool BakeGrass(const BakeSettings& settings);
  // The level-placed cuts under `root`: BaseCarve shapes, Carve markers, CarvePoly lines.
  void StartCarve(engine::GameObject& root);
  void UpdateGrassDisplay();
  // The per-frame tick: the redraw rule, then `latchTick` (the latches' touch input).
  void DoFrame();
  std::function<void()> latchTick;  // Field sets it to run Latch.DoFrame on its latches

  // ---- Cuts (all cut nothing and return false with noGrass) ----------------------------------
  // Circle; when anything was cut: clippings at `position`, then UpdateNavRegion(position, radius).
  void Carve(const glm::vec3& position, float radius);
  // 0.4 circle around the position plus the domain when given; no navigation update.
  bool Carve(const glm::vec3& position, const RectDomain* domain);
  // The strip p0-p1 of half-width radius; no navigation update.
  bool Carve(const glm::vec3& p0, const glm::vec3& p1, float radius);
  // Circle plus optional domain (the level-placed markers use it).
  bool CarveCircle(const glm::vec3& position, const RectDomain* domain, float radius);
  // A domain alone (segments).
  bool CarveDomain(const RectDomain& domain);

  // ---- Navigation --------------------------------------------------------------------------
  static void UpdateNavRegion(glm::vec2 min, glm::vec2 max);
  static void UpdateNavRegion(const glm::vec3& position, float radius);
  // The asynchronous rebuild of the whole surface; every switched-on walkable piece takes part
  // (the mown ground stays walkable).
  static void UpdateNavMesh();
  // The synchronous full build of set-up (true when every tile built), every switched-on
  // walkable piece included.
  static bool BuildNavMeshNow();
  // Drops queued region rebuilds and waits for the running ones (level teardown).
  static void CancelNavRebuilds();
  // Waits until every asked rebuild has finished on the workers (they are applied in the
  // frame's navigation step as usual). For benchmarks and tools that time a frame without the
  // workers' share; simulated runs need not call it (the surface's fixed lag keeps them
  // deterministic). Costs the rebuild time on the main thread.
  static void WaitForNavRebuilds();
  // A ground-plane box grown to whole-or-half tile lines with 2.5 tiles of margin, for tile size
  // t (y from -0.5 to 0.5).
  static engine::NavBounds RegionBounds(glm::vec2 min, glm::vec2 max, float t);
  // The bounds whose tiles a region rebuild covers: the box `changed` (x and z) grown by the tile
  // build border, plus a hair so a change touching a tile's border still reaches that tile
  // (y from -0.5 to 0.5).
  static engine::NavBounds RebuildBounds(const engine::NavBounds& changed, float border);
  // Where walkable pieces are collected for those bounds: the tiles they overlap, grown by the
  // tile build border (agent radius + 3 voxels).
  static engine::NavBounds CollectBounds(const engine::NavBounds& region, float tileSize, float border);
  void CollectWalkable(const engine::NavBounds& bounds);
  void CleanUpWalkable();
  // The switched-on pieces meeting `bounds` as sources held under the active holder (empty
  // without one); pieces that CollectWalkable moved are left to the scene collection.
  void AppendWalkable(const engine::NavBounds& bounds, engine::NavHeldSources& out) const;
  // The union of the blocks whose walkable piece changed since the last call (empty if none).
  engine::NavBounds TakeChangedBounds();

  // ---- State -------------------------------------------------------------------------------
  const std::vector<std::unique_ptr<GrassBlock>>& blocks() const { return blocks_; }
  const std::vector<GrassRenderer*>& grass() const { return grass_; }
  int length() const { return length_; }
  GrassSkin* grassSkin() const { return skin_; }

 private:
  std::vector<std::unique_ptr<GrassBlock>> blocks_;
  std::vector<GrassRenderer*> grass_;
  GrassSkin* skin_ = nullptr;
  int length_ = 0;
  engine::Transform* pieceHome_ = nullptr;  // where the pieces were made (the inactive holder)
  int walkableLayer_ = 0;
  engine::NavBounds changed_;
};

}  // namespace Tavik
